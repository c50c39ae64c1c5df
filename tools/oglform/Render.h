// oglform render: the pictures of a description's views.
#pragma once

#include <string>

extern const char* const kRenderHelp;

// Reads the description in `data` (read from `file`), creates its root hidden
// and writes the capture of each view it holds (see kRenderHelp for the file
// names). Needs the application object of a display. Returns the exit status.
int RenderViews(const std::string& file, const std::string& data, const std::string& out);
