// The framebuffer-object entry points of the current context, resolved at run
// time: the GL headers declare no more than GL 1.x, and Mesa, Qt's contexts and
// the surfaceless EGL one each hand them out through their own lookup.
//
// GL 3.0 and ARB_framebuffer_object give the same names; before them,
// EXT_framebuffer_object gives the same functions with an EXT suffix (and its
// blit and multisample extensions the rest). The enumerants are the same in
// both, so callers use GL_FRAMEBUFFER and friends whichever was found.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <optional>
#include <string>

// Which names to look up: Any takes the GL 3.0 ones where the context has
// them and the EXT ones otherwise, and what the driver adds; Ext takes only
// the EXT ones and nothing the driver adds, the path of an old driver (for a
// driver whose newer ones are broken, and to test that path where both exist).
enum class TFramebufferEntries { Any, Ext };

struct TFramebufferApi {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLGETRENDERBUFFERPARAMETERIVPROC GetRenderbufferParameteriv = nullptr;
  // Null where the context has no blit (EXT_framebuffer_blit): then reading
  // and drawing share the one GL_FRAMEBUFFER binding, and nothing is multisampled.
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
  // Null without multisampled renderbuffers (EXT_framebuffer_multisample).
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
  // Non-null where pixel-pack buffers exist (GL 2.1, ARB_pixel_buffer_object):
  // one bound would take glReadPixels' pixels, so readers unbind it for a while.
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  // Whether glReadPixels can give rows from the top (GL_MESA_pack_invert),
  // so that a picture read back needs no turning upside down.
  bool PackInvert = false;
  // Whether GL_DEPTH24_STENCIL8 renderbuffers exist (EXT_packed_depth_stencil).
  bool PackedDepthStencil = false;

  // Separate read and draw bindings (GL_READ_FRAMEBUFFER, GL_DRAW_FRAMEBUFFER).
  bool SeparateReadAndDraw() const { return BlitFramebuffer != nullptr; }

  // The entry points of the context current on this thread; nothing, with
  // why in one line in `problem`, when it has no framebuffer objects (the
  // caller then draws into the surface's own buffer) or none is current.
  // OGL_NO_FRAMEBUFFER_OBJECTS=1 in the environment (read once; a testing and
  // diagnostic switch) makes every context one without them.
  static std::optional<TFramebufferApi> Resolve(std::string* problem,
                                                TFramebufferEntries entries = TFramebufferEntries::Any);
};

// For tests, in process: every context counts as one without framebuffer
// objects (true) or as what it is (false), whatever OGL_NO_FRAMEBUFFER_OBJECTS said.
void SetFramebufferObjectsOff(bool off);
