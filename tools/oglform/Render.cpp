/*
 * Draws the views of one description and writes each picture as a PNG file. The description text
 * is read into live components, whose tree is walked for views; each view then makes its window,
 * draws at its own size or a requested one, and has its image encoded in memory before a file is
 * touched. The size and scale parsers turn option text into the request that the size calculation
 * later uses. Problems while drawing are thrown as exceptions, so the status returned is zero
 * whenever the function returns.
 */
#include "tools/oglform/Render.h"

#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QWindow>
#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

#include "components/OGLView.h"
#include "platform/model/Exception.h"
#include "platform/storedform/DescriptionFile.h"
#include "tools/oglform/ReadComponents.h"

const char* const kRenderHelp =
    "usage: oglform render [--size WxH | --scale K] FILE OUT.png\n"
    "       oglform render --path FROM..TO --fps N [--size WxH | --scale K] FILE DIR/\n"
    "\n"
    "Reads FILE (either encoding) as a program would, with its root form hidden,\n"
    "draws one frame in each view the root holds and writes that frame as a PNG\n"
    "picture. One view: OUT.png itself. Several: OUT-NAME.png for each, NAME\n"
    "being the view's name (or its place among the views, from 1, when it has\n"
    "none). Prints the files written. Draws on the display the environment\n"
    "names, X11 (DISPLAY) or Wayland (WAYLAND_DISPLAY), with no window shown;\n"
    "where no display answers, with none at all, through Mesa's surfaceless EGL\n"
    "(views up to 4096x4096 pixels with llvmpipe; pictures of any size with\n"
    "--size or --scale), starting no server.\n"
    "\n"
    "  --size WxH   draw each picture at W by H device pixels (up to 65536 a side),\n"
    "               with the view's vertical field of view, the axis cross and\n"
    "               line widths scaled to match\n"
    "  --scale K    draw each picture at K times its view's size (0 < K <= 64)\n"
    "\n"
    "Pictures larger than a framebuffer are drawn in tiles; above 8192 pixels a\n"
    "side a progress bar shows on a terminal (standard error).\n"
    "Exit status 1 when no display opens and EGL cannot draw without one, FILE\n"
    "does not read, holds no view, or a view draws nothing (no OpenGL context,\n"
    "or none that draws a view of its size).\n"
    "\n"
    "With --path, FILE (a description, or a widget's settings file) holds a\n"
    "camera path (TOGLCameraPath) and the view whose camera it moves, and the\n"
    "path's frames are written as DIR/frame-00000.png, frame-00001.png ...:\n"
    "frame k shows the pose at FROM + k/N seconds, the last one at or before TO,\n"
    "each at the size --size or --scale gives. DIR is made when missing. A count\n"
    "of the frames shows on a terminal (standard error).\n"
    "\n"
    "  --path FROM..TO   path times in seconds, FROM at most TO\n"
    "  --fps N           frames per second, above 0 and at most 1000\n";

namespace {

// Walks depth first and adds an owner's view before the views inside it. That order gives unnamed
// views their place number in the file names, so changing the walk renames output. The owner
// passed in is not tested itself, only what it owns at any depth.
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
  // A dot counts as an extension only in the last path part and not as that part's first character
  // after a slash. For "out/v1.2/pic" the dot is at 6 and the slash at 8, so the name goes at the
  // end; "scene.png" with view View1 becomes "scene-View1.png".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::size_t at = has_extension ? dot : out.size();
  return out.substr(0, at) + "-" + name + out.substr(at);
}

}  // namespace

// An explicit size wins over a scale. Otherwise client units become device pixels: a 300x200 view
// at pixel ratio 2 and scale 1.5 gives 900x600. Without a surface the ratio counts as 1, so
// callers make the view's window first. A tiny scale can round a side to 0, which callers must
// reject.
QSize RenderPictureSize(const TOGLView& view, const TRenderSize& size) {
  if (size.Size) return *size.Size;
  const QWindow* surface = view.OwnSurface();
  const double scale = (surface ? surface->devicePixelRatio() : 1.0) * size.Scale.value_or(1.0);
  return QSize(static_cast<int>(std::lround(view.ClientWidth() * scale)),
               static_cast<int>(std::lround(view.ClientHeight() * scale)));
}

