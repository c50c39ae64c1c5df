// oglform render --path: a description's camera path as numbered frames.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "tools/oglform/Render.h"

// Path times FROM..TO and frames per second.
struct TPathFrames {
  double From = 0.0;
  double To = 0.0;
  double Fps = 0.0;
};

// "FROM..TO" as finite times with FROM <= TO; nothing for anything else.
std::optional<std::pair<double, double>> ParsePathRange(const std::string& text);
// A rate above 0 and at most 1000 frames per second; nothing for anything else.
std::optional<double> ParseFramesPerSecond(const std::string& text);

// Reads the description in `data` (read from `file`), which holds a camera
// path and the view it moves, and writes frame k, the pose at FROM + k / Fps,
// to `dir`/frame-NNNNN.png at `size`. Returns the exit status.
int RenderPath(const std::string& file, const std::string& data, const std::string& dir, const TPathFrames& frames,
               const TRenderSize& size);
