// The widget's models, by their pixels under a real X server: a file read and
// fitted, drawn lit; its faces picked where worldPointAt finds the picture;
// broken files refused with one line and nothing else changed; reads off the
// GUI thread, cancelled, and outlived by the widget.
#include <gtest/gtest.h>

#include <QFutureWatcher>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "components/OGLModel.h"
#include "components/OGLViewWidget.h"
#include "tests/models/ModelFiles.h"

namespace {

// A cube from -1 to 1, without colours: the model's Color shows.
std::string CubeObj() {
  return "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
         "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n";
}

// A red square [-0.5, 0.5]^2 at z = 0, its colour in the file.
std::string RedSquarePly() {
  return "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
         "property uchar red\nproperty uchar green\nproperty uchar blue\nelement face 1\n"
         "property list uchar int vertex_indices\nend_header\n"
         "-0.5 -0.5 0 255 0 0\n0.5 -0.5 0 255 0 0\n0.5 0.5 0 255 0 0\n-0.5 0.5 0 255 0 0\n4 0 1 2 3\n";
}

// Looks at the models' sphere from +z, so that it fills most of the height.
void Fit(OGLViewWidget& widget) {
  const QVector3D c = widget.modelsCenter();
  const float r = widget.modelsRadius();
  const float distance = r / std::sin(static_cast<float>(widget.viewAngle()) * float(M_PI) / 360.0f);
  widget.setCameraRotation(QVector3D());
  widget.setCameraPosition(c + QVector3D(0, 0, distance));
  widget.setViewNear(distance - r);
  widget.setViewFar(distance + 2 * r);
}

struct TModelWidget : ::testing::Test {
  TModelWidget() {
    widget.resize(160, 120);
    widget.setCoordinatesVisible(false);
    widget.setBackgroundColor(Qt::black);
    widget.setLighting(true);
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
  }
  QRgb Centre() { return widget.grabFrame().pixel(80, 60); }

  TScratchFolder folder;
  OGLViewWidget widget;
};

TEST_F(TModelWidget, AFittedModelIsDrawnLitInItsColours) {
  const int square = widget.addModel(QString::fromStdString(folder.Write("square.ply", RedSquarePly())));
  ASSERT_GT(square, 0) << widget.errorString().toStdString();
  EXPECT_EQ(widget.modelCount(), 1);
  EXPECT_NEAR(widget.modelsRadius(), std::sqrt(0.5f), 1e-3f);
  Fit(widget);
  const QRgb red = Centre();
  EXPECT_GT(qRed(red), 100);
  EXPECT_LT(qGreen(red), 30);
  EXPECT_EQ(widget.grabFrame().pixel(2, 2), qRgb(0, 0, 0));

  // The cube's front face, lit from the front in the model's colour (silver: grey).
  ASSERT_TRUE(widget.removeModel(square));
  EXPECT_FALSE(widget.removeModel(square));
  const int cube = widget.addModel(QString::fromStdString(folder.Write("cube.obj", CubeObj())));
  ASSERT_GT(cube, square);
  Fit(widget);
  const QRgb grey = Centre();
  EXPECT_GT(qGray(grey), 60);
  EXPECT_NEAR(qRed(grey), qBlue(grey), 8);

  widget.clearModels();
  EXPECT_EQ(widget.modelCount(), 0);
  EXPECT_EQ(Centre(), qRgb(0, 0, 0));
}

TEST_F(TModelWidget, FaceAtMeetsThePictureWhereWorldPointAtFindsIt) {
  const int cube = widget.addModel(QString::fromStdString(folder.Write("cube.obj", CubeObj())));
  ASSERT_GT(cube, 0);
  Fit(widget);
  widget.grabFrame();
  for (const QPoint pos : {QPoint(80, 60), QPoint(70, 50), QPoint(95, 72)}) {
    const std::optional<OGLFaceHit> hit = widget.faceAt(pos);
    const std::optional<QVector3D> world = widget.worldPointAt(pos);
    ASSERT_TRUE(hit && world) << pos.x() << "," << pos.y();
    EXPECT_EQ(hit->model, cube);
    // The front face (z = 1) is the file's second quad: triangles 2 and 3.
    EXPECT_TRUE(hit->face == 2 || hit->face == 3) << hit->face;
    EXPECT_NEAR(hit->point.z(), 1.0f, 1e-4f);
    // The depth buffer's precision over the view's depth range.
    EXPECT_LT((hit->point - *world).length(), 2e-3f * widget.modelsRadius());
  }
  // The background, and a point off the widget.
  EXPECT_FALSE(widget.faceAt(QPoint(2, 2)));
  EXPECT_FALSE(widget.faceAt(QPoint(-5, 60)));
  // Models are no named objects of the picking frame.
  EXPECT_TRUE(widget.objectAt(QPoint(80, 60)).isEmpty());
  // Inside a frame there is no finished picture to answer for.
  bool inside_answered = true;
  const QMetaObject::Connection in_frame = QObject::connect(&widget, &OGLViewWidget::paintScene, [&] {
    inside_answered = widget.faceAt(QPoint(80, 60)).has_value();
  });
  widget.grabFrame();
  QObject::disconnect(in_frame);
  EXPECT_FALSE(inside_answered);
  // The picture on screen: a camera moved since the frame changes nothing until the next.
  widget.setCameraX(100.0f);
  EXPECT_TRUE(widget.faceAt(QPoint(80, 60)));
}

TEST_F(TModelWidget, ABrokenFileIsOneLineAndChangesNothing) {
  const int cube = widget.addModel(QString::fromStdString(folder.Write("cube.obj", CubeObj())));
  ASSERT_GT(cube, 0);
  Fit(widget);
  const QRgb before = Centre();
  const QString missing = QString::fromStdString((folder.Path() / "missing.stl").string());
  const QString cases[] = {missing, QString::fromStdString(folder.Path().string()), "/dev/zero",
                           QString::fromStdString(folder.Write("empty.stl", "")),
                           QString::fromStdString(folder.Write("cut.ply", RedSquarePly().substr(0, 150)))};
  for (const QString& path : cases) {
    EXPECT_EQ(widget.addModel(path), -1) << path.toStdString();
    EXPECT_TRUE(widget.errorString().startsWith(path + ": cannot read the model: "))
        << widget.errorString().toStdString();
    EXPECT_FALSE(widget.errorString().contains('\n'));
  }
  EXPECT_EQ(widget.modelCount(), 1);
  EXPECT_EQ(widget.modelIds(), QList<int>{cube});
  EXPECT_EQ(Centre(), before);
}

TEST_F(TModelWidget, AsynchronousReadsAddOnTheGuiThreadOrNotAtAll) {
  const QString cube = QString::fromStdString(folder.Write("cube.obj", CubeObj()));
  QFuture<int> good = widget.addModelAsync(cube);
  QFuture<int> bad = widget.addModelAsync(QString::fromStdString(folder.Write("empty.obj", "")));
  QFuture<int> cancelled = widget.addModelAsync(cube);
  cancelled.cancel();
  // Nothing is added before the GUI thread's event loop runs.
  EXPECT_EQ(widget.modelCount(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return good.isFinished() && bad.isFinished() && cancelled.isFinished(); }, 30000));
  ASSERT_EQ(good.resultCount(), 1);
  EXPECT_GT(good.result(), 0);
  EXPECT_EQ(good.progressValue(), 100);
  ASSERT_EQ(bad.resultCount(), 1);
  EXPECT_EQ(bad.result(), -1);
  EXPECT_TRUE(cancelled.isCanceled());
  EXPECT_EQ(cancelled.resultCount(), 0);
  EXPECT_EQ(widget.modelIds(), QList<int>{good.result()});
  Fit(widget);
  EXPECT_GT(qGray(Centre()), 60);
}

