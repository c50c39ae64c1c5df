// Real frames: pixels grabbed from the screen and GL state read back while
// OnPaint runs.
#include <GL/gl.h>

#include <array>
#include <cmath>

#include "components/view/OGLMatrix.h"
#include "tests/view/ViewFixture.h"

namespace {

// Pixel counts below rest on this size: a frame of one colour has 200 * 150 = 30000 pixels, the
// centre is (100, 75), and the aspect ratio in the expected projection is 4/3.
constexpr int kW = 200;
constexpr int kH = 150;

struct Scene {
  // Draws a big yellow triangle around the centre, in front of the camera.
  void Triangle(TObject*) {
    // All three corners share one colour, so interpolation leaves the inside pure yellow and the
    // tests can compare pixels exactly.
    glColor3f(1.0f, 1.0f, 0.0f);
    // The corners run counterclockwise as the camera sees them, which GL counts as front-facing by
    // default.
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.8f, -0.6f, 0.0f);
    glVertex3f(0.8f, -0.6f, 0.0f);
    glVertex3f(0.0f, 0.7f, 0.0f);
    glEnd();
  }
};

// Matches exactly, with no tolerance. The comparison covers alpha too: qRgb gives 255 there, so
// the image's pixels must be opaque to count.
int Count(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
  }
  return n;
}

// Whether a pixel within one row/column of (x, y) across the line has `colour`.
bool Near(const QImage& image, int x, int y, bool horizontal_line, QRgb colour) {
  // One pixel of slack across the line absorbs rasterization rounding. There is none along the
  // line, so the gaps between dashes stay visible. The caller keeps (x, y) at least one pixel away
  // from the image's edge.
  for (int d = -1; d <= 1; ++d) {
    const int px = horizontal_line ? x : x + d;
    const int py = horizontal_line ? y + d : y;
    if (image.pixel(px, py) == colour) return true;
  }
  return false;
}

class ViewFrames : public ViewTest {
 protected:
  // Moves the camera before assigning it, then waits until the window asks for no more frames, so
  // that frames counted in a test come from that test's own requests.
  void SetUp() override {
    view = NewView(kW, kH);
    camera.Position()->PutY(0.0f);
    // At distance 5 with a 45 degree view, half the height shows 5 * tan(22.5°) = 2.07 units on 75
    // pixels, about 36 pixels a unit. The pixel ranges in the tests come from this.
    camera.Position()->PutZ(5.0f);
    view->SetBackgroundColor(clTeal);
    view->SetCamera(&camera);
    ShowAndSettle(*view);
  }
  // Destroyed before the base fixture's host and so before the view that still uses it: the
  // teardown of each test relies on the view dropping a camera that goes first.
  TOGLCamera camera{nullptr};
  TCountingView* view = nullptr;
  Scene scene;
};

const QRgb kTeal = qRgb(0, 128, 128);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 128, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kYellow = qRgb(255, 255, 0);

TEST_F(ViewFrames, ClearsToTheBackgroundColour) {
  struct Case {
    TColor colour;
    QRgb expected;
  };
  // The low byte is red: 0x12345678 gives red 0x78, green 0x56, blue 0x34, and the top byte is
  // ignored. clBtnFace is read the same way, as bytes, and not looked up as a system colour.
  for (const Case c : {Case{clTeal, kTeal}, Case{static_cast<TColor>(0x12345678), qRgb(0x78, 0x56, 0x34)},
                       Case{clBtnFace, qRgb(15, 0, 0)}}) {
    view->SetBackgroundColor(c.colour);
    const QImage image = Frame(*view);
    EXPECT_EQ(Count(image, c.expected), kW * kH) << std::hex << c.colour;
  }
}

// One paint with the camera, then still one after it is taken away, shows that the second frame
// skipped OnPaint.
TEST_F(ViewFrames, WithoutCameraOnlyTheBackgroundAndNoOnPaint) {
  int paints = 0;
  struct Counter {
    int* n;
    void Paint(TObject*) { ++*n; }
  } counter{&paints};
  view->SetOnPaint(TNotifyEvent::Bind<&Counter::Paint>(&counter));
  // The axes give the first frame something besides the background, so the all-teal second frame
  // shows that they too need a camera.
  view->Coordinates()->SetVisible(true);
  const QImage with_camera = Frame(*view);
  // Holds because setting the handler, showing the axes and the request inside Frame merge into a
  // single frame.
  EXPECT_EQ(paints, 1);
  EXPECT_LT(Count(with_camera, kTeal), kW * kH);

  view->SetCamera(nullptr);
  const QImage without = Frame(*view);
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(Count(without, kTeal), kW * kH);
}

