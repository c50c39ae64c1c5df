// Model faces as the selection, by pixels on real servers: the faces in a
// rectangle (visible ones against all of them, against faceAt per pixel),
// named objects and faces hiding each other, the highlight in selectionColor,
// and clicks, Ctrl, Shift, the background and the rubber band by real input
// (xdotool on X11, in-process events on Wayland).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <cmath>
#include <set>

#include "components/OGLModel.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/models/ModelFiles.h"
#include "tests/support/GLDriver.h"
#include "tests/support/RealInput.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

using Faces = QMap<int, QList<int>>;
using Stacks = QList<QList<quint32>>;

// Three quads, two triangles each: F in front on the left (faces 0, 1), H
// behind F where nothing of it shows (2, 3), R on the right (4, 5).
std::string QuadsObj() {
  return "v -1.5 -1 0\nv -0.1 -1 0\nv -0.1 1 0\nv -1.5 1 0\n"
         "v -1.2 -0.5 -1\nv -0.4 -0.5 -1\nv -0.4 0.5 -1\nv -1.2 0.5 -1\n"
         "v 0.1 -1 0\nv 1.5 -1 0\nv 1.5 1 0\nv 0.1 1 0\n"
         "f 1 2 3 4\nf 5 6 7 8\nf 9 10 11 12\n";
}

// Named quads, flat and unlit: [7] yellow in front of R, [8] red behind F.
class FaceScene : public OGLViewWidget {
 public:
  bool named = true;

 protected:
  void drawScene() override {
    if (!named) return;
    glDisable(GL_LIGHTING);
    loadName(7);
    Quad(0.6f, -0.3f, 1.2f, 0.3f, 0.5f, 1, 1, 0);
    loadName(8);
    Quad(-1.0f, -0.2f, -0.6f, 0.2f, -0.5f, 1, 0, 0);
  }

 private:
  static void Quad(float x0, float y0, float x1, float y1, float z, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, z);
    glVertex3f(x1, y0, z);
    glVertex3f(x1, y1, z);
    glVertex3f(x0, y1, z);
    glEnd();
  }
};

class FaceSelection : public testing::Test {
 protected:
  void SetUp() override {
    KeepGLDriverLoaded();
    top.resize(kW + 40, kH + 40);
    top.move(30, 20);
    widget = new FaceScene;
    widget->setParent(&top);
    widget->setGeometry(20, 20, kW, kH);
    widget->setBackgroundColor(Qt::black);
    widget->setDithering(false);
    widget->setLighting(false);
    widget->setCoordinatesVisible(false);
    model = widget->addModel(QString::fromStdString(folder.Write("quads.obj", QuadsObj())));
    ASSERT_GT(model, 0) << widget->errorString().toStdString();
    widget->model(model)->SetColor(0xFF0000);  // blue
    widget->setCameraRotation(QVector3D());
    widget->setCameraPosition(QVector3D(0, 0, 5));
    widget->setViewNear(1.0f);
    widget->setViewFar(20.0f);
    QSignalSpy frames(widget, &OGLViewWidget::paintScene);
    top.show();
    ASSERT_TRUE(frames.wait(10000));
    input = std::make_unique<TRealInput>(widget->view()->OwnSurface());
    input->FocusTopLevel(top.windowHandle());
    Settle();
    widget->grabFrame();
  }
  ~FaceSelection() override { KeepGLDriverLoaded(); }

