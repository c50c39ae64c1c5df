// oglform render: the pictures of a description's views.
#pragma once

#include <QSize>
#include <optional>
#include <string>

extern const char* const kRenderHelp;

// The picture's size: the view's own (neither given), a size in device
// pixels, or the view's own times a scale.
struct TRenderSize {
  std::optional<QSize> Size;
  std::optional<double> Scale;
};

// "WxH" as a size of 1 to kLargestRenderSide pixels a side, and "K" as a
// scale above 0 and at most kLargestRenderScale; nothing for anything else.
inline constexpr int kLargestRenderSide = 65536;
inline constexpr double kLargestRenderScale = 64.0;
std::optional<QSize> ParseRenderSize(const std::string& text);
std::optional<double> ParseRenderScale(const std::string& text);

class TOGLView;

// The size `view`'s picture is drawn at, in device pixels.
QSize RenderPictureSize(const TOGLView& view, const TRenderSize& size);

// Reads the description in `data` (read from `file`), creates its root hidden
// and writes the picture of each view it holds (see kRenderHelp for the file
// names), at `size`. Needs the application object of a display. Returns the
// exit status.
int RenderViews(const std::string& file, const std::string& data, const std::string& out, const TRenderSize& size = {});
