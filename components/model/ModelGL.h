// GL entry points beyond OpenGL 1.1, resolved through whichever context is
// current: Qt's, or a surfaceless EGL one that Qt never made.
#pragma once

using TGLProc = void (*)();

// Whether any GL context is current on this thread.
bool GLContextIsCurrent();
// The entry point `name` of the current context; null without one or where it lacks it.
TGLProc ResolveGL(const char* name);
