// A program that keeps its view's and camera's settings in a description
// file: changed with its scroll bars, written when it quits, read when it
// starts. FILE ending in .bin is written binary, any other name as text.
//
//   save-settings FILE                    the window, until it is closed
//   save-settings FILE [--turn] --grab OUT.png
//                          quit at once, writing the first frame to OUT.png;
//                          --turn first moves each scroll bar, as a user would
#include <GL/gl.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "platform/forms/DisplayCheck.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScrollBar.h"
#include "platform/storedform/DescriptionFile.h"
#include "platform/storedform/StoredForm.h"

namespace {

constexpr TColor kBackgrounds[] = {clTeal, clNavy, clMaroon, clOlive};

// The program's scene, and what its scroll bars do.
struct Program {
  TOGLView* view;
  TOGLCamera* camera;

  void Paint(TObject*) {
    glColor3ub(0xff, 0x80, 0x00);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
  }
  void BackgroundChange(TObject* bar) {
    view->SetBackgroundColor(kBackgrounds[static_cast<TScrollBar*>(bar)->Position()]);
  }
  void FogChange(TObject* bar) {  // 0: no fog
    const int density = static_cast<TScrollBar*>(bar)->Position();
    view->Fog()->SetDensity(density / 100.0f);
    view->Fog()->SetEnabled(density > 0);
  }
  void DistanceChange(TObject* bar) { camera->Position()->PutZ(static_cast<TScrollBar*>(bar)->Position()); }
};

}  // namespace

int main(int argc, char** argv) {
  // Qt aborts on a display it cannot open; this says which, in one line.
  if (!CheckDisplay("save-settings")) return 1;
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  const qsizetype grab_at = args.indexOf("--grab");
  if (args.size() < 2 || grab_at == args.size() - 1) {
    std::fprintf(stderr, "usage: save-settings FILE [--turn] [--grab OUT.png]\n");
    return 2;
  }
  const QString file = args[1];

  // The window and everything in it, under the names the file keeps them by.
  TForm window(nullptr);
  window.SetName("Window");
  window.SetCaption("Saved settings");
  window.SetClientWidth(400);
  window.SetClientHeight(354);
  auto* camera = new TOGLCamera(&window);
  camera->SetName("Camera");
  camera->SetViewFar(100.0f);
  auto* view = new TOGLView(&window);
  view->SetName("View");
  view->SetParent(&window);
  view->SetBounds(0, 0, 400, 300);
  view->SetBackgroundColor(kBackgrounds[0]);
  auto bar = [&window](const char* name, int top, int min, int max, int position) {
    auto* b = new TScrollBar(&window);
    b->SetName(name);
    b->SetParent(&window);
    b->SetBounds(0, top, 400, 18);
    b->SetParams(position, min, max);
    return b;
  };
  TScrollBar* background = bar("Background", 300, 0, 3, 0);
  TScrollBar* fog = bar("Fog", 318, 0, 20, 0);
  TScrollBar* distance = bar("Distance", 336, 3, 30, 5);
  camera->Position()->PutZ(5.0f);
  view->SetCamera(camera);

  // No file yet: the first start, with the defaults.
  const std::string path = QFile::encodeName(file).toStdString();
  if (QFile::exists(file)) {
    try {
      ReadComponent(ReadDescriptionFile(path), window);
    } catch (const EReadError& e) {  // one line: the file, where, what
      std::fprintf(stderr, "%s:%s%s\n", path.c_str(), e.Position().IsText ? "" : " ", e.what());
      return 1;
    } catch (const EFileError& e) {
      std::fprintf(stderr, "save-settings: %s\n", e.what());
      return 1;
    }
  }

  // Bound after reading: the file restores the settings and the bars alike.
  Program program{view, camera};
  view->SetOnPaint(TNotifyEvent::Bind<&Program::Paint>(&program));
  background->SetOnChange(TNotifyEvent::Bind<&Program::BackgroundChange>(&program));
  fog->SetOnChange(TNotifyEvent::Bind<&Program::FogChange>(&program));
  distance->SetOnChange(TNotifyEvent::Bind<&Program::DistanceChange>(&program));

  if (grab_at > 0) {
    QTimer::singleShot(0, [&] {
      if (args.contains("--turn")) {
        background->SetPosition(2);
        fog->SetPosition(4);
        distance->SetPosition(12);
      }
      const QString grab = args[grab_at + 1];
      if (!view->CaptureFrame().save(grab)) std::fprintf(stderr, "save-settings: no frame for %s\n", qPrintable(grab));
      app.quit();
    });
  }
  window.Show();
  app.exec();

  // Written whole or not at all: the old file stays until the new one is on
  // disk, and a save that fails says so. Stopped by SIGTERM or Ctrl+C while
  // saving, the program leaves no temporary behind.
  RemoveTemporaryOnStop();
  try {
    ReplaceFile(path,
                WriteComponent(window, file.endsWith(".bin") ? TDescriptionFormat::Binary : TDescriptionFormat::Text));
  } catch (const EFileError& e) {
    std::fprintf(stderr, "save-settings: %s\n", e.what());
    return 1;
  }
  return 0;
}
