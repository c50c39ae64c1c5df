// Selection on the widget: clicks, Ctrl and Shift, rubber bands and hover by
// real input (xdotool on X11, in-process events on Wayland), the objects in
// a rectangle against the frame's own pixels, and the highlight in them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"
#include "tests/support/RealInput.h"

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

using Stacks = QList<QList<quint32>>;

// Flat colours, unlit: [1] red on the left, [2] green on the right in front,
// [3] blue behind [2] where nothing of it shows, [4, 5] yellow at the top.
struct Quad {
  quint32 name;
  float x0, y0, x1, y1, z;
  float r, g, b;
};
constexpr Quad kQuads[] = {
    {1, -1.6f, -1.0f, -0.3f, 1.0f, -1.0f, 1, 0, 0},
    {2, 0.3f, -1.0f, 1.6f, 1.0f, 0.0f, 0, 1, 0},
    {3, 0.6f, -0.5f, 1.2f, 0.5f, -1.0f, 0, 0, 1},
};

class SceneWidget : public OGLViewWidget {
 public:
  // Names through the widget (so the view can draw each stack), or with glLoadName.
  bool names_through_view = true;
  int picking_runs = 0;  // the paint code's runs in GL's selection mode
  bool red_drawn = true;

 protected:
  void drawScene() override {
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    if (mode == GL_SELECT) ++picking_runs;
    glDisable(GL_LIGHTING);
    for (const Quad& q : kQuads) {
      if (q.name == 1 && !red_drawn) continue;
      Name(q.name);
      Draw(q);
    }
    // A nested stack: [4, 5].
    Name(4);
    if (names_through_view) {
      pushName(5);
    } else {
      glPushName(5);
    }
    Draw({0, -0.4f, 1.2f, 0.4f, 1.6f, 0.0f, 1, 1, 0});
    if (names_through_view) {
      popName();
    } else {
      glPopName();
    }
  }

 private:
  void Name(quint32 n) {
    if (names_through_view) {
      loadName(n);
    } else {
      glLoadName(n);
    }
  }
  static void Draw(const Quad& q) {
    glColor3f(q.r, q.g, q.b);
    glBegin(GL_QUADS);
    glVertex3f(q.x0, q.y0, q.z);
    glVertex3f(q.x1, q.y0, q.z);
    glVertex3f(q.x1, q.y1, q.z);
    glVertex3f(q.x0, q.y1, q.z);
    glEnd();
  }
};

Stacks Sorted(Stacks s) {
  std::sort(s.begin(), s.end());
  return s;
}

class Selection : public testing::Test {
 protected:
  void SetUp() override {
    KeepGLDriverLoaded();
    top.resize(kW + 40, kH + 40);
    top.move(30, 20);
    widget = new SceneWidget;
    widget->setParent(&top);
    widget->setGeometry(20, 20, kW, kH);
    widget->setBackgroundColor(Qt::black);
    widget->setDithering(false);
    widget->setCoordinatesVisible(false);
    widget->setCameraPosition(QVector3D(0, 0, 5));
    BeforeShow();
    QSignalSpy frames(widget, &OGLViewWidget::paintScene);
    top.show();
    ASSERT_TRUE(frames.wait(10000));
    input = std::make_unique<TRealInput>(widget->view()->OwnSurface());
    input->FocusTopLevel(top.windowHandle());
    Settle();
  }
  ~Selection() override { KeepGLDriverLoaded(); }
  // What a fixture sets before the view's surface is made.
  virtual void BeforeShow() {}

  static void Settle(int turns = 20) {
    for (int i = 0; i < turns; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
  }
  static void SettleUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) Settle(1);
    Settle();
  }
  // Where a point of the scene's z = 0 plane shows, in logical pixels.
  QPoint At(float x, float y, float z = 0.0f) const {
    // The default view angle and the camera at z = 5.
    const double angle = widget->viewAngle() * M_PI / 360.0;
    const double f = 1.0 / std::tan(angle);
    const double d = 5.0 - z;
    const double ndc_x = f * x / d / (double(kW) / kH);
    const double ndc_y = f * y / d;
    return QPoint(int((ndc_x + 1) / 2 * kW), int((1 - ndc_y) / 2 * kH));
  }

  void ExpectHighlight(int highlight_runs);

  QWidget top;
  SceneWidget* widget = nullptr;
  std::unique_ptr<TRealInput> input;
};

// --- The objects in a rectangle

