// A Qt program that keeps its view's and camera's settings in a description
// file: changed with its own controls, written when it quits, read when it
// starts. FILE ending in .bin is written binary, any other name as text.
//
//   save-settings FILE                    the window, until it is closed
//   save-settings FILE [--turn] --grab OUT.png
//                          quit at once, writing the first frame to OUT.png;
//                          --turn first works each control once, as a user would
#include <GL/gl.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "platform/storedform/StoredForm.h"

namespace {

constexpr TColor kBackgrounds[] = {clTeal, clNavy, clMaroon, clOlive};

// The program's scene: an orange square, two units wide, at the origin.
struct Scene {
  void Paint(TObject*) {
    glColor3ub(0xff, 0x80, 0x00);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
  }
};

bool IsBinary(const QString& path) { return path.endsWith(".bin"); }

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: save-settings FILE [--turn] [--grab OUT.png]\n");
    return 2;
  }
  const QString file = args[1];
  const bool turn = args.contains("--turn");
  const qsizetype grab_at = args.indexOf("--grab");
  const QString grab = grab_at > 0 && grab_at + 1 < args.size() ? args[grab_at + 1] : QString();

  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* controls = new QHBoxLayout;
  auto* background = new QPushButton("Background");
  auto* fog = new QCheckBox("Fog");
  auto* distance = new QSlider(Qt::Horizontal);
  distance->setRange(3, 30);
  controls->addWidget(background);
  controls->addWidget(fog);
  controls->addWidget(distance);
  layout->addLayout(controls);
  window.resize(400, 340);

  // The settings live in the components under `settings`; their names are
  // what the description file matches when it is read back.
  Scene scene;
  TComponent settings(nullptr);
  settings.SetName("Settings");
  auto* camera = new TOGLCamera(&settings);
  camera->SetName("Camera");
  camera->Position()->PutZ(5.0f);
  auto* view = new TOGLView(&settings);
  view->SetName("View");
  view->SetParentWidget(&window);
  view->SetBackgroundColor(kBackgrounds[0]);
  view->Fog()->SetDensity(0.15f);
  view->SetOnPaint(TNotifyEvent::Bind<&Scene::Paint>(&scene));
  view->SetCamera(camera);
  layout->addWidget(view->Handle(), 1);

  QFile saved(file);
  if (saved.open(QIODevice::ReadOnly)) {
    try {
      ReadComponent(saved.readAll().toStdString(), settings);
    } catch (const EReadError& e) {  // one line: where and what
      std::fprintf(stderr, "%s:%s%s\n", qPrintable(file), e.Position().IsText ? "" : " ", e.what());
      return 1;
    }
  }

  // The controls show the settings, and change them.
  fog->setChecked(view->Fog()->Enabled());
  distance->setValue(static_cast<int>(camera->Position()->Z()));
  QObject::connect(background, &QPushButton::clicked, [view] {
    int i = 0;
    while (i < 4 && kBackgrounds[i] != view->BackgroundColor()) ++i;
    view->SetBackgroundColor(kBackgrounds[(i + 1) % 4]);
  });
  QObject::connect(fog, &QCheckBox::toggled, [view](bool on) { view->Fog()->SetEnabled(on); });
  QObject::connect(distance, &QSlider::valueChanged, [camera](int z) { camera->Position()->PutZ(z); });

  if (!grab.isEmpty()) {
    QTimer::singleShot(0, [&] {
      if (turn) {
        background->click();
        fog->click();
        distance->setValue(12);
      }
      if (!view->CaptureFrame().save(grab)) std::fprintf(stderr, "save-settings: no frame for %s\n", qPrintable(grab));
      app.quit();
    });
  }
  window.show();
  app.exec();

  // Written whole or not at all: QSaveFile replaces the file only once every byte is out.
  QSaveFile out(file);
  const std::string description =
      WriteComponent(settings, IsBinary(file) ? TDescriptionFormat::Binary : TDescriptionFormat::Text);
  if (!out.open(QIODevice::WriteOnly) || out.write(description.data(), description.size()) < 0 || !out.commit()) {
    std::fprintf(stderr, "save-settings: cannot write %s\n", qPrintable(file));
    return 1;
  }
  return 0;
}
