// Draws frames of a view with every part of the frame switched on, for a
// recording of the GL calls. Exits after the first frame on a surface that shows it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "components/OGLCam.h"
#include "components/OGLView.h"

namespace {
class TTracedView : public TOGLView {
 public:
  using TOGLView::TOGLView;
  int frames = 0;
  void RenderFrame() override {
    TOGLView::RenderFrame();
    if (CanDrawNow() && ++frames == 1) QTimer::singleShot(0, qApp, &QApplication::quit);
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget top;
  top.resize(489, 313);
  top.show();
  TWinControl host(nullptr);
  host.SetParentWidget(&top);
  host.SetBounds(0, 0, 489, 313);
  TOGLCamera camera(&host);
  camera.Position()->PutZ(2.0f);
  camera.Rotation()->PutY(10.0f);
  auto* view = new TTracedView(&host);
  view->SetBounds(0, 0, 489, 313);
  view->SetParent(&host);
  // Unpaced, so the recording holds the frame's own calls and no wait for the display.
  view->SetSwapInterval(0);
  view->SetBackgroundColor(clTeal);
  view->SetAntialiasing(true);
  view->SetCullFace(cfBack);
  view->SetLighting(true);
  view->Coordinates()->SetVisible(true);
  view->Fog()->SetEnabled(true);
  view->SetCamera(&camera);
  return app.exec();
}