TEST_F(ViewFrames, AxisCrossSolidPositiveHalvesStippledNegativeHalves) {
  // With the camera on the Z axis, X and Y cross at the image's centre and Z shrinks to a point
  // there.
  camera.Position()->PutX(0.0f);
  view->Coordinates()->SetVisible(true);
  QImage image = Frame(*view);
  const int cx = kW / 2;
  const int cy = kH / 2;
  // Length 1 at distance 5 with a 45 degree view: about 36 pixels on this view.
  const int reach = 30;
  int pos_x = 0, neg_x = 0, pos_y = 0, neg_y = 0;
  // Starts at 3 to keep clear of the crossing, where the colours of the axes overlap, and ends
  // short of the 36 pixel tip. That leaves 27 samples for each half axis.
  for (int d = 3; d < reach; ++d) {
    pos_x += Near(image, cx + d, cy, true, kRed);
    neg_x += Near(image, cx - d, cy, true, kRed);
    // Image rows count downwards, so positive Y lies at smaller row numbers.
    pos_y += Near(image, cx, cy - d, false, kGreen);
    neg_y += Near(image, cx, cy + d, false, kGreen);
  }
  const int n = reach - 3;
  EXPECT_EQ(pos_x, n) << "solid +X in red";
  EXPECT_EQ(pos_y, n) << "solid +Y in green";
  // Dashes of 10 pixels on, 10 off.
  EXPECT_GT(neg_x, n / 4);
  // 27 samples span one full period of 20, with 10 lit, plus 7 more, so 10 to 17 are lit wherever
  // the pattern starts. The bounds, 7 to 19, rule out both a solid and a missing line.
  EXPECT_LT(neg_x, 3 * n / 4);
  EXPECT_GT(neg_y, n / 4);
  EXPECT_LT(neg_y, 3 * n / 4);

  // Z points at the eye; seen from the side it shows in blue.
  camera.Position()->PutX(1.5f);
  camera.Position()->PutY(1.5f);
  image = Frame(*view);
  // Only asks that each colour is there: seen at a slant, the lines have no simple pixel count.
  EXPECT_GT(Count(image, kBlue), 5);
  EXPECT_GT(Count(image, kRed), 5);
  EXPECT_GT(Count(image, kGreen), 5);

  view->Coordinates()->SetVisible(false);
  image = Frame(*view);
  EXPECT_EQ(Count(image, kTeal), kW * kH);
}

TEST_F(ViewFrames, PolygonModeFillLineAndPoint) {
  view->SetOnPaint(TNotifyEvent::Bind<&Scene::Triangle>(&scene));
  struct Case {
    TPolygonMode mode;
    bool centre_filled;
    // The three ranges don't overlap, so a frame drawn in the wrong mode fails on its count alone.
    // Their width leaves room for differences in rasterization.
    int min_pixels, max_pixels;
  };
  // The triangle covers about 1360 pixels, its outline about 170, its corners 3.
  for (const Case c : {Case{pmFill, true, 1100, 1700}, Case{pmLine, false, 120, 260}, Case{pmPoint, false, 1, 12}}) {
    view->SetPolygonMode(c.mode);
    const QImage image = Frame(*view);
    const int yellow = Count(image, kYellow);
    // The origin projects to the image's centre, well inside the triangle and off its outline, so
    // it is yellow in fill mode only.
    EXPECT_EQ(image.pixel(kW / 2, kH / 2) == kYellow, c.centre_filled) << int(c.mode);
    EXPECT_GE(yellow, c.min_pixels) << int(c.mode);
    EXPECT_LE(yellow, c.max_pixels) << int(c.mode);
  }
}

TEST_F(ViewFrames, ViewportFollowsTheClientSize) {
  view->SetOnPaint(TNotifyEvent::Bind<&Scene::Triangle>(&scene));
  view->SetBounds(0, 0, 120, 90);
  const QImage image = Frame(*view);
  ASSERT_EQ(image.size(), QSize(120, 90));
  EXPECT_EQ(image.pixel(60, 45), kYellow) << "the centre of the smaller view";
}

