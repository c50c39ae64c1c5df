/*
 * Renders a camera path as a numbered series of PNG files. The frame count is worked out first,
 * then the description is read and its single path matched with the view whose camera it is to
 * move. For each frame the path is set to that frame's time before the view draws, so the camera
 * is the state that links the two. All frames share one picture size, fixed before the loop.
 */
#include "tools/oglform/RenderPath.h"

#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "components/OGLCameraPath.h"
#include "components/OGLView.h"
#include "components/path/PathFrames.h"
#include "platform/model/Exception.h"
#include "platform/storedform/DescriptionFile.h"
#include "tools/oglform/ReadComponents.h"

namespace {

constexpr double kMostFramesPerSecond = 1000.0;

// Gathers components of type T, or derived from it, at any depth below the owner, each before
// those it owns. The pointers are borrowed and last only as long as the component tree.
template <class T>
void Collect(const TComponent& owner, std::vector<T*>& found) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* c = owner.Components(i);
    if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
    Collect(*c, found);
  }
}

std::optional<double> ParseNumber(const std::string& text) {
  std::size_t used = 0;
  double value = 0.0;
  try {
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // stod reads "inf" and "nan" as numbers, so finiteness is tested separately. Negative values
  // pass; callers set their own ranges.
  if (used != text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The view the path moves: the one showing its camera. A widget's settings
// file names no camera in its view or path, which move the widget's own: there
// the one view, and the one camera.
TOGLView& ViewOfPath(const std::string& file, const TComponent& root, TOGLCameraPath& path) {
  std::vector<TOGLView*> views;
  Collect(root, views);
  // If several views show the path's camera, the first in walk order is taken.
  for (TOGLView* view : views)
    if (path.Camera() && view->Camera() == path.Camera()) return *view;
  // Guessing is allowed only when the path names no camera and there is exactly one view. A path
  // whose named camera no view shows is an error, even with a single view.
  if (views.size() != 1 || path.Camera()) throw Exception(file + ": no view shows the camera of path " + path.Name());
  TOGLView& view = *views[0];
  if (!view.Camera()) {
    std::vector<TOGLCamera*> cameras;
    Collect(root, cameras);
    if (cameras.size() != 1) throw Exception(file + ": view " + view.Name() + " has no camera for the path");
    view.SetCamera(cameras[0]);
  }
  // Joins the path to the camera this view draws with; otherwise setting the path time would not
  // reach the picture.
  path.SetCamera(view.Camera());
  return view;
}

// "frame 12/250" on standard error, redrawn in place, on a terminal.
class TFrameProgress {
 public:
  explicit TFrameProgress(bool shown) : shown_(shown) {}
  ~TFrameProgress() {
    if (drawn_) std::cerr << "\n";
  }
  TFrameProgress(const TFrameProgress&) = delete;
  TFrameProgress& operator=(const TFrameProgress&) = delete;
  void Show(std::int64_t done, std::int64_t total) {
    if (!shown_) return;
    std::cerr << "\rframe " << done << "/" << total << std::flush;
    drawn_ = true;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

}  // namespace

std::optional<std::pair<double, double>> ParsePathRange(const std::string& text) {
  // Splits at the first "..", so "0...5" reads as 0 to .5. Equal ends are accepted, but a
  // descending range is not.
  const std::size_t dots = text.find("..");
  if (dots == std::string::npos) return std::nullopt;
  const std::optional<double> from = ParseNumber(text.substr(0, dots));
  const std::optional<double> to = ParseNumber(text.substr(dots + 2));
  if (!from || !to || *to < *from) return std::nullopt;
  return std::pair{*from, *to};
}

std::optional<double> ParseFramesPerSecond(const std::string& text) {
  const std::optional<double> fps = ParseNumber(text);
  if (!fps || !(*fps > 0.0) || *fps > kMostFramesPerSecond) return std::nullopt;
  return fps;
}

int RenderPath(const std::string& file, const std::string& data, const std::string& dir, const TPathFrames& frames,
               const TRenderSize& size) {
  // Counted before the description is read, so an excessive range is refused early. Both ends can
  // be frames: 0 to 2 seconds at 25 per second is 51 frames, 0 to 50.
  const std::optional<std::int64_t> count = camera_path::FrameCount(frames.From, frames.To, frames.Fps);
  if (!count)
    throw Exception("too many frames from " + std::to_string(frames.From) + " to " + std::to_string(frames.To));
  const TReadComponents components(data);
  std::vector<TOGLCameraPath*> paths;
  Collect(components.Root(), paths);
  if (paths.size() != 1)
    throw Exception(file + (paths.empty() ? ": holds no camera path" : ": holds several camera paths"));
  TOGLCameraPath& path = *paths[0];
  if (path.KeyFrameCount() == 0) throw Exception(file + ": camera path " + path.Name() + " has no keyframes");
  // Comes before the window is made, since it may give the view its camera.
  TOGLView& view = ViewOfPath(file, components.Root(), path);
  view.HandleNeeded();
  const QSize picture = RenderPictureSize(view, size);
  if (picture.isEmpty()) throw Exception(file + ": view " + view.Name() + " has no pixels to draw at that scale");
  // Made only after the checks above pass, so a rejected description leaves no new folder.
  if (!QDir().mkpath(QString::fromStdString(dir))) throw Exception("cannot make the folder " + dir);

  TFrameProgress progress(isatty(STDERR_FILENO) != 0);
  for (std::int64_t k = 0; k < *count; ++k) {
    // The time comes from the frame's index rather than from adding steps, so rounding errors do
    // not build up over a long series.
    path.SetPathTime(camera_path::FrameTime(frames.From, frames.Fps, k));
    const QImage frame = view.RenderImage(picture);
    if (frame.isNull()) throw Exception(file + ": view " + view.Name() + ": " + view.RenderProblem());
    char name[32];
    // Frame 12 becomes "frame-00012.png". Five digits is a minimum: larger indexes widen the name,
    // and even a 19-digit one fits in the 32 bytes.
    std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(k));
    const std::string out = QDir(QString::fromStdString(dir)).filePath(name).toStdString();
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !frame.save(&buffer, "PNG")) throw Exception("cannot encode " + out);
    // Each frame is written before the next is drawn, so a failure partway leaves the earlier
    // frames in the folder.
    ReplaceFile(out, std::string_view(png.constData(), std::size_t(png.size())));
    progress.Show(k + 1, *count);
  }
  std::cout << *count << " frames in " << dir << "\n";
  return 0;
}
