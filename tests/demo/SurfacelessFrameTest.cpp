// The demonstration with no display at all: Qt's offscreen platform, the view
// drawing through Mesa's surfaceless EGL. Its frame, in process, is the one
// oglform draws from the demonstration's description on an Xvfb (which
// tests/oglform shows to be the frame the demonstration puts on screen), and
// the scroll bars still move the scene.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "components/OGLView.h"
#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/forms/ScrollBar.h"
#include "tests/demo/DemoPicture.h"
#include "tests/support/GLDriver.h"

namespace {

// The picture oglform draws of the demonstration's description on an Xvfb of its own.
QImage RenderedOnXvfb(const QTemporaryDir& dir) {
  const QString png = dir.filePath("xvfb.png");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LSAN_OPTIONS", "detect_leaks=0");  // Mesa unloads its driver before a child's leak check
  p.setProcessEnvironment(env);
  p.start(WITH_XVFB, {OGLFORM_PATH, "render", DEMO_DESCRIPTION, png});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

TEST(DemoWithoutDisplay, TheViewsFrameIsTheOneAnXvfbShows) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  ASSERT_TRUE(qEnvironmentVariableIsEmpty("DISPLAY"));
  TApplication app;
  app.Initialize();
  TForm1* form = nullptr;
  app.CreateForm(form);
  KeepGLDriverLoaded();
  form->Show();
  ASSERT_TRUE(form->Tela3D->HasContext());
  const QImage frame = form->Tela3D->CaptureFrame().convertToFormat(QImage::Format_RGB32);
  ExpectDemoFirstFrame(frame);
  QTemporaryDir dir;
  EXPECT_EQ(frame, RenderedOnXvfb(dir));

  // The scene moves as on a screen: the camera further away shrinks the triangles.
  const auto yellow = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += NearRgb(image.pixel(x, y), 255, 255, 0);
    }
    return n;
  };
  form->ScrollCamZ->SetPosition(form->ScrollCamZ->Position() + 10);
  const QImage further = form->Tela3D->CaptureFrame();
  EXPECT_GT(yellow(further), 0);
  EXPECT_LT(yellow(further), yellow(frame));
}

}  // namespace