TEST_F(Selection, VisibleLeavesOutWhatIsHiddenAndAllHasItWhicheverWayThePaintCodeNames) {
  for (const bool through_view : {true, false}) {
    SCOPED_TRACE(through_view ? "names through the view" : "glLoadName");
    widget->names_through_view = through_view;
    widget->update();
    Settle();
    const QRect whole(0, 0, kW, kH);
    EXPECT_EQ(Sorted(widget->objectsIn(whole)), (Stacks{{1}, {2}, {4, 5}}));
    EXPECT_EQ(Sorted(widget->objectsIn(whole, OGLViewWidget::AllObjects)), (Stacks{{1}, {2}, {3}, {4, 5}}));
    // Around the hidden one only: the one in front of it.
    const QRect behind(QRect(At(0.7f, 0.3f), At(1.1f, -0.3f)).normalized());
    EXPECT_EQ(widget->objectsIn(behind), (Stacks{{2}}));
    EXPECT_EQ(Sorted(widget->objectsIn(behind, OGLViewWidget::AllObjects)), (Stacks{{2}, {3}}));
    EXPECT_TRUE(widget->objectsIn(QRect(0, kH - 5, 5, 5)).isEmpty()) << "the background";
    // The last frame's depth is as it was: the world point there still answers.
    const std::optional<QVector3D> p = widget->worldPointAt(At(1.0f, 0.0f));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->z(), 0.0f, 1e-3);
  }
  // The paint code changes its way of naming after the last frame: the ID
  // frame finds no names of the view's and the rectangle is picked in selection mode.
  widget->names_through_view = true;
  widget->update();
  Settle();
  widget->names_through_view = false;
  EXPECT_EQ(Sorted(widget->objectsIn(QRect(0, 0, kW, kH))), (Stacks{{1}, {2}, {4, 5}}));
}

// Every rectangle, at the screen's device pixel ratio too, answers with the
// stacks whose colours the frame shows at the device pixels inside it.
TEST_F(Selection, ARectanglesVisibleObjectsAreThoseItsPixelsShow) {
  const QImage frame = widget->grabFrame().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(frame.isNull());
  const double ratio = double(frame.width()) / kW;
  const std::map<QRgb, QList<quint32>> of = {
      {qRgb(255, 0, 0), {1}}, {qRgb(0, 255, 0), {2}}, {qRgb(0, 0, 255), {3}}, {qRgb(255, 255, 0), {4, 5}}};
  // Edges on and beside each quad's borders, where a pixel more or less tells.
  const QPoint corners[] = {At(-0.3f, 1.0f, -1.0f), At(0.3f, -1.0f), At(0.0f, 1.2f), At(-1.6f, -1.0f, -1.0f),
                            At(1.6f, 1.0f)};
  int checked = 0;
  for (const QPoint& c : corners)
    for (int dx : {-2, -1, 0, 1})
      for (int size : {1, 2, 7, 30}) {
        const QRect rect(c.x() + dx, c.y() + dx, size, size + 3);
        std::set<QList<quint32>> expected;
        for (int py = 0; py < frame.height(); ++py)
          for (int px = 0; px < frame.width(); ++px) {
            const QPointF centre((px + 0.5) / ratio, (py + 0.5) / ratio);
            if (centre.x() < rect.left() || centre.x() >= rect.left() + rect.width() || centre.y() < rect.top() ||
                centre.y() >= rect.top() + rect.height())
              continue;
            const auto found = of.find(frame.pixel(px, py));
            if (found != of.end()) expected.insert(found->second);
          }
        const Stacks got = widget->objectsIn(rect);
        EXPECT_EQ(std::set<QList<quint32>>(got.begin(), got.end()), expected)
            << "rect " << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
        ++checked;
      }
  EXPECT_EQ(checked, 80);
}

// --- Clicks

