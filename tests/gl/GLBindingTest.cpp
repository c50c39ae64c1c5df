// The GL surface's answers for requests the GL implementation can or cannot meet.
#include <gtest/gtest.h>

#include <QWindow>

#include "platform/gl/Surface.h"

namespace {

TPixelFormatDescriptor Request(std::uint8_t pixel_type) {
  TPixelFormatDescriptor d;
  d.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  d.iPixelType = pixel_type;
  d.cColorBits = pixel_type == PFD_TYPE_RGBA ? 24 : 8;
  d.cDepthBits = pixel_type == PFD_TYPE_RGBA ? 32 : 0;
  return d;
}

}  // namespace

TEST(GLBinding, AContextIsMadeOnlyForWhatWasAskedFor) {
  struct Case {
    const char* name;
    std::uint8_t pixel_type;
    bool context;
  };
  // A colour-index request must not come back as an RGBA context that looks like success.
  for (const Case& c : {Case{"rgba", PFD_TYPE_RGBA, true}, Case{"colour index", PFD_TYPE_COLORINDEX, false}}) {
    SCOPED_TRACE(c.name);
    TGLSurface surface;
    surface.Drawable()->resize(16, 16);
    ASSERT_TRUE(surface.SetPixelFormat(ChoosePixelFormat(Request(c.pixel_type))));
    EXPECT_FALSE(surface.SetPixelFormat(ChoosePixelFormat(Request(PFD_TYPE_RGBA))))
        << "a surface gets its pixel format once";
    EXPECT_EQ(surface.PixelFormat().PixelType, c.pixel_type) << "the pixel type it was realised with";
    EXPECT_EQ(surface.CreateContext(), c.context);
    EXPECT_EQ(static_cast<bool>(surface.Context()), c.context);
  }
}