// Run again at a screen scale of 2 (view_tests_scale2*): the viewport and the
// picture are in device pixels and still hold the whole view.
TEST_F(ViewFrames, ViewportCoversTheViewInDevicePixels) {
  // Reads the viewport and then draws, so the numbers and the picture come from the same frame.
  struct Probe {
    Scene scene;
    std::array<GLint, 4> viewport{};
    void Paint(TObject* sender) {
      glGetIntegerv(GL_VIEWPORT, viewport.data());
      scene.Triangle(sender);
    }
  } probe;
  view->SetOnPaint(TNotifyEvent::Bind<&Probe::Paint>(&probe));
  const qreal ratio = view->OwnSurface()->devicePixelRatio();
  // Shrinks the view and grows it back, so a viewport that follows in one direction only is
  // caught.
  for (const QSize client : {QSize(kW, kH), QSize(120, 90), QSize(kW, kH)}) {
    SCOPED_TRACE(client.width());
    view->SetBounds(0, 0, client.width(), client.height());
    const QImage image = Frame(*view);
    // At a ratio of 2 a client of 120 by 90 becomes 240 by 180 device pixels.
    const QSize device(static_cast<int>(std::lround(client.width() * ratio)),
                       static_cast<int>(std::lround(client.height() * ratio)));
    EXPECT_EQ(probe.viewport, (std::array<GLint, 4>{0, 0, device.width(), device.height()}));
    ASSERT_EQ(image.size(), device);
    // Catches a viewport left in logical pixels: 200 by 150 inside a 400 by 300 surface would put
    // its own corner, not the triangle, at the picture's centre.
    EXPECT_EQ(image.pixel(device.width() / 2, device.height() / 2), kYellow) << "the triangle in the middle";
    EXPECT_EQ(image.pixel(2, 2), kTeal);
    EXPECT_EQ(image.pixel(device.width() - 3, device.height() - 3), kTeal);
  }
}

// --- GL state inside OnPaint

// The library's own matrices: the probe checks them against GL's too.
using Mat4 = TMatrix4;
using oglmatrix::Perspective;
using oglmatrix::Rotation;
Mat4 Mul(const Mat4& a, const Mat4& b) { return oglmatrix::Multiply(a, b); }

// Copies the GL state from inside OnPaint, where the view's context is current, and leaves the
// checks to the test once the frame is done.
struct StateProbe {
  // Read while OnPaint runs.
  GLint matrix_mode = 0;
  std::array<GLfloat, 16> modelview{}, projection{};
  GLboolean depth = 0, lighting = 0, cull = 0, point_smooth = 0, line_smooth = 0, polygon_smooth = 0, dither = 0,
            stipple = 0, fog = 0;
  std::array<GLboolean, 8> lights{};
  std::array<GLfloat, 4> ambient_f{}, diffuse_f{}, specular_f{}, emission_f{}, ambient_b{}, colour{}, model_ambient{},
      fog_colour{};
  // Shininess starts at -1 because the expected value is 0: a probe that did not run cannot pass
  // that check. Line width starts at 0 for the same reason, as 1 is expected.
  GLfloat shininess = -1, line_width = 0, fog_density = 0, fog_start = 0, fog_end = 0;
  GLint cull_mode = 0, shade = 0, perspective_hint = 0, fog_hint = 0, fog_mode = 0;
  std::array<GLint, 2> polygon_mode{};
  std::array<GLint, 4> viewport{};

  void Read(TObject*) {
    glGetIntegerv(GL_MATRIX_MODE, &matrix_mode);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    depth = glIsEnabled(GL_DEPTH_TEST);
    lighting = glIsEnabled(GL_LIGHTING);
    for (int i = 0; i < 8; ++i) lights[i] = glIsEnabled(GL_LIGHT0 + i);
    // glGetMaterialfv takes one face at a time, so both faces are read separately to see that the
    // ambient colour is the same on each.
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient_f.data());
    glGetMaterialfv(GL_BACK, GL_AMBIENT, ambient_b.data());
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse_f.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular_f.data());
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission_f.data());
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model_ambient.data());
    cull = glIsEnabled(GL_CULL_FACE);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull_mode);
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &perspective_hint);
    // Fills two values, the front mode and the back mode.
    glGetIntegerv(GL_POLYGON_MODE, polygon_mode.data());
    point_smooth = glIsEnabled(GL_POINT_SMOOTH);
    line_smooth = glIsEnabled(GL_LINE_SMOOTH);
    polygon_smooth = glIsEnabled(GL_POLYGON_SMOOTH);
    dither = glIsEnabled(GL_DITHER);
    stipple = glIsEnabled(GL_LINE_STIPPLE);
    glGetFloatv(GL_LINE_WIDTH, &line_width);
    fog = glIsEnabled(GL_FOG);
    glGetIntegerv(GL_FOG_MODE, &fog_mode);
    glGetFloatv(GL_FOG_DENSITY, &fog_density);
    glGetFloatv(GL_FOG_START, &fog_start);
    glGetFloatv(GL_FOG_END, &fog_end);
    glGetFloatv(GL_FOG_COLOR, fog_colour.data());
    glGetIntegerv(GL_FOG_HINT, &fog_hint);
    glGetIntegerv(GL_VIEWPORT, viewport.data());
  }
};

