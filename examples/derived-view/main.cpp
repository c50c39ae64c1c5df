// A program's own view class in a window made from a description that names it.
//
//   derived-view            show the window until it is closed
//   derived-view --check    draw one frame and check it: the border in the
//                           description's FrameColor, the program's square in the
//                           middle, the background between; and that the window
//                           writes back as read. Exit 0 when all hold, else 1.
#include <GL/gl.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FramedView.h"
#include "platform/forms/DisplayCheck.h"
#include "platform/forms/Form.h"
#include "platform/storedform/StoredForm.h"

namespace {

constexpr const char* kWindow = R"(object Window: TForm
  Width = 320
  Height = 280
  Caption = 'A view of our own'
  object Scene: TFramedView
    Width = 300
    Height = 240
    BackgroundColor = clNavy
    Camera = Eye
    FrameColor = clYellow
  end
  object Eye: TOGLCamera
    Position.Z = 5
  end
end
)";

struct Scene {
  void Paint(TObject*) {
    glColor3ub(0xff, 0x80, 0x00);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
  }
};

int Check(TFramedView& view, const TComponent& window) {
  const QImage frame = view.CaptureFrame();
  if (frame.isNull()) return std::fprintf(stderr, "derived-view: no frame\n"), 1;
  struct Probe {
    const char* what;
    QPoint at;
    QRgb expected;
  } const probes[] = {
      {"border", {2, 2}, 0xffff00},
      {"background", {TFramedView::kBorder + 4, TFramedView::kBorder + 4}, 0x000080},
      {"square", {frame.width() / 2, frame.height() / 2}, 0xff8000},
  };
  int status = 0;
  for (const Probe& p : probes) {
    const QRgb seen = frame.pixel(p.at) & RGB_MASK;
    std::printf("%s %06x\n", p.what, seen);
    if (seen != p.expected) status = 1;
  }
  const std::string written = WriteComponent(window);
  for (const char* line : {"object Scene: TFramedView", "FrameColor = clYellow"}) {
    if (written.find(line) == std::string::npos) {
      std::fprintf(stderr, "derived-view: written window lacks '%s'\n", line);
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt aborts on a display it cannot open; this says which, in one line.
  if (!CheckDisplay("derived-view")) return 1;
  QApplication app(argc, argv);
  Scene scene;
  const std::unique_ptr<TComponent> window = ReadNewComponent(kWindow);
  auto* view = dynamic_cast<TFramedView*>(window->FindComponent("Scene"));
  view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));

  if (argc > 1 && std::strcmp(argv[1], "--check") == 0) return Check(*view, *window);
  static_cast<TForm*>(window.get())->Show();
  return app.exec();
}