TEST_F(Selection, ClicksSelectCtrlTogglesShiftAddsAndTheBackgroundClears) {
  widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
  QSignalSpy clicked(widget, &OGLViewWidget::objectClicked);
  QSignalSpy changed(widget, &OGLViewWidget::selectionChanged);
  const QPoint red = At(-1.0f, 0.0f, -1.0f);
  const QPoint green = At(1.0f, 0.0f);
  struct Step {
    QPoint at;
    Qt::KeyboardModifiers mods;
    Stacks selected;
  };
  const Step steps[] = {
      {green, Qt::NoModifier, {{2}}},       {red, Qt::ControlModifier, {{2}, {1}}},
      {green, Qt::ControlModifier, {{1}}},  {green, Qt::ShiftModifier, {{1}, {2}}},
      {red, Qt::ShiftModifier, {{1}, {2}}}, {red, Qt::NoModifier, {{1}}},
      {QPoint(3, 3), Qt::NoModifier, {}},
  };
  for (const Step& step : steps) {
    input->ClickWith(step.at, step.mods);
    Settle();
    EXPECT_EQ(widget->selectedObjects(), step.selected) << step.at.x() << "," << step.at.y();
  }
  ASSERT_EQ(clicked.size(), 7);
  EXPECT_EQ(clicked[0][0].value<QList<quint32>>(), (QList<quint32>{2}));
  const auto point = clicked[0][1].value<std::optional<QVector3D>>();
  ASSERT_TRUE(point);
  EXPECT_NEAR(point->z(), 0.0f, 1e-3);
  EXPECT_EQ(clicked[1][2].value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
  EXPECT_TRUE(clicked[6][0].value<QList<quint32>>().isEmpty());
  EXPECT_FALSE(clicked[6][1].value<std::optional<QVector3D>>());
  EXPECT_EQ(changed.size(), 6) << "the Shift click on a selected one changes nothing";
}

TEST_F(Selection, ADragIsNoClickAndNoSelectionSelectsNothing) {
  QSignalSpy clicked(widget, &OGLViewWidget::objectClicked);
  QSignalSpy changed(widget, &OGLViewWidget::selectionChanged);
  input->ClickWith(At(1.0f, 0.0f), Qt::NoModifier);
  Settle();
  EXPECT_EQ(clicked.size(), 1) << "clicks are told in every mode";
  EXPECT_TRUE(widget->selectedObjects().isEmpty());
  const int far = QApplication::startDragDistance() + 4;
  input->DragWith(At(1.0f, 0.0f), At(1.0f, 0.0f) + QPoint(far, 0), Qt::NoModifier);
  Settle();
  EXPECT_EQ(clicked.size(), 1);
  EXPECT_EQ(changed.size(), 0);
}

TEST_F(Selection, ACtrlShiftDragSelectsTheVisibleObjectsInsideItsBand) {
  widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
  widget->setSelectedObjects({{4, 5}});
  QSignalSpy clicked(widget, &OGLViewWidget::objectClicked);
  input->DragWith(At(-1.8f, 1.1f), At(1.8f, -1.2f), Qt::ControlModifier | Qt::ShiftModifier);
  Settle();
  EXPECT_EQ(Sorted(widget->selectedObjects()), (Stacks{{1}, {2}}));
  EXPECT_EQ(clicked.size(), 0);
  // With the property, the plain drag draws the band.
  widget->setRubberBandSelection(true);
  input->DragWith(At(0.4f, 0.9f), At(1.5f, -0.9f), Qt::NoModifier);
  Settle();
  EXPECT_EQ(widget->selectedObjects(), (Stacks{{2}}));
}

TEST_F(Selection, TheRubberBandShowsOverTheViewAndIsNoPartOfTheFrame) {
  widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
  widget->setRubberBandSelection(true);
  const QImage before = widget->grabFrame();
  QWindow* surface = widget->view()->OwnSurface();
  QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
  QTest::mouseMove(surface, QPoint(120, 100));
  QTest::mouseMove(surface, QPoint(200, 160));
  Settle();
  const auto* band = widget->findChild<QRubberBand*>();
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->isVisible());
  EXPECT_EQ(band->geometry(), QRect(QPoint(40, 40), QPoint(200, 160)));
  EXPECT_EQ(widget->grabFrame(), before);
  QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, QPoint(200, 160));
  Settle();
  EXPECT_FALSE(band->isVisible());
}

// --- Hover

