#include "tools/oglform/Render.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "components/OGLView.h"
#include "platform/model/Exception.h"
#include "platform/storedform/DescriptionFile.h"
#include "platform/storedform/StoredForm.h"

const char* const kRenderHelp =
    "usage: oglform render FILE OUT.png\n"
    "\n"
    "Reads FILE (either encoding) as a program would, with its root form hidden,\n"
    "draws one frame in each view the root holds and writes that frame as a PNG\n"
    "picture. One view: OUT.png itself. Several: OUT-NAME.png for each, NAME\n"
    "being the view's name (or its place among the views, from 1, when it has\n"
    "none). Prints the files written. Without a display (DISPLAY not set, and\n"
    "Qt not on Wayland) the frames are drawn on a private Xvfb, started and\n"
    "stopped for the command.\n"
    "Exit status 1 when FILE does not read, holds no view, or a view draws\n"
    "nothing (no OpenGL context).\n";

namespace {

// This command again, on a private Xvfb that the tests' starter script runs
// for as long as the command does.
int RunOnPrivateXServer(const std::string& file, const std::string& out) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(OGLFORM_WITH_XVFB, {QCoreApplication::applicationFilePath(), "render", QString::fromStdString(file),
                                  QString::fromStdString(out)});
  if (!child.waitForStarted(10000)) throw Exception("no display, and cannot run " OGLFORM_WITH_XVFB);
  child.waitForFinished(-1);
  // The script passes the command's status on, or its own 1 when Xvfb did not
  // start; a crash (128 + signal from the shell) is a failure like any other.
  return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 ? 0 : 1;
}

void CollectViews(const TComponent& owner, std::vector<TOGLView*>& views) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* c = owner.Components(i);
    if (auto* view = dynamic_cast<TOGLView*>(c)) views.push_back(view);
    CollectViews(*c, views);
  }
}

// OUT.png for one view; OUT-NAME.png, before the extension, for several.
std::string OutputName(const std::string& out, const TOGLView& view, int place, bool several) {
  if (!several) return out;
  const std::string name = view.Name().empty() ? std::to_string(place) : view.Name();
  const std::size_t slash = out.rfind('/');
  const std::size_t dot = out.rfind('.');
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::size_t at = has_extension ? dot : out.size();
  return out.substr(0, at) + "-" + name + out.substr(at);
}

}  // namespace

int RenderViews(const std::string& file, const std::string& out) {
  // Qt on Wayland draws there; otherwise an X server is needed.
  const char* display = std::getenv("DISPLAY");
  const bool on_wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
  if (!on_wayland && (!display || !*display)) {
    return RunOnPrivateXServer(file, out);
  }

  const std::unique_ptr<TComponent> root = ReadNewComponent(ReadDescriptionFile(file));
  std::vector<TOGLView*> views;
  CollectViews(*root, views);
  if (views.empty()) throw Exception(file + " holds no view");
  for (std::size_t i = 0; i < views.size(); ++i) {
    TOGLView& view = *views[i];
    view.HandleNeeded();  // a view without a camera has not made its window yet
    const QImage frame = view.CaptureFrame();
    if (frame.isNull()) throw Exception("view " + view.Name() + " drew nothing (no OpenGL context)");
    const std::string path = OutputName(out, view, static_cast<int>(i) + 1, views.size() > 1);
    if (!frame.save(QString::fromStdString(path), "PNG")) throw Exception("cannot write " + path);
    std::cout << path << "\n";
  }
  return 0;
}
