/// @file
/// Whether the GUI toolkit will find a display, asked before it starts: Qt
/// aborts a program whose display cannot be opened (exit status 134).
///
///   int main(int argc, char** argv) {
///     if (!CheckDisplay("viewer")) return 1;  // it said why, in one line
///     QApplication app(argc, argv);
///
/// It tries the displays Qt would try, in Qt's order: the platforms
/// QT_QPA_PLATFORM lists, else Wayland first when WAYLAND_DISPLAY is set or
/// XDG_SESSION_TYPE is "wayland", then X11. A platform that needs no display
/// (QT_QPA_PLATFORM=offscreen) always passes. A -platform argument on the
/// command line, which Qt reads too, is not seen here.
#pragma once

#include <string>
#include <string_view>

#include "platform/model/Export.h"

/// Empty when one of those displays takes a connection; else what is wrong,
/// for instance "cannot open the X display :987 (DISPLAY); set DISPLAY (X11)
/// or WAYLAND_DISPLAY (Wayland) to a display that runs".
OGL_EXPORT std::string DisplayProblem();

/// Writes "PROGRAM: PROBLEM" and `hint` (for instance ", or run scripts/demo")
/// as one line on standard error when there is a problem. True when there is none.
OGL_EXPORT bool CheckDisplay(std::string_view program, std::string_view hint = {});