  static void Settle(int turns = 20) {
    for (int i = 0; i < turns; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
  }
  // Where a point of the scene shows, in logical pixels.
  QPoint At(float x, float y, float z = 0.0f) const {
    const double f = 1.0 / std::tan(widget->viewAngle() * M_PI / 360.0);
    const double d = 5.0 - z;
    const double ndc_x = f * x / d / (double(kW) / kH);
    const double ndc_y = f * y / d;
    return QPoint(int((ndc_x + 1) / 2 * kW), int((1 - ndc_y) / 2 * kH));
  }
  // The colour the frame shows at a logical point, at any device pixel ratio.
  static QRgb Pixel(const QImage& frame, QPoint at) { return frame.pixel(at * (double(frame.width()) / kW)); }
  int FaceAt(QPoint at) {
    const std::optional<OGLFaceHit> hit = widget->faceAt(at);
    return hit ? hit->face : -1;
  }

  TScratchFolder folder;
  QWidget top;
  FaceScene* widget = nullptr;
  int model = 0;
  std::unique_ptr<TRealInput> input;
};

// --- The faces in a rectangle

TEST_F(FaceSelection, VisibleLeavesOutWhatIsHiddenAndAllHasIt) {
  const QRect whole(0, 0, kW, kH);
  EXPECT_EQ(widget->facesIn(whole, OGLViewWidget::AllObjects), (Faces{{model, {0, 1, 2, 3, 4, 5}}}));
  EXPECT_EQ(widget->facesIn(whole), (Faces{{model, {0, 1, 4, 5}}})) << "H is behind F";
  // Faces and named objects hide each other: [8] is behind F, and R is behind [7] inside [7]'s square.
  EXPECT_EQ(widget->objectsIn(whole), (Stacks{{7}}));
  const QRect inside_seven = QRect(At(0.7f, 0.2f, 0.5f), At(1.1f, -0.2f, 0.5f));
  EXPECT_TRUE(widget->facesIn(inside_seven).isEmpty());
  EXPECT_FALSE(widget->facesIn(inside_seven, OGLViewWidget::AllObjects).isEmpty());
  // A rectangle on the background between the quads, and one off the widget.
  EXPECT_TRUE(widget->facesIn(QRect(At(-0.05f, 0.5f), QSize(1, 20))).isEmpty());
  EXPECT_TRUE(widget->facesIn(QRect(-50, -50, 20, 20), OGLViewWidget::AllObjects).isEmpty());
  // The frustum is the rectangle's: only the left quads there, hidden ones too.
  const QRect left = QRect(At(-1.4f, 0.9f), At(-0.3f, -0.9f));
  EXPECT_EQ(widget->facesIn(left, OGLViewWidget::AllObjects), (Faces{{model, {0, 1, 2, 3}}}));
  // A hidden model has no faces anywhere.
  widget->model(model)->SetVisible(false);
  widget->grabFrame();
  EXPECT_TRUE(widget->facesIn(whole).isEmpty());
  EXPECT_TRUE(widget->facesIn(whole, OGLViewWidget::AllObjects).isEmpty());
  EXPECT_EQ(widget->objectsIn(whole).size(), 2) << "[8] shows once the model is gone";
}

class FaceSelectionIn : public FaceSelection, public testing::WithParamInterface<OGLViewWidget::Projection> {};

TEST_P(FaceSelectionIn, VisibleFacesAreThoseFaceAtFindsAtTheirPixels) {
  widget->named = false;
  widget->setProjection(GetParam());
  widget->setCameraRotation(QVector3D(6, -8, 3));  // every face turned, H's edges showing
  widget->grabFrame();
  std::set<int> seen;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (const int face = FaceAt(QPoint(x, y)); face >= 0) seen.insert(face);
  const Faces visible = widget->facesIn(QRect(0, 0, kW, kH));
  ASSERT_EQ(visible.keys(), QList<int>{model});
  const QList<int> faces = visible.value(model);
  EXPECT_EQ(std::set<int>(faces.begin(), faces.end()), seen);
  // Pixel by pixel on a grid: the one face an ID picture of that pixel shows
  // is faceAt's. Above a device pixel ratio of 1 a logical pixel holds more
  // device pixels than faceAt's one: its face is among theirs.
  const bool one_to_one = widget->grabFrame().width() == kW;
  int compared = 0;
  for (int y = 3; y < kH; y += 9)
    for (int x = 3; x < kW; x += 9) {
      const QPoint at(x, y);
      const Faces one = widget->facesIn(QRect(at, QSize(1, 1)));
      const int face = FaceAt(at);
      if (face < 0) {
        if (one_to_one) {
          EXPECT_TRUE(one.isEmpty()) << x << "," << y;
        }
        continue;
      }
      ++compared;
      if (one_to_one) {
        EXPECT_EQ(one.value(model), QList<int>{face}) << x << "," << y;
      } else {
        EXPECT_TRUE(one.value(model).contains(face)) << x << "," << y;
      }
    }
  EXPECT_GT(compared, 100);
}
INSTANTIATE_TEST_SUITE_P(Projections, FaceSelectionIn,
                         testing::Values(OGLViewWidget::Perspective, OGLViewWidget::Orthographic));

TEST_F(FaceSelection, FacesOfTwoModelsHideEachOtherAsTheyShow) {
  // A second, larger copy in front: the first shows only through its gaps.
  widget->named = false;
  const int front = widget->addModel(QString::fromStdString(folder.Write("front.obj", QuadsObj())));
  ASSERT_GT(front, model);
  TOGLModel* m = widget->model(front);
  m->Position()->PutZ(1.0f);
  m->Scale()->PutX(2.0f);
  m->Scale()->PutY(2.0f);
  widget->setCameraPosition(QVector3D(0, 0, 5));
  widget->grabFrame();
  QMap<int, std::set<int>> seen;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (const std::optional<OGLFaceHit> hit = widget->faceAt(QPoint(x, y))) seen[hit->model].insert(hit->face);
  ASSERT_EQ(seen.keys(), (QList<int>{model, front})) << "the first model shows through the second's gap";
  const Faces visible = widget->facesIn(QRect(0, 0, kW, kH));
  ASSERT_EQ(visible.keys(), seen.keys());
  for (const int id : seen.keys()) {
    const QList<int> faces = visible.value(id);
    EXPECT_EQ(std::set<int>(faces.begin(), faces.end()), seen.value(id)) << "model " << id;
  }
  EXPECT_EQ(widget->facesIn(QRect(0, 0, kW, kH), OGLViewWidget::AllObjects),
            (Faces{{model, {0, 1, 2, 3, 4, 5}}, {front, {0, 1, 2, 3, 4, 5}}}));
}

// --- The highlight

TEST_F(FaceSelection, SelectedFacesShowInTheSelectionColourOverTheModelOnly) {
  const QPoint on_f = At(-1.2f, 0.7f);
  const QPoint on_r = At(0.4f, 0.7f);
  const QPoint on_seven = At(0.9f, 0.0f, 0.5f);
  const QImage before = widget->grabFrame();
  EXPECT_EQ(Pixel(before, on_r), qRgb(0, 0, 255));
  const int f_face = FaceAt(on_f);
  ASSERT_TRUE(f_face == 0 || f_face == 1);
  const int other_f_face = 1 - f_face;
  // A pixel of F's other triangle.
  QPoint on_other_f;
  for (const QPoint p : {At(-0.3f, -0.8f), At(-1.4f, 0.8f), At(-0.3f, 0.8f), At(-1.4f, -0.8f)})
    if (FaceAt(p) == other_f_face) on_other_f = p;
  ASSERT_FALSE(on_other_f.isNull());

  QSignalSpy changed(widget, &OGLViewWidget::selectionChanged);
  widget->setSelectedFaces(model, {4, 5, f_face});
  EXPECT_EQ(changed.size(), 1);
  const QImage lit = widget->grabFrame();
  const QRgb orange = widget->selectionColor().rgb();
  EXPECT_EQ(Pixel(lit, on_r), orange);
  EXPECT_EQ(Pixel(lit, on_f), orange);
  EXPECT_EQ(Pixel(lit, on_other_f), qRgb(0, 0, 255)) << "only the selected triangle";
  EXPECT_EQ(Pixel(lit, on_seven), qRgb(255, 255, 0)) << "the named object in front hides the highlight";
  EXPECT_EQ(Pixel(lit, QPoint(2, 2)), qRgb(0, 0, 0));
  // Another colour, then nothing selected: the picture as before.
  widget->setSelectionColor(QColor(0, 255, 0));
  EXPECT_EQ(Pixel(widget->grabFrame(), on_r), qRgb(0, 255, 0));
  widget->clearSelection();
  EXPECT_TRUE(widget->selectedFaces().isEmpty());
  EXPECT_EQ(widget->grabFrame(), before);
}

// --- The program's selection

TEST_F(FaceSelection, SetSelectedFacesTidiesAndAModelThatGoesTakesItsFaces) {
  QSignalSpy changed(widget, &OGLViewWidget::selectionChanged);
  widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
  widget->setSelectedFaces(model, {5, 1, 5, -1, 6, 99});
  EXPECT_EQ(widget->selectedFaces(model), (QList<int>{1, 5}));
  widget->setSelectedFaces(model + 100, {1});  // no such model
  widget->setSelectedFaces(model, {5, 1});     // no change
  EXPECT_EQ(changed.size(), 1);
  widget->setSelectedObjects({{7}});
  EXPECT_EQ(widget->selectedFaces(model), (QList<int>{1, 5})) << "objects and faces side by side";
  // SingleSelection: one thing.
  widget->setSelectionMode(OGLViewWidget::SingleSelection);
  EXPECT_TRUE(widget->selectedFaces().isEmpty());
  EXPECT_EQ(widget->selectedObjects(), (Stacks{{7}}));
  widget->setSelectedFaces(model, {4, 2});
  EXPECT_EQ(widget->selectedFaces(), (Faces{{model, {2}}}));
  EXPECT_TRUE(widget->selectedObjects().isEmpty());
  // The model goes: its faces leave the selection, and the picture.
  const int before = static_cast<int>(changed.size());
  ASSERT_TRUE(widget->removeModel(model));
  EXPECT_TRUE(widget->selectedFaces().isEmpty());
  EXPECT_EQ(changed.size(), before + 1);
  const int again = widget->addModel(QString::fromStdString(folder.Write("again.obj", QuadsObj())));
  ASSERT_GT(again, 0);
  widget->setSelectedFaces(again, {0});
  const int cleared = static_cast<int>(changed.size());
  widget->clearModels();
  EXPECT_EQ(changed.size(), cleared + 1);
  EXPECT_TRUE(widget->selectedFaces().isEmpty());
}

// --- Gestures

TEST_F(FaceSelection, ClicksSelectWhatThePictureShowsCtrlTogglesShiftAddsAndTheBackgroundClears) {
  widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
  widget->setFaceSelection(true);
  QSignalSpy changed(widget, &OGLViewWidget::selectionChanged);
  const QPoint f = At(-1.2f, 0.7f);
  const QPoint r = At(0.4f, 0.7f);
  const QPoint seven = At(0.9f, 0.0f, 0.5f);
  const QPoint eight_behind_f = At(-0.8f, 0.0f, -0.5f);
  const int f_face = FaceAt(f), r_face = FaceAt(r), over_eight = FaceAt(eight_behind_f);
  ASSERT_TRUE(f_face >= 0 && r_face >= 4 && over_eight >= 0);
  struct Step {
    QPoint at;
    Qt::KeyboardModifiers mods;
    QList<int> faces;
    Stacks objects;
  };
  const Step steps[] = {
      {f, Qt::NoModifier, {f_face}, {}},
      {r, Qt::ControlModifier, {f_face, r_face}, {}},
      {seven, Qt::ShiftModifier, {f_face, r_face}, {{7}}},  // the named object in front of R
      {f, Qt::ControlModifier, {r_face}, {{7}}},
      {eight_behind_f, Qt::NoModifier, {over_eight}, {}},  // F's face, not [8] behind it
      {QPoint(3, 3), Qt::ShiftModifier, {over_eight}, {}},
      {seven, Qt::NoModifier, {}, {{7}}},
      {QPoint(3, 3), Qt::NoModifier, {}, {}},
  };
  for (const Step& step : steps) {
    input->ClickWith(step.at, step.mods);
    Settle();
    EXPECT_EQ(widget->selectedFaces(model), step.faces) << step.at.x() << "," << step.at.y();
    EXPECT_EQ(widget->selectedObjects(), step.objects) << step.at.x() << "," << step.at.y();
  }
  EXPECT_EQ(changed.size(), 7) << "the Shift click on the background changes nothing";
  // The selection on screen is the selection the program has.
  widget->setSelectedFaces(model, {r_face});
  EXPECT_EQ(Pixel(widget->grabFrame(), r), widget->selectionColor().rgb());
  // Without faceSelection, clicks leave faces to the program.
  widget->setFaceSelection(false);
  input->ClickWith(f, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(widget->selectedFaces(model), QList<int>{r_face});
}

TEST_F(FaceSelection, AClickOnAFaceInFrontOfANamedObjectIsNotOnThatObject) {
  widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
  QSignalSpy clicked(widget, &OGLViewWidget::objectClicked);
  const QPoint eight_behind_f = At(-0.8f, 0.0f, -0.5f);
  ASSERT_EQ(widget->objectAt(eight_behind_f), QList<quint32>{8}) << "the picking frame has no models";
  const QPoint seven = At(0.9f, 0.0f, 0.5f);
  input->Click(seven);
  Settle();
  ASSERT_EQ(widget->selectedObjects(), (Stacks{{7}}));
  input->Click(eight_behind_f);
  Settle();
  ASSERT_EQ(clicked.size(), 2);
  EXPECT_EQ(clicked[0][0].value<QList<quint32>>(), QList<quint32>{7});
  EXPECT_TRUE(clicked[1][0].value<QList<quint32>>().isEmpty()) << "F hides [8]";
  EXPECT_TRUE(widget->selectedObjects().isEmpty()) << "a click on what selects nothing clears";
  EXPECT_TRUE(widget->selectedFaces().isEmpty()) << "faces are selected only with faceSelection";
  // Hover answers as the click does.
  widget->setHoverPicking(true);
  QSignalSpy hovered(widget, &OGLViewWidget::objectHovered);
  input->MoveTo(seven);
  ASSERT_TRUE(hovered.wait(5000));
  EXPECT_EQ(hovered.last()[0].value<QList<quint32>>(), QList<quint32>{7});
  input->MoveTo(eight_behind_f);
  ASSERT_TRUE(hovered.wait(5000));
  EXPECT_TRUE(hovered.last()[0].value<QList<quint32>>().isEmpty()) << "F hides [8]";
}

TEST_F(FaceSelection, TheRubberBandSelectsTheVisibleFacesWithTheObjects) {
  widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
  widget->setFaceSelection(true);
  input->DragWith(At(-1.8f, 1.3f), At(1.8f, -1.3f), Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  EXPECT_EQ(widget->selectedFaces(), (Faces{{model, {0, 1, 4, 5}}}));
  EXPECT_EQ(widget->selectedObjects(), (Stacks{{7}}));
  // A band over the left quad alone replaces it all.
  input->DragWith(At(-1.45f, 0.95f), At(-0.15f, -0.95f), Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  EXPECT_EQ(widget->selectedFaces(), (Faces{{model, {0, 1}}}));
  EXPECT_TRUE(widget->selectedObjects().isEmpty());
}

}  // namespace
