/*
 * Works out whether the context current on the calling thread offers framebuffer objects, and
 * gathers its entry points for them in a table of function pointers. Resolve() settles on one
 * family of names, plain or EXT, from the version and extension strings, then loads the required
 * functions and after them the optional ones. A process-wide switch, filled from the environment
 * or by a setter, can make it refuse before any function is looked up.
 */
#include "components/figure/FramebufferApi.h"

#include <EGL/egl.h>

#include <QOpenGLContext>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// OGL_NO_FRAMEBUFFER_OBJECTS=1 in the environment: every context counts as
// one without framebuffer objects. A switch for tests and for telling a
// driver's broken framebuffer objects apart; read once. -1: not read yet.
std::atomic<int> turned_off{-1};

bool FramebufferObjectsTurnedOff() {
  int off = turned_off.load(std::memory_order_relaxed);
  if (off < 0) {
    const char* value = std::getenv("OGL_NO_FRAMEBUFFER_OBJECTS");
    // Unset, empty and "0" leave framebuffer objects on; any other text turns them off, "false"
    // included.
    off = value && *value && std::string_view(value) != "0" ? 1 : 0;
    turned_off.store(off, std::memory_order_relaxed);
  }
  return off == 1;
}

// Qt's context answers for itself; the surfaceless one is a context Qt never
// made (never Qt's current one), whose functions EGL hands out.
void* Lookup(const char* name) {
  if (QOpenGLContext* qt = QOpenGLContext::currentContext()) {
    return reinterpret_cast<void*>(qt->getProcAddress(name));
  }
  return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Only whole words count: GL_EXT_framebuffer_multisample is not found in
// GL_EXT_framebuffer_multisample_blit_scaled, because that hit is followed by '_' and not by a
// space or the end.
bool HasExtension(std::string_view list, std::string_view name) {
  for (std::size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    const bool starts = at == 0 || list[at - 1] == ' ';
    const std::size_t end = at + name.size();
    if (starts && (end == list.size() || list[end] == ' ')) return true;
  }
  return false;
}

// The version as 10 * major + minor (21 for 2.1).
int Version(const char* version) {
  int major = 0;
  int minor = 0;
  // "3.1 Mesa" gives 31; null, or text that does not start with two numbers, gives 0 and so fails
  // each version test in Resolve().
  return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 ? 10 * major + minor : 0;
}

template <typename Function>
bool Take(Function& into, const char* name, const char* suffix) {
  char full[64];
  std::snprintf(full, sizeof full, "%s%s", name, suffix);
  into = reinterpret_cast<Function>(Lookup(full));
  return into != nullptr;
}

}  // namespace

// Either value replaces the -1, so a call before the first Resolve() keeps the environment from
// being read at all.
void SetFramebufferObjectsOff(bool off) { turned_off.store(off ? 1 : 0, std::memory_order_relaxed); }

std::optional<TFramebufferApi> TFramebufferApi::Resolve(std::string* problem, TFramebufferEntries entries) {
  const auto fail = [problem](const char* why) {
    if (problem) *problem = why;
    return std::nullopt;
  };
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) return fail("no GL context is current");
  if (FramebufferObjectsTurnedOff()) return fail("framebuffer objects are turned off (OGL_NO_FRAMEBUFFER_OBJECTS)");
  // A compatibility context lists its extensions in one string.
  const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // A core profile has no such string and gives null; its version still selects the plain names
  // below.
  const std::string_view extensions = listed ? listed : "";
  const bool core = entries == TFramebufferEntries::Any &&
                    (Version(version) >= 30 || HasExtension(extensions, "GL_ARB_framebuffer_object"));
  // Tested before the lookups, since a non-null pointer alone does not prove that the context
  // supports the function.
  if (!core && !HasExtension(extensions, "GL_EXT_framebuffer_object")) {
    return fail("the GL implementation has no framebuffer objects (GL 3.0, ARB_ or EXT_framebuffer_object)");
  }
  const char* suffix = core ? "" : "EXT";

  TFramebufferApi api;
  const bool all = Take(api.GenFramebuffers, "glGenFramebuffers", suffix) &&
                   Take(api.DeleteFramebuffers, "glDeleteFramebuffers", suffix) &&
                   Take(api.BindFramebuffer, "glBindFramebuffer", suffix) &&
                   Take(api.FramebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
                   Take(api.CheckFramebufferStatus, "glCheckFramebufferStatus", suffix) &&
                   Take(api.GenRenderbuffers, "glGenRenderbuffers", suffix) &&
                   Take(api.DeleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
                   Take(api.BindRenderbuffer, "glBindRenderbuffer", suffix) &&
                   Take(api.RenderbufferStorage, "glRenderbufferStorage", suffix) &&
                   Take(api.GetRenderbufferParameteriv, "glGetRenderbufferParameteriv", suffix);
  if (!all) return fail("the GL implementation lists framebuffer objects but gives no entry points for them");
  if (core || HasExtension(extensions, "GL_EXT_framebuffer_blit")) {
    Take(api.BlitFramebuffer, "glBlitFramebuffer", suffix);
  }
  // Multisampled storage is taken only where a blit can resolve it, so a non-null
  // RenderbufferStorageMultisample implies a non-null BlitFramebuffer; TOffscreenTarget relies on
  // this.
  if (api.BlitFramebuffer && (core || HasExtension(extensions, "GL_EXT_framebuffer_multisample"))) {
    Take(api.RenderbufferStorageMultisample, "glRenderbufferStorageMultisample", suffix);
  }
  if (Version(version) >= 21 || HasExtension(extensions, "GL_ARB_pixel_buffer_object")) {
    Take(api.BindBuffer, "glBindBuffer", "");
  }
  api.PackInvert = entries == TFramebufferEntries::Any && HasExtension(extensions, "GL_MESA_pack_invert");
  api.PackedDepthStencil = core || HasExtension(extensions, "GL_EXT_packed_depth_stencil");
  return api;
}
