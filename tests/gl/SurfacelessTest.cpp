// Surfaces with no display at all: Qt's offscreen platform makes no GL
// context, and the surface's comes from Mesa's surfaceless EGL. Run with no
// DISPLAY or WAYLAND_DISPLAY and QT_QPA_PLATFORM=offscreen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>
#include <array>

#include "platform/gl/Surface.h"
#include "platform/gl/Surfaceless.h"

namespace {

TPixelFormatDescriptor Rgba(std::uint8_t depth, std::uint8_t alpha = 0, std::uint8_t stencil = 0) {
  TPixelFormatDescriptor d;
  d.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  d.iPixelType = PFD_TYPE_RGBA;
  d.cColorBits = 24;
  d.cDepthBits = depth;
  d.cAlphaBits = alpha;
  d.cStencilBits = stencil;
  return d;
}

// A realised surface of `width` x `height` with a context for `d`.
struct TDrawnSurface {
  TDrawnSurface(const TPixelFormatDescriptor& d, int width = 64, int height = 32) {
    surface.Drawable()->resize(width, height);
    EXPECT_TRUE(surface.SetPixelFormat(ChoosePixelFormat(d)));
    EXPECT_TRUE(surface.CreateContext());
  }
  TGLSurface surface;
};

GLint Integer(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

// The pixels of the whole drawable after clearing it to `rgb`, read back at its size.
bool ClearsWhole(const TGLSurface& surface, std::array<float, 3> rgb) {
  const QSize size = surface.Drawable()->size();
  glClearColor(rgb[0], rgb[1], rgb[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width() * size.height() * 4), 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const auto want = [](float c) { return static_cast<std::uint8_t>(c * 255.0f + 0.5f); };
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    if (pixels[i] != want(rgb[0]) || pixels[i + 1] != want(rgb[1]) || pixels[i + 2] != want(rgb[2])) return false;
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

TEST(Surfaceless, InitialisesHereWithoutAnyDisplay) {
  ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
  ASSERT_EQ(qgetenv("DISPLAY"), "");
  EXPECT_EQ(SurfacelessGLProblem(), "");
  EXPECT_TRUE(UsesSurfacelessGL());
}

TEST(Surfaceless, TheContextHasTheBuffersAskedForAndTellsThem) {
  struct Case {
    const char* what;
    TPixelFormatDescriptor asked;
    GLint depth, alpha_at_least, stencil_at_least;
  };
  // The view's own request first: 24 colour bits with a 32-bit depth buffer.
  for (const Case& c :
       {Case{"the view's", Rgba(32), 32, 0, 0}, Case{"depth 24, alpha, stencil", Rgba(24, 8, 8), 24, 8, 8},
        Case{"no depth", Rgba(0), 0, 0, 0}}) {
    SCOPED_TRACE(c.what);
    TDrawnSurface drawn(c.asked);
    drawn.surface.MakeCurrent();
    ASSERT_TRUE(drawn.surface.Context().IsCurrent());
    EXPECT_EQ(Integer(GL_RED_BITS), 8);
    EXPECT_EQ(Integer(GL_GREEN_BITS), 8);
    EXPECT_EQ(Integer(GL_BLUE_BITS), 8);
    EXPECT_EQ(Integer(GL_DEPTH_BITS), c.depth);
    EXPECT_GE(Integer(GL_ALPHA_BITS), c.alpha_at_least);
    EXPECT_GE(Integer(GL_STENCIL_BITS), c.stencil_at_least);
    // The fixed-function calls need the compatibility profile.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))).find("Compatibility"),
              std::string::npos);
    const QSurfaceFormat told = drawn.surface.Context().Get()->format();
    EXPECT_EQ(told.depthBufferSize(), c.depth);
    EXPECT_EQ(told.alphaBufferSize(), Integer(GL_ALPHA_BITS));
    EXPECT_EQ(told.stencilBufferSize(), Integer(GL_STENCIL_BITS));
    // Qt never made it, so Qt never takes it for its own current context.
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    TGLSurface::ReleaseCurrent();
    EXPECT_FALSE(drawn.surface.Context().IsCurrent());
  }
}

TEST(Surfaceless, TheBufferFollowsTheDrawablesSize) {
  TDrawnSurface drawn(Rgba(32), 64, 32);
  for (const QSize size : {QSize(64, 32), QSize(300, 200), QSize(10, 400), QSize(64, 32)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    drawn.surface.Drawable()->resize(size);
    drawn.surface.MakeCurrent();
    ASSERT_TRUE(drawn.surface.Context().IsCurrent());
    EXPECT_TRUE(ClearsWhole(drawn.surface, {1.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(ClearsWhole(drawn.surface, {0.0f, 0.0f, 1.0f}));
    drawn.surface.SwapBuffers();  // shows nothing, and keeps the context bound
    EXPECT_TRUE(drawn.surface.Context().IsCurrent());
    TGLSurface::ReleaseCurrent();
  }
}

TEST(Surfaceless, OneContextIsCurrentAtATime) {
  TDrawnSurface first(Rgba(32));
  TDrawnSurface second(Rgba(32));
  first.surface.MakeCurrent();
  EXPECT_TRUE(first.surface.Context().IsCurrent());
  second.surface.MakeCurrent();
  EXPECT_FALSE(first.surface.Context().IsCurrent());
  EXPECT_TRUE(second.surface.Context().IsCurrent());
  // Dropping the current context leaves none current, and the other still binds.
  second.surface.DestroyContext();
  EXPECT_FALSE(static_cast<bool>(second.surface.Context()));
  first.surface.MakeCurrent();
  EXPECT_TRUE(first.surface.Context().IsCurrent());
  first.surface.DestroyContext();
}

TEST(Surfaceless, ADrawableBeyondTheDriversBufferBindsNothing) {
  TDrawnSurface drawn(Rgba(32));
  // Far past any pbuffer a driver offers: the bind fails and no memory is spent on it.
  drawn.surface.Drawable()->resize(100000, 100000);
  drawn.surface.MakeCurrent();
  EXPECT_FALSE(drawn.surface.Context().IsCurrent());
  drawn.surface.Drawable()->resize(64, 32);
  drawn.surface.MakeCurrent();
  EXPECT_TRUE(drawn.surface.Context().IsCurrent());
  TGLSurface::ReleaseCurrent();
}

TEST(Surfaceless, TurnedOffASurfaceGetsNoContext) {
  UseSurfacelessGL(false);
  TGLSurface surface;
  surface.Drawable()->resize(16, 16);
  ASSERT_TRUE(surface.SetPixelFormat(ChoosePixelFormat(Rgba(32))));
  EXPECT_FALSE(surface.CreateContext());
  UseSurfacelessGL(true);
  EXPECT_TRUE(surface.CreateContext());
}