// A model component of the program's own, on the widget's view: drawn while it
// names the view, hidden and shown, and left with no view when the view goes.
TEST(ModelWidgetEnd, AModelOfTheProgramsFollowsItsViewAndOutlivesIt) {
  TScratchFolder folder;
  TOGLModel model(nullptr);
  model.SetFileName(folder.Write("cube.obj", CubeObj()));
  ASSERT_TRUE(model.IsLoaded()) << model.ErrorString();
  auto widget = std::make_unique<OGLViewWidget>();
  widget->resize(160, 120);
  widget->setCoordinatesVisible(false);
  widget->setLighting(true);
  widget->setCameraZ(5.0f);
  widget->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  const auto centre = [&] { return widget->grabFrame().pixel(80, 60) & RGB_MASK; };
  EXPECT_EQ(centre(), 0u);
  model.SetView(widget->view());
  EXPECT_GT(qGray(centre()), 60);
  // Not one of the widget's: it has no id there.
  const std::optional<OGLFaceHit> hit = widget->faceAt(QPoint(80, 60));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->model, -1);
  model.SetVisible(false);
  EXPECT_EQ(centre(), 0u);
  EXPECT_FALSE(widget->faceAt(QPoint(80, 60)));
  model.SetVisible(true);
  model.SetView(nullptr);
  EXPECT_EQ(centre(), 0u);
  model.SetView(widget->view());
  EXPECT_GT(qGray(centre()), 60);
  // The view goes first, with its context: the model is told and draws nowhere.
  widget.reset();
  EXPECT_EQ(model.View(), nullptr);
}

TEST(ModelWidgetEnd, AWidgetDeletedWhileReadingAddsNothingAnywhere) {
  TScratchFolder folder;
  auto* widget = new OGLViewWidget;
  QFuture<int> future = widget->addModelAsync(QString::fromStdString(folder.Write("cube.obj", CubeObj())));
  delete widget;
  ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
  EXPECT_EQ(future.resultCount(), 0);
}

}  // namespace
