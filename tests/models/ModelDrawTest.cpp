// Drawing models by their pixels, in a surfaceless EGL context with no
// display: with vertex buffers and with OpenGL 1.1 vertex arrays, coloured by
// the file or by the component, placed, and lit by the lighting set before.
// Run with no DISPLAY or WAYLAND_DISPLAY and QT_QPA_PLATFORM=offscreen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "components/OGLModel.h"
#include "components/model/OGLModelPrivate.h"
#include "platform/gl/Surface.h"
#include "tests/models/ModelFiles.h"

namespace {

constexpr int kSize = 64;

using TRgb = std::array<int, 3>;

// A 64 x 64 surface of Mesa's surfaceless EGL, current while it lives.
struct TDrawnSurface {
  TDrawnSurface() {
    TPixelFormatDescriptor d;
    d.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    d.iPixelType = PFD_TYPE_RGBA;
    d.cColorBits = 24;
    d.cDepthBits = 24;
    surface.Drawable()->resize(kSize, kSize);
    EXPECT_TRUE(surface.SetPixelFormat(ChoosePixelFormat(d)));
    EXPECT_TRUE(surface.CreateContext());
    surface.MakeCurrent();
  }
  ~TDrawnSurface() { TGLSurface::ReleaseCurrent(); }
  TGLSurface surface;
};

// The square [-0.5, 0.5]^2 at z = 0, facing +z, red at every vertex.
std::string RedSquarePly() {
  return "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
         "property uchar red\nproperty uchar green\nproperty uchar blue\nelement face 1\n"
         "property list uchar int vertex_indices\nend_header\n"
         "-0.5 -0.5 0 255 0 0\n0.5 -0.5 0 255 0 0\n0.5 0.5 0 255 0 0\n-0.5 0.5 0 255 0 0\n4 0 1 2 3\n";
}

// The same square without colours.
std::string PlainSquareObj() { return "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\nf 1 2 3 4\n"; }

// Clears to black with the identity camera (the cube [-1, 1]^3 fills the
// surface) and draws `model`.
void DrawFrame(TOGLModel& model) {
  glViewport(0, 0, kSize, kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  model.Draw();
  glFinish();
}

TRgb PixelAt(int x, int y) {
  std::array<std::uint8_t, 4> p{};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
  return {p[0], p[1], p[2]};
}

GLint Integer(GLenum name) {
  GLint value = -1;
  glGetIntegerv(name, &value);
  return value;
}

struct TPathCase {
  const char* what;
  TModelDrawPath path;
  bool buffers;
};
const TPathCase kPaths[] = {{"vertex buffers", TModelDrawPath::Automatic, true},
                            {"vertex arrays", TModelDrawPath::VertexArrays, false}};

TOGLModel& Loaded(TOGLModel& model, const TScratchFolder& folder, const std::string& name, const std::string& bytes,
                  TModelDrawPath path) {
  model.SetFileName(folder.Write(name, bytes));
  EXPECT_TRUE(model.IsLoaded()) << model.ErrorString();
  TOGLModelPrivate::Of(model).draw_path_ = path;
  return model;
}

// A model drawn on a surface of its own, by each drawing path.
class ModelDrawOn : public testing::TestWithParam<TPathCase> {
 protected:
  void Load(const std::string& name, const std::string& bytes) { Loaded(model, folder, name, bytes, GetParam().path); }

  TDrawnSurface drawn;
  TScratchFolder folder;
  TOGLModel model{nullptr};
};

TEST_P(ModelDrawOn, TheFilesColoursWhereTheModelIsAndNothingElse) {
  Load("square.ply", RedSquarePly());
  DrawFrame(model);
  ASSERT_TRUE(TOGLModelPrivate::Of(model).drawing_);
  EXPECT_EQ(TOGLModelPrivate::Of(model).drawing_->UsesBuffers(), GetParam().buffers);
  EXPECT_EQ(PixelAt(32, 32), (TRgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(2, 2), (TRgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(60, 60), (TRgb{0, 0, 0}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Moved right by 0.75: the square spans x in [0.25, 1.25], the pixels 40 and up.
  model.Position()->PutX(0.75f);
  DrawFrame(model);
  EXPECT_EQ(PixelAt(20, 32), (TRgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(50, 32), (TRgb{255, 0, 0}));
  // Hidden: nothing.
  model.SetVisible(false);
  DrawFrame(model);
  EXPECT_EQ(PixelAt(50, 32), (TRgb{0, 0, 0}));
  model.ReleaseGL();
}

TEST_P(ModelDrawOn, AFileWithoutColoursTakesTheModelsColour) {
  Load("square.obj", PlainSquareObj());
  model.SetColor(clBlue);
  DrawFrame(model);
  EXPECT_EQ(PixelAt(32, 32), (TRgb{0, 0, 255}));
  model.ReleaseGL();
}

// Lit by light 0 from +z: facing it, full red; turned away about Y, only the
// global ambient (0.2) of the colour.
TEST_P(ModelDrawOn, TheLightingSetBeforeLightsTheModelsColours) {
  Load("square.ply", RedSquarePly());
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  DrawFrame(model);
  EXPECT_GE(PixelAt(32, 32)[0], 250);
  model.Rotation()->PutY(180.0f);
  DrawFrame(model);
  const TRgb away = PixelAt(32, 32);
  EXPECT_NEAR(away[0], 51, 3);
  EXPECT_EQ(away[1], 0);
  glDisable(GL_LIGHTING);
  model.ReleaseGL();
}

// What the frame set before the model is what it finds after it.
TEST_P(ModelDrawOn, LeavesTheStateAsItFoundIt) {
  Load("square.ply", RedSquarePly());
  DrawFrame(model);
  glMatrixMode(GL_PROJECTION);  // where the view's frame leaves it
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  model.Draw();
  EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_PROJECTION);
  EXPECT_EQ(glIsEnabled(GL_COLOR_MATERIAL), GL_FALSE);
  EXPECT_EQ(glIsEnabled(GL_NORMALIZE), GL_FALSE);
  EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
  EXPECT_EQ(glIsEnabled(GL_COLOR_ARRAY), GL_FALSE);
  EXPECT_EQ(Integer(0x8894 /* GL_ARRAY_BUFFER_BINDING */), 0);
  GLfloat colour[4];
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[1], 0.5f);
  glMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  model.ReleaseGL();
}

INSTANTIATE_TEST_SUITE_P(Paths, ModelDrawOn, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<TPathCase>& param_info) {
                           std::string name = param_info.param.what;
                           std::erase(name, ' ');
                           return name;
                         });

// A model that outlives its context's currency frees nothing it cannot.
TEST(ModelDraw, AModelDestroyedWithoutAContextCurrentIsHarmless) {
  TScratchFolder folder;
  auto model = std::make_unique<TOGLModel>(nullptr);
  {
    TDrawnSurface drawn;
    Loaded(*model, folder, "square.ply", RedSquarePly(), TModelDrawPath::Automatic);
    DrawFrame(*model);
  }
  model.reset();
}

}  // namespace