// Elements are in GL's column-major order, so the translation sits at 12, 13 and 14. The tolerance
// covers rounding in GL's floats.
void ExpectMatrix(const std::array<GLfloat, 16>& actual, const Mat4& expected, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << " element " << i;
}

void Expect4(const std::array<GLfloat, 4>& actual, std::array<float, 4> expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " " << i;
}

struct Settings {
  const char* name;
  bool lighting, antialiasing, dithering, fog;
  TCullFace cull;
  TQuality perspective;
  TPolygonMode polygon;
  TShadeModel shade;
};

// Joins the view and camera of ViewFrames with a row of settings; each row runs on a fresh
// fixture.
class ViewState : public ViewFrames, public testing::WithParamInterface<Settings> {};

TEST_P(ViewState, OnPaintSeesTheFrameState) {
  const Settings s = GetParam();
  // Position and angles differ on each axis, so a swapped axis or a wrong sign changes the
  // matrices.
  camera.Position()->PutX(0.5f);
  camera.Position()->PutY(-0.25f);
  camera.Position()->PutZ(4.0f);
  camera.Rotation()->PutX(20.0f);
  camera.Rotation()->PutY(30.0f);
  camera.Rotation()->PutZ(10.0f);
  camera.SetViewAngle(60.0f);
  camera.SetViewNear(0.5f);
  camera.SetViewFar(50.0f);
  // Axes are drawn with their own colours and stipple. With them on, the checks for a white
  // current colour, no stipple and line width 1 also show that none of this reaches the paint
  // code.
  view->Coordinates()->SetVisible(true);
  view->SetLighting(s.lighting);
  view->SetAntialiasing(s.antialiasing);
  view->SetDithering(s.dithering);
  view->SetCullFace(s.cull);
  view->SetPerspectiveCorrection(s.perspective);
  view->SetPolygonMode(s.polygon);
  view->SetShadeModel(s.shade);
  view->ColorAmbient()->SetColor(0x336699);
  view->Fog()->SetEnabled(s.fog);
  view->Fog()->SetMode(fmLinear);
  view->Fog()->SetDensity(0.25f);
  view->Fog()->SetStartDepth(2.0f);
  view->Fog()->SetEndDepth(9.0f);
  view->Fog()->Color()->SetColor(0x0080FF);
  view->Fog()->SetQuality(quNicest);
  StateProbe probe;
  view->SetOnPaint(TNotifyEvent::Bind<&StateProbe::Read>(&probe));
  // The picture is not needed; the call is there to make OnPaint run and to wait for it.
  Frame(*view);

  EXPECT_EQ(probe.matrix_mode, GL_MODELVIEW);
  // The model-view matrix holds just the camera's position negated, (0.5, -0.25, 4) giving (-0.5,
  // 0.25, -4).
  Mat4 translate{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5, 0.25, -4.0, 1};
  ExpectMatrix(probe.modelview, translate, "model-view");
  // The camera's turns belong to the projection matrix, after the perspective, in the order Z by
  // 10, X by 20, Y by 30. Another order gives a different matrix.
  const Mat4 projection = Mul(Mul(Mul(Perspective(60, double(kW) / kH, 0.5, 50), Rotation(10, 0, 0, 1)),
                                  Rotation(20, 1, 0, 0)),
                              Rotation(30, 0, 1, 0));
  ExpectMatrix(probe.projection, projection, "projection");
  EXPECT_EQ(probe.viewport, (std::array<GLint, 4>{0, 0, kW, kH}));

  EXPECT_TRUE(probe.depth);
  EXPECT_EQ(probe.lighting, s.lighting);
  // The eight lights are on even when the lighting switch is off.
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(probe.lights[i]) << "light " << i;
  Expect4(probe.ambient_f, {0.2f, 0.2f, 0.2f, 1}, "front ambient");
  Expect4(probe.ambient_b, {0.2f, 0.2f, 0.2f, 1}, "back ambient");
  Expect4(probe.diffuse_f, {0.8f, 0.8f, 0.8f, 1}, "diffuse");
  Expect4(probe.specular_f, {0, 0, 0, 1}, "specular");
  Expect4(probe.emission_f, {0, 0, 0, 1}, "emission");
  EXPECT_EQ(probe.shininess, 0.0f);
  Expect4(probe.colour, {1, 1, 1, 1}, "current colour");
  // The colour 0x336699 has red in its low byte, so red is 0x99 / 255 = 0.6, green 0.4 and blue
  // 0.2.
  Expect4(probe.model_ambient, {0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1}, "light model ambient");

  EXPECT_EQ(probe.cull, s.cull != cfNone);
  // The culled side is compared only while culling is on, since without it the mode has no effect.
  if (s.cull != cfNone) {
    EXPECT_EQ(probe.cull_mode, s.cull == cfFront ? GL_FRONT : GL_BACK);
  }
  EXPECT_EQ(probe.shade, s.shade == smFlat ? GL_FLAT : GL_SMOOTH);
  // Indexed by the setting's value, so the entries must keep the order of TQuality; the table of
  // polygon modes below depends on TPolygonMode likewise.
  const GLint hints[] = {GL_FASTEST, GL_NICEST, GL_DONT_CARE};
  EXPECT_EQ(probe.perspective_hint, hints[s.perspective]);
  const GLint modes[] = {GL_POINT, GL_LINE, GL_FILL};
  EXPECT_EQ(probe.polygon_mode, (std::array<GLint, 2>{modes[s.polygon], modes[s.polygon]}));
  EXPECT_EQ(probe.point_smooth, s.antialiasing);
  EXPECT_EQ(probe.line_smooth, s.antialiasing);
  EXPECT_EQ(probe.polygon_smooth, s.antialiasing);
  EXPECT_EQ(probe.dither, s.dithering);
  EXPECT_FALSE(probe.stipple);
  EXPECT_EQ(probe.line_width, 1.0f);

  EXPECT_EQ(probe.fog, s.fog);
  // Fog parameters are checked only for rows that switch it on. Density and depths are exact in
  // binary, so they compare without a tolerance.
  if (s.fog) {
    EXPECT_EQ(probe.fog_mode, GL_LINEAR);
    EXPECT_EQ(probe.fog_density, 0.25f);
    EXPECT_EQ(probe.fog_start, 2.0f);
    EXPECT_EQ(probe.fog_end, 9.0f);
    Expect4(probe.fog_colour, {1.0f, 128 / 255.0f, 0, 1}, "fog colour");
    EXPECT_EQ(probe.fog_hint, GL_NICEST);
  }
}