TEST_F(Selection, HoverPicksOncePerFrameUnderAFloodOfMotionAndNotWhileNothingMoves) {
  widget->setHoverPicking(true);
  QSignalSpy hovered(widget, &OGLViewWidget::objectHovered);
  const QPoint green = At(1.0f, 0.0f);
  widget->picking_runs = 0;
  // A thousand moves before the event loop turns once.
  for (int i = 0; i < 1000; ++i) {
    QMouseEvent move(QEvent::MouseMove, QPointF(green + QPoint(i % 5, 0)), QPointF(), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }
  EXPECT_EQ(widget->picking_runs, 0) << "motion only marks where the cursor is";
  Settle();
  EXPECT_EQ(widget->picking_runs, 1);
  ASSERT_EQ(hovered.size(), 1);
  EXPECT_EQ(hovered[0][0].value<QList<quint32>>(), (QList<quint32>{2}));
  Settle();
  EXPECT_EQ(widget->picking_runs, 1) << "nothing moves (the highlight's frame neither): no pick";
  // The camera moves under the resting cursor: the red one is there now.
  widget->setCameraPosition(QVector3D(-2, 0, 5));
  // After the last pick has been rested (its cost times the pace's rest), however loaded the machine.
  SettleUntil([&] { return widget->picking_runs >= 2; });
  EXPECT_EQ(widget->picking_runs, 2);
  ASSERT_EQ(hovered.size(), 2);
  EXPECT_EQ(hovered[1][0].value<QList<quint32>>(), (QList<quint32>{1}));
  widget->setCameraPosition(QVector3D(0, 0, 5));
  SettleUntil([&] { return hovered.size() >= 3; });
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(widget, &leave);
  ASSERT_EQ(hovered.size(), 4);
  EXPECT_TRUE(hovered[3][0].value<QList<quint32>>().isEmpty());
  if (!OnWayland()) {
    input->MoveTo(At(-1.0f, 0.0f, -1.0f));
    SettleUntil([&] { return hovered.size() >= 5; });
    ASSERT_EQ(hovered.size(), 5);
    EXPECT_EQ(hovered[4][0].value<QList<quint32>>(), (QList<quint32>{1}));
    input->MoveTo(QPoint(kW + 10, 10));
    Settle();
    ASSERT_EQ(hovered.size(), 6);
    EXPECT_TRUE(hovered[5][0].value<QList<quint32>>().isEmpty()) << "the cursor left the view";
  }
}

TEST_F(Selection, TheHoveredStackOnceSettledIsObjectAtThere) {
  widget->setHoverPicking(true);
  QSignalSpy hovered(widget, &OGLViewWidget::objectHovered);
  struct Case {
    const char* what;
    QPoint at;
    float camera_x;
  };
  const Case cases[] = {
      {"red", At(-1.0f, 0.0f, -1.0f), 0.0f},
      {"green, in front of the hidden blue", At(0.9f, 0.0f), 0.0f},
      {"the nested stack", At(0.0f, 1.4f), 0.0f},
      {"the background", QPoint(2, kH - 3), 0.0f},
      {"green, the camera moved under the cursor", At(-1.0f, 0.0f, -1.0f), -2.0f},
      {"the camera moved back", At(-1.0f, 0.0f, -1.0f), 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    widget->setCameraPosition(QVector3D(c.camera_x, 0, 5));
    // A flood of moves that ends where the case looks.
    for (int i = 20; i >= 0; --i) {
      QMouseEvent move(QEvent::MouseMove, QPointF(c.at + QPoint(i % 4, i % 3)), QPointF(), QPointF(), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(widget, &move);
    }
    const int picks = widget->picking_runs;
    SettleUntil([&] { return widget->picking_runs > picks; });
    const QList<quint32> shown = hovered.isEmpty() ? QList<quint32>{} : hovered.last()[0].value<QList<quint32>>();
    EXPECT_EQ(shown, widget->objectAt(c.at));
  }
}

TEST_F(Selection, TheProgramsRepaintPicksAgainUnderTheRestingCursorTheHighlightsDoesNot) {
  widget->setHoverPicking(true);
  QSignalSpy hovered(widget, &OGLViewWidget::objectHovered);
  const QPoint red = At(-1.0f, 0.0f, -1.0f);
  QMouseEvent move(QEvent::MouseMove, QPointF(red), QPointF(), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
  SettleUntil([&] { return hovered.size() == 1; });
  ASSERT_EQ(hovered.size(), 1);
  EXPECT_EQ(hovered[0][0].value<QList<quint32>>(), (QList<quint32>{1}));
  const int picks = widget->picking_runs;
  Settle();
  EXPECT_EQ(widget->picking_runs, picks) << "the hovered one's highlight is no new scene";
  // The scene changes under the cursor; the camera does not.
  widget->red_drawn = false;
  widget->update();
  SettleUntil([&] { return hovered.size() == 2; });
  ASSERT_EQ(hovered.size(), 2);
  EXPECT_TRUE(hovered[1][0].value<QList<quint32>>().isEmpty());
  EXPECT_EQ(widget->objectAt(red), QList<quint32>{});
}

// --- Highlight

// The same pixels by either way of drawing the highlight: `highlight_runs`
// of the paint code in a frame with something highlighted.
void Selection::ExpectHighlight(int highlight_runs) {
  widget->setSelectionColor(QColor(255, 128, 0));
  widget->setHoverColor(QColor(0, 128, 255));
  QSignalSpy runs(widget, &OGLViewWidget::paintScene);
  const QImage plain = widget->grabFrame().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(runs.size(), 1) << "nothing selected: the paint code runs once";
  const double ratio = double(plain.width()) / kW;
  const auto pixel = [&](const QImage& image, QPoint p) { return QColor(image.pixel(p * ratio)); };
  const QPoint red = At(-1.0f, 0.0f, -1.0f);
  const QPoint green = At(1.0f, 0.0f);
  EXPECT_EQ(pixel(plain, green), QColor(0, 255, 0));

  widget->setSelectedObjects({{2}, {3}});
  runs.clear();
  const QImage selected = widget->grabFrame().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(runs.size(), highlight_runs);
  EXPECT_EQ(pixel(selected, green), QColor(255, 128, 0));
  EXPECT_EQ(pixel(selected, red), QColor(255, 0, 0));
  // [3] is selected but hidden: the highlight keeps to the depth the frame drew.
  int orange = 0;
  for (int y = 0; y < selected.height(); ++y)
    for (int x = 0; x < selected.width(); ++x) orange += QColor(selected.pixel(x, y)) == QColor(255, 128, 0);
  int green_before = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) green_before += QColor(plain.pixel(x, y)) == QColor(0, 255, 0);
  EXPECT_EQ(orange, green_before);

  // The hovered one in its colour; the selection colour wins where both are.
  widget->setHoverPicking(true);
  QSignalSpy hovers(widget, &OGLViewWidget::objectHovered);
  // From elsewhere first: a move to where the cursor already is reports nothing.
  for (const QPoint to : {QPoint(2, kH - 3), red}) {
    if (!OnWayland()) {
      input->MoveTo(to);
    } else {
      QTest::mouseMove(widget->view()->OwnSurface(), to);
    }
    Settle();
  }
  SettleUntil([&] { return !hovers.isEmpty() && hovers.last()[0].value<QList<quint32>>() == QList<quint32>{1}; });
  const QImage hovered = widget->grabFrame().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(pixel(hovered, red), QColor(0, 128, 255));
  EXPECT_EQ(pixel(hovered, green), QColor(255, 128, 0));

  // Paint code that names with glLoadName gets no highlight run: its frames stay as they were.
  widget->setHoverPicking(false);
  widget->names_through_view = false;
  widget->grabFrame();
  runs.clear();
  const QImage own = widget->grabFrame().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(runs.size(), 1);
  EXPECT_EQ(pixel(own, green), QColor(0, 255, 0));
  EXPECT_TRUE(widget->view()->IsHighlighted({2}));
}

TEST_F(Selection, TheSelectedAndHoveredStacksShowInTheirColoursAndNothingElseChanges) {
  // No selection or hover before the surface was made: no stencil asked for, a second run of the paint code.
  ExpectHighlight(2);
}

// Selection on before the surface is made: it has a stencil, and the frame's own run marks the highlight.
class SelectionWithStencil : public Selection {
 protected:
  void BeforeShow() override { widget->setSelectionMode(OGLViewWidget::ExtendedSelection); }
};

TEST_F(SelectionWithStencil, TheHighlightShowsTheSameWithoutASecondRun) {
  GLint stencil = 0;
  const QMetaObject::Connection read = QObject::connect(widget, &OGLViewWidget::paintScene,
                                                        [&] { glGetIntegerv(GL_STENCIL_BITS, &stencil); });
  widget->grabFrame();
  QObject::disconnect(read);
  ASSERT_GE(stencil, 2) << "the surface has the stencil asked for";
  EXPECT_EQ(widget->view()->StencilBits(), 0) << "the request is the highlight's, not the stored setting";
  ExpectHighlight(1);
}

// A stencil the program asked for is its own to draw with: the marks keep out of it.
class SelectionWithOwnStencil : public Selection {
 protected:
  void BeforeShow() override {
    widget->setSelectionMode(OGLViewWidget::ExtendedSelection);
    QSurfaceFormat format = widget->format();
    format.setStencilBufferSize(8);
    widget->setFormat(format);
  }
};

TEST_F(SelectionWithOwnStencil, TheHighlightIsTheSecondRunAndTheStencilStaysThePaintCodes) {
  GLint stencil_test = GL_TRUE;
  const QMetaObject::Connection read = QObject::connect(widget, &OGLViewWidget::paintScene,
                                                        [&] { stencil_test = glIsEnabled(GL_STENCIL_TEST); });
  widget->setSelectedObjects({{2}});
  widget->grabFrame();
  QObject::disconnect(read);
  EXPECT_EQ(stencil_test, GL_FALSE) << "no marks while the paint code draws";
  widget->clearSelection();
  ExpectHighlight(2);
}

}  // namespace
