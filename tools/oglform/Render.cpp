/*
 * Turns the views owned, at whatever depth, by a description's root into PNG files. RenderViews
 * reads the data into components, gathers pointers to the views among them, then captures, encodes
 * and writes one view at a time. Those pointers are borrowed, so the components must stay alive
 * until the last picture is written.
 */
#include "tools/oglform/Render.h"

#include <QBuffer>
#include <QImage>
#include <iostream>
#include <memory>
#include <vector>

#include "components/OGLView.h"
#include "platform/model/Exception.h"
#include "platform/storedform/DescriptionFile.h"
#include "tools/oglform/ReadComponents.h"

const char* const kRenderHelp =
    "usage: oglform render FILE OUT.png\n"
    "\n"
    "Reads FILE (either encoding) as a program would, with its root form hidden,\n"
    "draws one frame in each view the root holds and writes that frame as a PNG\n"
    "picture. One view: OUT.png itself. Several: OUT-NAME.png for each, NAME\n"
    "being the view's name (or its place among the views, from 1, when it has\n"
    "none). Prints the files written. Draws on the display the environment\n"
    "names, X11 (DISPLAY) or Wayland (WAYLAND_DISPLAY), with no window shown;\n"
    "where no display answers, with none at all, through Mesa's surfaceless EGL\n"
    "(views up to 4096x4096 pixels with llvmpipe), starting no server.\n"
    "Exit status 1 when no display opens and EGL cannot draw without one, FILE\n"
    "does not read, holds no view, or a view draws nothing (no OpenGL context,\n"
    "or none that draws a view of its size).\n";

namespace {

// Walks depth first, an owner's view before the views that view owns; this order fixes the numbers
// given to nameless views. The component passed in is not tested itself, only what it owns.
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
  // A dot counts only past the first character of the last path part: "pics/a.png" with view
  // "Left" gives "pics/a-Left.png", while "out.d/pic" has its dot before the slash and gives
  // "out.d/pic-Left".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::size_t at = has_extension ? dot : out.size();
  return out.substr(0, at) + "-" + name + out.substr(at);
}

}  // namespace

int RenderViews(const std::string& file, const std::string& data, const std::string& out) {
  const TReadComponents components(data);
  std::vector<TOGLView*> views;
  CollectViews(components.Root(), views);
  if (views.empty()) throw Exception(file + ": holds no view");
  // Views are finished one by one, so when a later view throws, the pictures of the earlier ones
  // are already written and their names printed.
  for (std::size_t i = 0; i < views.size(); ++i) {
    TOGLView& view = *views[i];
    view.HandleNeeded();  // a view without a camera has not made its window yet
    const QImage frame = view.CaptureFrame();
    if (frame.isNull())
      throw Exception(file + ": view " + view.Name() +
                      " drew nothing (no OpenGL context, or none that draws a view of its size)");
    const std::string path = OutputName(out, view, static_cast<int>(i) + 1, views.size() > 1);
    // Encoded in memory, then replaced whole like a description: a full disk
    // leaves the old picture, never half of a new one.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "PNG")) throw Exception("cannot encode " + path);
    ReplaceFile(path, std::string_view(png.constData(), std::size_t(png.size())));
    std::cout << path << "\n";
  }
  return 0;
}
