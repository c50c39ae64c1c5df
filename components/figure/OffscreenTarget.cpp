/*
 * Makes a framebuffer out of renderbuffers, to be drawn into off screen and read back. The
 * constructor checks the request against the driver's limits and builds drawn_, plus a
 * single-sampled resolved_ when drawn_ turns out to be multisampled; a failure leaves a line in
 * problem_ and no GL objects. Drawing follows Bind(), and BindForReading() then makes the colours
 * readable. The context that made the objects has to be current for these calls and for the
 * destructor.
 */
#include "components/figure/OffscreenTarget.h"

#include <algorithm>
#include <cstdio>

namespace {

// Gives 0 when the query fails, as GL then writes nothing: a size limit of 0 refuses every size, a
// sample limit of 0 turns multisampling off.
GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// Errors left by earlier calls would be taken for ours; a context keeps only
// a few flags, so the loop ends.
void ClearErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// Stencil wins over DepthBits: 16 bits with a stencil still gives the packed 24+8 format. GL_NONE
// marks a depth the constructor refuses.
GLenum DepthFormat(const TOffscreenFormat& format) {
  if (format.Stencil) return GL_DEPTH24_STENCIL8;
  switch (format.DepthBits) {
    case 16: return GL_DEPTH_COMPONENT16;
    case 24: return GL_DEPTH_COMPONENT24;
    case 32: return GL_DEPTH_COMPONENT32;
    default: return GL_NONE;
  }
}

}  // namespace

TOffscreenTarget::TOffscreenTarget(const TFramebufferApi& api, QSize size, const TOffscreenFormat& format)
    : api_(api), size_(size), depth_format_(DepthFormat(format)) {
  char text[160];
  const GLint largest = Integer(GL_MAX_RENDERBUFFER_SIZE);
  if (size.width() < 1 || size.height() < 1 || size.width() > largest || size.height() > largest) {
    std::snprintf(text, sizeof text, "a framebuffer of %dx%d pixels is outside what the driver offers (1 to %d)",
                  size.width(), size.height(), static_cast<int>(largest));
    problem_ = text;
    return;
  }
  if (depth_format_ == GL_NONE) {
    std::snprintf(text, sizeof text, "a depth buffer of %d bits is none of 16, 24 or 32", format.DepthBits);
    problem_ = text;
    return;
  }
  if (depth_format_ == GL_DEPTH24_STENCIL8 && !api_.PackedDepthStencil) {
    problem_ = "the GL implementation has no depth-and-stencil renderbuffers (EXT_packed_depth_stencil)";
    return;
  }
  // Capped rather than refused: 8 samples under a driver limit of 4 become 4.
  const int samples = format.Samples > 1 && api_.RenderbufferStorageMultisample
                          ? std::min(format.Samples, static_cast<int>(Integer(GL_MAX_SAMPLES)))
                          : 0;
  ClearErrors();
  problem_ = Make(drawn_, samples > 1 ? samples : 0, true);
  if (problem_.empty() && samples > 1) {
    // What the driver gave may be more than asked for; none means it sampled nothing.
    api_.BindRenderbuffer(GL_RENDERBUFFER, drawn_.colour);
    GLint given = 0;
    api_.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    samples_ = given > 1 ? given : 0;
    // No depth here, because BindForReading() copies colour alone.
    if (samples_ > 0) problem_ = Make(resolved_, 0, false);
  }
  // Make() leaves its objects in place when it fails, so whatever either call made is deleted
  // here.
  if (!problem_.empty()) {
    Drop(resolved_);
    Drop(drawn_);
  }
}

TOffscreenTarget::~TOffscreenTarget() {
  Drop(resolved_);
  Drop(drawn_);
}

// Leaves its framebuffer bound. Colour and depth get their storage through the same lambda because
// attachments with different sample counts make a framebuffer incomplete.
std::string TOffscreenTarget::Make(TBuffers& into, int samples, bool with_depth) {
  const auto storage = [&](GLenum internal_format) {
    if (samples > 0) {
      api_.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal_format, size_.width(), size_.height());
    } else {
      api_.RenderbufferStorage(GL_RENDERBUFFER, internal_format, size_.width(), size_.height());
    }
  };
  api_.GenFramebuffers(1, &into.framebuffer);
  api_.BindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
  api_.GenRenderbuffers(1, &into.colour);
  api_.BindRenderbuffer(GL_RENDERBUFFER, into.colour);
  storage(GL_RGBA8);
  api_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, into.colour);
  if (with_depth) {
    api_.GenRenderbuffers(1, &into.depth);
    api_.BindRenderbuffer(GL_RENDERBUFFER, into.depth);
    storage(depth_format_);
    // Both attachment points rather than GL_DEPTH_STENCIL_ATTACHMENT, which
    // the EXT entry points do not know.
    api_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, into.depth);
    if (depth_format_ == GL_DEPTH24_STENCIL8)
      api_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, into.depth);
  }
  char text[160];
  // One check serves all the calls above, since GL keeps an error until it is read.
  if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
    std::snprintf(text, sizeof text, "a framebuffer of %dx%d pixels could not be made (GL error 0x%04x%s)",
                  size_.width(), size_.height(), static_cast<unsigned>(error),
                  error == GL_OUT_OF_MEMORY ? ", out of memory" : "");
    return text;
  }
  if (const GLenum status = api_.CheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
    std::snprintf(text, sizeof text, "the driver refuses a framebuffer of %dx%d pixels (status 0x%04x)", size_.width(),
                  size_.height(), static_cast<unsigned>(status));
    return text;
  }
  return {};
}

void TOffscreenTarget::Drop(TBuffers& buffers) const {
  // Deleting a bound framebuffer binds the surface's own buffer (0) in its place.
  if (buffers.framebuffer) api_.DeleteFramebuffers(1, &buffers.framebuffer);
  if (buffers.depth) api_.DeleteRenderbuffers(1, &buffers.depth);
  if (buffers.colour) api_.DeleteRenderbuffers(1, &buffers.colour);
  // Zeroed names make a second Drop() harmless, as when the destructor runs after a failed
  // construction.
  buffers = {};
}

void TOffscreenTarget::Bind() const { api_.BindFramebuffer(GL_FRAMEBUFFER, drawn_.framebuffer); }

void TOffscreenTarget::BindForReading(QSize area) const {
  if (samples_ == 0) {
    Bind();
    return;
  }
  api_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawn_.framebuffer);
  api_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer);
  // Source and destination are the same rectangle, since resolving samples allows no scaling.
  api_.BlitFramebuffer(0, 0, area.width(), area.height(), 0, 0, area.width(), area.height(), GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
  // This sets both the read and the draw binding, so later drawing would land in resolved_ until
  // Bind() is called again.
  api_.BindFramebuffer(GL_FRAMEBUFFER, resolved_.framebuffer);
}
