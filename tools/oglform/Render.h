// oglform render: the pictures of a description's views, without a display
// of one's own.
#pragma once

#include <string>

extern const char* const kRenderHelp;

// Reads the description in `file`, creates its root hidden and writes the
// capture of each view it holds (see kRenderHelp for the file names). Without
// a display it runs itself again on a private Xvfb. Returns the exit status.
int RenderViews(const std::string& file, const std::string& out);