// Together the rows use each cull, quality, polygon and shade value named in the checks, and both
// states of each switch. The row's name becomes part of the test's name, so it must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Settings, ViewState,
                         testing::Values(Settings{"Defaults", false, false, true, false, cfNone, quDontCare, pmFill,
                                                  smSmooth},
                                         Settings{"Changed", true, true, false, true, cfFront, quFastest, pmLine,
                                                  smFlat},
                                         Settings{"Back", true, false, true, true, cfBack, quNicest, pmPoint,
                                                  smSmooth}),
                         [](const testing::TestParamInfo<Settings>& p) { return std::string(p.param.name); });

// Only a cast makes such a value; each setting then gets its declared default's
// GL value, never an arbitrary constant or a read past a table.
TEST_F(ViewFrames, ValuesOutsideTheEnumerationsGetTheDefaultsGLValues) {
  view->SetCullFace(static_cast<TCullFace>(7));
  view->SetPerspectiveCorrection(static_cast<TQuality>(7));
  view->SetPolygonMode(static_cast<TPolygonMode>(7));
  view->SetShadeModel(static_cast<TShadeModel>(7));
  // Fog is on so that its mode and hint are in use in the frame that is probed.
  view->Fog()->SetEnabled(true);
  view->Fog()->SetMode(static_cast<TFogMode>(7));
  view->Fog()->SetQuality(static_cast<TQuality>(200));
  StateProbe probe;
  view->SetOnPaint(TNotifyEvent::Bind<&StateProbe::Read>(&probe));
  Frame(*view);

  EXPECT_FALSE(probe.cull);
  EXPECT_EQ(probe.perspective_hint, GL_DONT_CARE);
  EXPECT_EQ(probe.polygon_mode, (std::array<GLint, 2>{GL_FILL, GL_FILL}));
  EXPECT_EQ(probe.shade, GL_SMOOTH);
  EXPECT_TRUE(probe.fog);
  EXPECT_EQ(probe.fog_mode, GL_EXP);
  EXPECT_EQ(probe.fog_hint, GL_DONT_CARE);
}

}  // namespace
