// Drawing with no display at all.
//
// Where Qt's platform makes no GL context (its offscreen platform when no X
// display opens, its minimal platform), a surface takes a context of Mesa's
// surfaceless EGL instead (TRenderingContext::CreateSurfaceless): a view draws
// its frames into a buffer of its own size, and CaptureFrame gives them as a
// screen would show them. No server is started, none is needed.
//
//   setenv("QT_QPA_PLATFORM", "offscreen", 1);
//   if (const std::string problem = SurfacelessGLProblem(); !problem.empty()) ...  // say it, exit 1
//   QApplication app(argc, argv);
//   ... view->CaptureFrame() ...
#pragma once

#include <string>

#include "platform/model/Export.h"

// Empty when surfaceless EGL initialises here; else why not, in one line (no
// EGL driver, no surfaceless platform, no desktop OpenGL). Asks once per
// process and keeps the display for the contexts.
OGL_EXPORT std::string SurfacelessGLProblem();

// Whether surfaces take surfaceless contexts where Qt makes none; on unless
// turned off. A program that reads descriptions and draws nothing turns it
// off, so that no GL driver loads for its views.
OGL_EXPORT void UseSurfacelessGL(bool use);
OGL_EXPORT bool UsesSurfacelessGL();
