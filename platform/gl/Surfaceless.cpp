/*
 * Keeps one process-wide atomic switch for surfaceless contexts, and passes the question whether
 * EGL works to TEglContext.
 */
#include "platform/gl/Surfaceless.h"

#include <atomic>

#include "platform/gl/EglContext.h"

namespace {
std::atomic<bool> use_surfaceless{true};
}  // namespace

std::string SurfacelessGLProblem() { return TEglContext::DisplayProblem(); }

void UseSurfacelessGL(bool use) { use_surfaceless.store(use); }

bool UsesSurfacelessGL() { return use_surfaceless.load(); }