namespace {

// A bar on standard error, redrawn in place, for a picture that takes a while.
class TProgressBar {
 public:
  explicit TProgressBar(bool shown) : shown_(shown) {}
  ~TProgressBar() {
    // Ends the redrawn line, also when an exception leaves the scope, so that later output starts
    // on a fresh one.
    if (drawn_) std::cerr << "\n";
  }
  TProgressBar(const TProgressBar&) = delete;
  TProgressBar& operator=(const TProgressBar&) = delete;
  void Show(int done, int total) {
    if (!shown_ || total <= 0) return;
    constexpr int kWidth = 40;
    // Multiplies before dividing, in long: 5 of 8 tiles gives 200 / 8 = 25 marks and 15 blanks.
    // Needs done between 0 and total, as both string lengths come from it.
    const int filled = static_cast<int>(static_cast<long>(done) * kWidth / total);
    std::cerr << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] " << done << "/" << total
              << " tiles" << std::flush;
    drawn_ = true;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

// Compared with the longer side in device pixels; exactly this many still shows no bar.
constexpr int kProgressFrom = 8192;

}  // namespace

std::optional<QSize> ParseRenderSize(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  int width = 0, height = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // from_chars skips no blanks and reports overflow as an error. Each number must also end exactly
  // at the "x" or at the end of the text, so "12 x10" and "12x10x5" both fail.
  const auto w = std::from_chars(begin, begin + x, width);
  const auto h = std::from_chars(begin + x + 1, end, height);
  if (w.ec != std::errc() || w.ptr != begin + x || h.ec != std::errc() || h.ptr != end) return std::nullopt;
  if (width < 1 || height < 1 || width > kLargestRenderSide || height > kLargestRenderSide) return std::nullopt;
  return QSize(width, height);
}

std::optional<double> ParseRenderScale(const std::string& text) {
  std::size_t used = 0;
  double scale = 0.0;
  try {
    scale = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // stod stops at the first character it cannot use, so "1.5x" is caught by used being 3 of 4.
  // Writing the test as !(scale > 0.0) also turns away "nan", which stod accepts.
  if (used != text.size() || !(scale > 0.0) || scale > kLargestRenderScale) return std::nullopt;
  return scale;
}

int RenderViews(const std::string& file, const std::string& data, const std::string& out, const TRenderSize& size) {
  // Owns everything the views vector points to, so it has to outlive the loop.
  const TReadComponents components(data);
  std::vector<TOGLView*> views;
  CollectViews(components.Root(), views);
  if (views.empty()) throw Exception(file + ": holds no view");
  for (std::size_t i = 0; i < views.size(); ++i) {
    TOGLView& view = *views[i];
    view.HandleNeeded();  // a view without a camera has not made its window yet
    QImage frame;
    // With no option given, the view's ordinary frame is captured; any size or scale, even a scale
    // of 1, goes through RenderImage, which reports tiles and leaves its reason in RenderProblem.
    if (!size.Size && !size.Scale) {
      frame = view.CaptureFrame();
      if (frame.isNull())
        throw Exception(file + ": view " + view.Name() +
                        " drew nothing (no OpenGL context, or none that draws a view of its size)");
    } else {
      const QSize picture = RenderPictureSize(view, size);
      if (picture.isEmpty()) throw Exception(file + ": view " + view.Name() + " has no pixels to draw at that scale");
      TProgressBar bar(std::max(picture.width(), picture.height()) > kProgressFrom && isatty(STDERR_FILENO));
      frame = view.RenderImage(picture, [&](int done, int total) { bar.Show(done, total); });
      if (frame.isNull()) throw Exception(file + ": view " + view.Name() + ": " + view.RenderProblem());
    }
    const std::string path = OutputName(out, view, static_cast<int>(i) + 1, views.size() > 1);
    // Encoded in memory, then replaced whole like a description: a full disk
    // leaves the old picture, never half of a new one.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "PNG")) throw Exception("cannot encode " + path);
    ReplaceFile(path, std::string_view(png.constData(), std::size_t(png.size())));
    // Printed only once the file is in place. If a later view fails, the pictures already listed
    // stay.
    std::cout << path << "\n";
  }
  return 0;
}
