// A framebuffer object to draw a picture into, with no window: colour (RGBA8)
// and depth (16, 24 or 32 bits, or 24 with 8 of stencil) renderbuffers,
// optionally multisampled and then resolved into a single-sampled copy for
// reading.
//
// Made and dropped with the same GL context current. Making it and binding it
// change the framebuffer and renderbuffer bindings; a caller that must keep
// its own holds a TSavedFramebufferState (TiledRender.h) around it.
#pragma once

#include <GL/gl.h>

#include <QSize>
#include <string>

#include "components/figure/FramebufferApi.h"

struct TOffscreenFormat {
  // A stencil buffer beside the depth buffer (of 24 bits then).
  bool Stencil = false;
  // Samples per pixel; 0 or 1 for none. Lowered to what the context offers.
  int Samples = 0;
  // Bits of depth: 16, 24 or 32; the surface's, for a picture whose pixels
  // are those of the frame on screen (the view asks for 32).
  int DepthBits = 24;
};

class TOffscreenTarget {
 public:
  // A target of `size` pixels for the current context; false, with why in
  // Problem(), when the size is beyond the driver's or its memory, or the
  // driver refuses the combination.
  TOffscreenTarget(const TFramebufferApi& api, QSize size, const TOffscreenFormat& format = {});
  ~TOffscreenTarget();
  TOffscreenTarget(const TOffscreenTarget&) = delete;
  TOffscreenTarget& operator=(const TOffscreenTarget&) = delete;

  explicit operator bool() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }
  QSize Size() const { return size_; }
  // The samples per pixel the colour buffer has (0: single-sampled).
  int Samples() const { return samples_; }

  // Binds it for drawing and reading (GL_FRAMEBUFFER).
  void Bind() const;
  // Binds what holds the picture for glReadPixels, the single-sampled copy
  // after resolving `area` (from the lower left) into it when multisampled.
  void BindForReading(QSize area) const;

 private:
  // One framebuffer with its colour and depth renderbuffers, at `samples`.
  struct TBuffers {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
  };
  std::string Make(TBuffers& into, int samples, bool with_depth);
  void Drop(TBuffers& buffers) const;

  TFramebufferApi api_;
  QSize size_;
  GLenum depth_format_;
  int samples_ = 0;
  TBuffers drawn_;
  // Only when multisampled: where the samples are resolved to, colour only.
  TBuffers resolved_;
  std::string problem_;
};
