// OGLViewWidget in process, where the leak check sees it: what a write made
// on the components announces, design mode switched both ways, the frame a
// subclass and the slots draw in, and a frame of a widget never shown.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "components/OGLViewWidget.h"
#include "tests/support/GLDriver.h"

namespace {

// Shows `widget` and waits for its first frame.
void ShowAndWaitForFrame(OGLViewWidget& widget) {
  // wait() runs the event loop until paintScene arrives, and gives up after ten seconds. The fatal
  // check inside this helper returns from the helper alone, so a calling test carries on after a
  // missing frame.
  QSignalSpy frames(&widget, &OGLViewWidget::paintScene);
  widget.resize(160, 120);
  widget.show();
  ASSERT_TRUE(frames.wait(10000)) << "no frame";
}

TEST(ViewWidget, WritesOnTheComponentsAnnounceEachChangedPropertyOnce) {
  OGLViewWidget widget;
  QSignalSpy camera_z(&widget, &OGLViewWidget::cameraZChanged);
  QSignalSpy camera_x(&widget, &OGLViewWidget::cameraXChanged);
  QSignalSpy density(&widget, &OGLViewWidget::fogDensityChanged);
  QSignalSpy angle(&widget, &OGLViewWidget::viewAngleChanged);

  widget.camera()->Position()->PutZ(3.0f);
  // Repeating the value must announce nothing, so camera_z is still at 1 after this line.
  widget.camera()->Position()->PutZ(3.0f);
  widget.view()->Fog()->SetDensity(2.0f);
  // Three notifications from the camera, one signal per value that changed.
  TComponent owner(nullptr);
  auto* other = new TOGLCamera(&owner);
  // Z gets the value the widget's camera already holds, so of the two values set here the copy
  // changes X alone: camera_z stays at 1 and camera_x fires once with 1.5.
  other->Position()->PutZ(3.0f);
  other->Position()->PutX(1.5f);
  widget.camera()->CopySettings(other);

  ASSERT_EQ(camera_z.count(), 1);
  EXPECT_EQ(camera_z.first().first().toFloat(), 3.0f);
  ASSERT_EQ(camera_x.count(), 1);
  EXPECT_EQ(camera_x.first().first().toFloat(), 1.5f);
  EXPECT_EQ(density.count(), 1);
  EXPECT_EQ(angle.count(), 0);
  // 1.5 has an exact float form, so reading the property as a double loses nothing.
  EXPECT_EQ(widget.property("cameraX").toDouble(), 1.5);
}

TEST(ViewWidget, VectorsWriteTheCameraScalars) {
  OGLViewWidget widget;
  QSignalSpy y(&widget, &OGLViewWidget::cameraYChanged);
  QSignalSpy rotation_z(&widget, &OGLViewWidget::cameraRotationZChanged);
  widget.setCameraPosition(QVector3D(0.0f, 0.2f, 7.0f));  // only Z differs from the camera's own
  widget.setCameraRotation(QVector3D(10.0f, 20.0f, 30.0f));
  EXPECT_EQ(widget.cameraPosition(), QVector3D(0.0f, 0.2f, 7.0f));
  EXPECT_EQ(widget.cameraZ(), 7.0f);
  EXPECT_EQ(widget.cameraRotation(), QVector3D(10.0f, 20.0f, 30.0f));
  // Reading through the component shows that the vector reached the camera itself.
  EXPECT_EQ(widget.camera()->Rotation()->Y(), 20.0f);
  // Y was written as the 0.2 it already had, so a vector write announces just the parts that
  // differ.
  EXPECT_EQ(y.count(), 0);
  EXPECT_EQ(rotation_z.count(), 1);
}

TEST(ViewWidget, DesignModeDropsTheContextAndLeavingItDrawsAgain) {
  KeepGLDriverLoaded();
  OGLViewWidget widget;
  ShowAndWaitForFrame(widget);
  EXPECT_TRUE(widget.view()->HasContext());

  // A fresh spy starts at zero, leaving out the frames drawn while the widget was being shown.
  QSignalSpy frames(&widget, &OGLViewWidget::paintScene);
  widget.setDesignMode(true);
  EXPECT_TRUE(widget.isDesignMode());
  EXPECT_FALSE(widget.view()->HandleAllocated());
  widget.setBackgroundColor(Qt::red);
  widget.update();
  // The pending update() needs a running event loop to be handled; without this wait a count of
  // zero would prove nothing.
  QTest::qWait(60);
  EXPECT_EQ(frames.count(), 0);
  EXPECT_EQ(widget.grabFrame().pixel(5, 5), qRgb(255, 0, 0));

  widget.setDesignMode(false);
  // The context must be back as soon as the call returns; the frame itself comes later, through
  // the event loop.
  EXPECT_TRUE(widget.view()->HasContext());
  EXPECT_TRUE(frames.wait(10000)) << "no frame after design mode";
  EXPECT_EQ(widget.grabFrame().pixel(5, 5), qRgb(255, 0, 0));
}

// Records the state each drawer of a frame finds.
class RecordingWidget : public OGLViewWidget {
 public:
  std::vector<std::string> calls;

  void Record(const char* who) {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    const bool current = QOpenGLContext::currentContext() != nullptr;
    // A drawer counts as inside the frame when a context is current and the matrix mode is
    // GL_MODELVIEW, so that its transforms act on the scene.
    calls.push_back(std::string(who) + (current && mode == GL_MODELVIEW ? " in frame" : " outside"));
  }

 protected:
  void drawScene() override { Record("subclass"); }
};

TEST(ViewWidget, TheSubclassDrawsFirstThenTheSlotsInsideTheFrame) {
  KeepGLDriverLoaded();
  RecordingWidget widget;
  QObject::connect(&widget, &OGLViewWidget::paintScene, [&] { widget.Record("slot"); });
  ShowAndWaitForFrame(widget);
  // Showing may draw more than one frame, so the size has a lower bound only and the first pair is
  // examined.
  ASSERT_GE(widget.calls.size(), 2u);
  EXPECT_EQ(widget.calls[0], "subclass in frame");
  EXPECT_EQ(widget.calls[1], "slot in frame");
}

TEST(ViewWidget, AWidgetNeverShownStillGivesAFrameOfItsSize) {
  KeepGLDriverLoaded();
  OGLViewWidget widget;
  widget.resize(90, 70);
  widget.setBackgroundColor(QColor(0, 0, 255));
  // Nothing was shown before this, so the grab has to bring about whatever drawing needs.
  const QImage frame = widget.grabFrame();
  ASSERT_EQ(frame.size(), QSize(90, 70));
  EXPECT_EQ(frame.pixel(45, 35), qRgb(0, 0, 255));
}

}  // namespace
