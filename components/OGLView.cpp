/*
 * Draws OpenGL frames in a control's own window from its settings, its camera and the paint event.
 * Setters only store values and ask for a repaint; PaintView later calls RenderFrame, which binds
 * the context, clears, loads the camera, turns the settings into GL state, draws the axis cross,
 * runs the paint event, swaps and unbinds. WMCreate makes the device and rendering contexts with
 * the window and WMDestroy drops them, so drawing is possible only between the two. The owned
 * colour, axis and fog objects and the referenced camera share one hook, through which their
 * changes reach the same repaint request.
 */
#include "components/OGLView.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <QWidget>
#include <QWindow>
#include <cmath>

#include "components/OGLViewPalette.h"
#include "platform/model/Exception.h"

// The defaults given here for the view's own settings equal the initial values of the fields, such
// as true for Dithering and cfNone for CullFace; change both together.
DEFINE_CLASS_INFO(TOGLView, TCustomControl,
                  TProperties{
                      published::Object<&TOGLView::ColorAmbient, &TOGLView::SetColorAmbient>("ColorAmbient"),
                      published::Bool<&TOGLView::Antialiasing, &TOGLView::SetAntialiasing>("Antialiasing").Default(false),
                      published::Color<&TOGLView::BackgroundColor, &TOGLView::SetBackgroundColor>("BackgroundColor"),
                      published::Object<&TOGLView::Coordinates, &TOGLView::SetCoordinates>("Coordinates"),
                      published::Component<&TOGLView::Camera, &TOGLView::SetCamera>("Camera"),
                      published::Enum<&TOGLView::CullFace, &TOGLView::SetCullFace>("CullFace").Default(cfNone),
                      published::Bool<&TOGLView::Dithering, &TOGLView::SetDithering>("Dithering").Default(true),
                      published::Object<&TOGLView::Fog, &TOGLView::SetFog>("Fog"),
                      published::Bool<&TOGLView::Lighting, &TOGLView::SetLighting>("Lighting"),
                      published::Enum<&TOGLView::PerspectiveCorrection, &TOGLView::SetPerspectiveCorrection>(
                          "PerspectiveCorrection")
                          .Default(quDontCare),
                      published::Enum<&TOGLView::PolygonMode, &TOGLView::SetPolygonMode>("PolygonMode").Default(pmFill),
                      published::Enum<&TOGLView::ShadeModel, &TOGLView::SetShadeModel>("ShadeModel").Default(smSmooth),
                      published::Event<&TOGLView::OnPaint, &TOGLView::SetOnPaint>("OnPaint"),
                      // The control properties the view shows again, unchanged.
                      published::Enum<&TControl::Align, &TControl::SetAlign>("Align").Default(alNone),
                      published::Color<&TControl::Color, &TControl::SetColor>("Color").Default(clWindow),
                      published::Bool<&TControl::TabStop, &TControl::SetTabStop>("TabStop").Default(false),
                      published::Integer<&TControl::TabOrder, &TControl::SetTabOrder>("TabOrder").Default(-1),
                      published::Bool<&TControl::Visible, &TControl::SetVisible>("Visible").Default(true),
                      published::Event<&TControl::OnClick, &TControl::SetOnClick>("OnClick"),
                      published::Event<&TControl::OnEnter, &TControl::SetOnEnter>("OnEnter"),
                      published::Event<&TControl::OnExit, &TControl::SetOnExit>("OnExit"),
                      published::Event<&TControl::OnMouseDown, &TControl::SetOnMouseDown>("OnMouseDown"),
                      published::Event<&TControl::OnMouseMove, &TControl::SetOnMouseMove>("OnMouseMove"),
                      published::Event<&TControl::OnMouseUp, &TControl::SetOnMouseUp>("OnMouseUp"),
                  })

namespace {

// Red sits in the lowest byte, so the shifts 0, 8 and 16 give red, green and blue: 0x0000FF is
// pure red.
std::array<float, 3> Rgb(TColor c) { return {GLColorChannel(c, 0), GLColorChannel(c, 8), GLColorChannel(c, 16)}; }

GLenum QualityHint(TQuality q) {
  switch (q) {
    case quFastest: return GL_FASTEST;
    case quNicest: return GL_NICEST;
    case quDontCare: break;
  }
  return GL_DONT_CARE;
}

// Sets the capability both ways because GL state lasts in the context from frame to frame: a
// setting switched off has to be disabled explicitly.
void EnableIf(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

// The colour-index request for a device that needs a palette: pixel format 1
// as the device describes it, with the flags of a double-buffered GL window.
TPixelFormatDescriptor ColorIndexDescriptor(TPixelFormatDescriptor pfd) {
  // Assigned, not combined: flags from the device's description are dropped, while its other
  // fields are kept in the copy.
  pfd.dwFlags = PFD_NEED_PALETTE | PFD_SUPPORT_OPENGL | PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_COLORINDEX;
  return pfd;
}

}  // namespace

TOGLView::TOGLView(TComponent* owner)
    : TCustomControl(owner), palette_notifier_([this](bool foreground) { SystemPaletteChanged(foreground); }) {
  SetBounds(Left(), Top(), 400, 250);
  color_ambient_ = std::make_unique<TOGLColor>();
  // Set before the hook is attached, so this change cannot ask for a window while the view is
  // still being built. 0x33 is 51 of 255, which gives 0.2 per channel, GL's own default ambient
  // light.
  color_ambient_->SetColor(0x333333);
  color_ambient_->OnSettingsChange = OwnHook();
  coordinates_ = std::make_unique<TOGLCoordinates>();
  coordinates_->OnSettingsChange = OwnHook();
  fog_ = std::make_unique<TOGLFog>();
  fog_->OnSettingsChange = OwnHook();
}

// BeginDestruction comes first so that Notification can tell the view is going. The settings
// objects may be freed before the window because WMDestroy uses only the contexts, the palette and
// its notifier.
TOGLView::~TOGLView() {
  BeginDestruction();
  LeaveCamera();
  color_ambient_.reset();
  coordinates_.reset();
  fog_.reset();
  // Here, not in the base destructor, so that WMDestroy below still runs.
  DestroyHandle();
}

// --- Properties

void TOGLView::InvalidateIfContext() {
  // Without a context there is no picture to renew, and InvalidateView would make a window just
  // for a changed setting. The stored value is read by the next frame anyway.
  if (HasContext()) InvalidateView();
}

// Copies into the owned object, so pointers obtained from the getter stay valid and the argument
// remains the caller's. No repaint is asked for here; that is left to the object's
// OnSettingsChange hook.
void TOGLView::SetColorAmbient(const TPersistent* value) { color_ambient_->CopySettings(value); }
void TOGLView::SetCoordinates(const TPersistent* value) { coordinates_->CopySettings(value); }
void TOGLView::SetFog(const TPersistent* value) { fog_->CopySettings(value); }

// This setter and those below make no GL call, since the context is not bound here: RenderFrame
// applies the value. A repaint is asked for only when StoreSetting returns true.
void TOGLView::SetAntialiasing(bool value) {
  if (StoreSetting(antialiasing_, value)) InvalidateIfContext();
}
void TOGLView::SetBackgroundColor(TColor value) {
  if (StoreSetting(background_color_, value)) InvalidateIfContext();
}
void TOGLView::SetCullFace(TCullFace value) {
  if (StoreSetting(cull_face_, value)) InvalidateIfContext();
}
void TOGLView::SetDithering(bool value) {
  if (StoreSetting(dithering_, value)) InvalidateIfContext();
}
void TOGLView::SetLighting(bool value) {
  if (StoreSetting(lighting_, value)) InvalidateIfContext();
}
void TOGLView::SetPerspectiveCorrection(TQuality value) {
  if (StoreSetting(perspective_correction_, value)) InvalidateIfContext();
}
void TOGLView::SetPolygonMode(TPolygonMode value) {
  if (StoreSetting(polygon_mode_, value)) InvalidateIfContext();
}
void TOGLView::SetShadeModel(TShadeModel value) {
  if (StoreSetting(shade_model_, value)) InvalidateIfContext();
}

// A camera has a single OnSettingsChange, so the view that hooked it last hears its changes;
// assigning the same camera again takes the hook back. Null is allowed and leaves a view that only
// clears its background.
void TOGLView::SetCamera(TOGLCamera* value) {
  if (value != camera_) LeaveCamera();
  camera_ = value;
  if (camera_) {
    camera_->OnSettingsChange = OwnHook();
    camera_->FreeNotification(this);
  }
  ViewChanged(this);
}

// Takes the view's hook off the camera, unless another view has hooked it since.
void TOGLView::LeaveCamera() {
  if (!camera_) return;
  if (camera_->OnSettingsChange == OwnHook()) camera_->OnSettingsChange = nullptr;
  RemoveFreeNotification(camera_);
  camera_ = nullptr;
}

// The test for a null camera_ matters because a null component would otherwise match a view
// without a camera.
void TOGLView::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != TOperation::Remove || component != camera_ || camera_ == nullptr) return;
  // LeaveCamera still reads and writes the camera's hook, so the removal must be announced while
  // that member is alive.
  LeaveCamera();
  // Never make a window from here: this runs inside the camera's destruction.
  if (!IsDestroying() && HandleAllocated()) Invalidate();
}

// --- Repaint requests

void TOGLView::ViewChanged(TObject* /*sender*/) { InvalidateView(); }

// Handle() is called for its effect: it makes the window when there is none, and with it the
// context through WMCreate, so that Invalidate has something to mark.
void TOGLView::InvalidateView() {
  Handle();
  Invalidate();
}

// The repaint is asked for whatever the base class returns, because the palette is selected and
// realised again when the next frame binds the context.
bool TOGLView::SystemPaletteChanged(bool foreground) {
  const bool realised = TCustomControl::SystemPaletteChanged(foreground);
  InvalidateView();
  return realised;
}

// --- Window and context

void TOGLView::AdjustWindowParams(TCreateParams& params) {
  // The flags are added to what the base class chose. Clipping keeps GL drawing off child and
  // sibling windows, and CS_OWNDC gives the window one device context for life, so its pixel
  // format and rendering context stay usable between frames.
  TCustomControl::AdjustWindowParams(params);
  params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  params.WindowClassStyle |= CS_OWNDC;
}

// A failed CreateContext is not reported here: HasContext() then stays false and painting does
// nothing. In design mode no context is made at all.
void TOGLView::WMCreate() {
  if (!IsDesigning()) CreateContext();
  WatchPalette();
}

void TOGLView::WMDestroy() {
  PaletteHandle.Reset();
  // A late notification must not make a new window for a view that is going.
  palette_notifier_.Stop();
  if (!IsDesigning() && HasContext()) DestroyContext();
}

// The view's own window (once realised) and its form's window.
void TOGLView::WatchPalette() {
  // QWindow::winId() would create the native window by itself, so handle() is tested first; a
  // surface not yet realised is passed on as 0.
  const QWindow* surface = OwnSurface();
  const TNativeWindow view = surface && surface->handle() ? surface->winId() : 0;
  palette_notifier_.Watch(view, Handle()->window()->winId());
}

// The exceptions serve as jumps to one cleanup: a failure at any step, including one thrown by a
// called function, releases what was made so far and becomes false.
bool TOGLView::CreateContext() {
  try {
    // The parent must clip its children too, or its own painting could cover the GL picture.
    if (TWinControl* parent = Parent()) parent->SetWindowStyle(parent->WindowStyle() | WS_CLIPCHILDREN);
    DCHandle = GetDeviceContext(*this);
    if (!DCHandle) throw Exception("GetDC() failed.");
    // Has to come before the rendering context is created, because a context takes its pixel
    // format from the device context.
    SetupPixelFormat(DCHandle);
    RCHandle = TRenderingContext::Create(DCHandle);
    if (!RCHandle) throw Exception("wglCreateContext() failed.");
    return true;
  } catch (...) {
    DestroyContext();
    return false;
  }
}

// Works from the user back to the used: unbind, drop the rendering context, then release the
// device context it was made for. The tests let it clean up after a CreateContext that stopped
// halfway.
void TOGLView::DestroyContext() {
  TRenderingContext::ReleaseCurrent();
  if (RCHandle) RCHandle.Reset();
  if (DCHandle) ReleaseDeviceContext(DCHandle);
}

void TOGLView::SetupPixelFormat(TDeviceContext dc) {
  TPixelFormatDescriptor pfd;
  if (SetupPalette()) {
    pfd = ColorIndexDescriptor(DescribePixelFormat());
  } else {
    // A request, not a guarantee: ChoosePixelFormat picks the nearest format the device offers, so
    // the depth buffer may have fewer than 32 bits. The 24 colour bits mean 8 per channel.
    pfd.nSize = 40;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
  }
  SetPixelFormat(dc, ChoosePixelFormat(pfd));
}

// The result tells whether the device needs a palette, not whether one was made. On a true-colour
// screen it is false and PaletteHandle stays empty, so MakeCurrent skips the palette steps.
bool TOGLView::SetupPalette() {
  // Never two palettes: the old one goes before a new one is made.
  PaletteHandle.Reset();
  const TPixelFormatDescriptor format = DescribePixelFormat();
  if (!(format.dwFlags & PFD_NEED_PALETTE)) return false;
  PaletteHandle = TPalette::Create(ComputePaletteEntries(format));
  return true;
}

// Reports nothing when binding fails, so a caller about to draw must check IsCurrent() afterwards.
// The palette is realised before the context is bound, so that it is in place when drawing starts.
void TOGLView::MakeCurrent(bool bind) {
  if (!HasContext()) return;
  if (bind) {
    if (PaletteHandle) {
      // Always as a background palette: the form's colours keep the front.
      PaletteHandle.SelectAsBackground(DCHandle->winId());
      PaletteHandle.Realize();
    }
    RCHandle.MakeCurrent(DCHandle);
  } else {
    TRenderingContext::ReleaseCurrent();
  }
}

// --- Frames

void TOGLView::PaintView() {
  if (IsDesigning() || !HasContext()) return;
  RenderFrame();
}

void TOGLView::RenderFrame() {
  if (!HasContext()) return;
  MakeCurrent(true);
  // GL calls act on whatever context is current, so a failed binding must end the frame before the
  // first of them.
  if (!IsCurrent()) {
    MakeCurrent(false);
    return;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  const TRGB background = Rgb(background_color_);
  glClearColor(background[0], background[1], background[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Without a camera the frame is just the cleared background: the axis cross and the paint event
  // are skipped, but the swap still happens.
  if (camera_) {
    ApplyCamera();

    if (cull_face_ == cfNone) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(cull_face_ == cfFront ? GL_FRONT : GL_BACK);
    }
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, QualityHint(perspective_correction_));
    // The setting is used as the index, so the table must keep the order of TPolygonMode and have
    // an entry for each of its values; kFogModes below depends on TOGLFog's modes in the same way.
    static constexpr GLenum kPolygonModes[] = {GL_POINT, GL_LINE, GL_FILL};
    glPolygonMode(GL_FRONT_AND_BACK, kPolygonModes[polygon_mode_]);
    glShadeModel(shade_model_ == smFlat ? GL_FLAT : GL_SMOOTH);
    // Smoothing only: the smoothing hints stay at what the context has.
    EnableIf(GL_POINT_SMOOTH, antialiasing_);
    EnableIf(GL_LINE_SMOOTH, antialiasing_);
    EnableIf(GL_POLYGON_SMOOTH, antialiasing_);
    EnableIf(GL_DITHER, dithering_);

    float ambient[4];
    color_ambient_->ToGLColor(ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EnableIf(GL_LIGHTING, lighting_);

    if (fog_->Enabled()) {
      static constexpr GLint kFogModes[] = {GL_LINEAR, GL_EXP, GL_EXP2};
      glEnable(GL_FOG);
      glFogi(GL_FOG_MODE, kFogModes[fog_->Mode()]);
      // GL uses the density only in the two exponential modes, and the start and end only in the
      // linear one; setting them all avoids a case per mode.
      glFogf(GL_FOG_DENSITY, fog_->Density());
      glFogf(GL_FOG_START, fog_->StartDepth());
      glFogf(GL_FOG_END, fog_->EndDepth());
      float fog_color[4];
      fog_->Color()->ToGLColor(fog_color);
      glFogfv(GL_FOG_COLOR, fog_color);
      glHint(GL_FOG_HINT, QualityHint(fog_->Quality()));
    } else {
      glDisable(GL_FOG);
    }

    // ApplyCamera leaves the projection matrix selected. Without this switch, the transforms of
    // the paint code would change the projection instead of the model.
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);  // the axis cross is drawn unlit
    DrawCoordinates();
    // The axis cross leaves the z axis's colour current and lighting off. These calls give the
    // paint event a known start: lights enabled, default material, white, and lighting as the
    // setting says.
    EnableLights();
    SetDefaultMaterial();
    SetDefaultColor();
    EnableIf(GL_LIGHTING, lighting_);
    on_paint_(this);
  }
  // Must read before the swap, after which the contents of the back buffer are undefined.
  if (capture_) ReadCapture();
  SwapBuffers(DCHandle);
  MakeCurrent(false);
}

void TOGLView::ApplyCamera() {
  if (!camera_) return;
  // Device pixels, so that the picture fills the view at any screen scale.
  const qreal ratio = DCHandle ? DCHandle->devicePixelRatio() : 1.0;
  // Rounded to whole pixels for fractional scales: a client area of 400 by 250 at ratio 1.5 gives
  // 600 by 375, and an aspect of 1.6.
  const int width = static_cast<int>(std::lround(ClientWidth() * ratio));
  const int height = static_cast<int>(std::lround(ClientHeight() * ratio));
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // With no height the viewport has no pixels; any finite aspect serves.
  const float aspect = height != 0 ? static_cast<float>(static_cast<double>(width) / height) : 1.0f;
  gluPerspective(camera_->ViewAngle(), aspect, camera_->ViewNear(), camera_->ViewFar());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const TOGLPosition& position = *camera_->Position();
  // Moves the world against the camera: with the camera at (0, 0, 3), the world's origin lands at
  // (0, 0, -3), in front of the eye, which looks along negative z.
  glTranslatef(-position.X(), -position.Y(), -position.Z());
  glMatrixMode(GL_PROJECTION);
  const TOGLRotation& rotation = *camera_->Rotation();
  // The last rotation issued acts first, so a point is moved by the translation, then turned about
  // y, x and z, then projected: the camera turns about its own position. As the rotation is in the
  // projection matrix, the modelview matrix holds only the translation.
  glRotatef(rotation.Z(), 0.0f, 0.0f, 1.0f);
  glRotatef(rotation.X(), 1.0f, 0.0f, 0.0f);
  glRotatef(rotation.Y(), 0.0f, 1.0f, 0.0f);
}

void TOGLView::DrawCoordinates() {
  if (!coordinates_->Visible()) return;
  const TRGB x = Rgb(coordinates_->ColorX());
  const TRGB y = Rgb(coordinates_->ColorY());
  const TRGB z = Rgb(coordinates_->ColorZ());
  const float length = coordinates_->Length();
  glPushMatrix();
  // Width and stippling are set explicitly because the previous frame's paint code may have left
  // other values in the context.
  glLineWidth(1.0f);
  glDisable(GL_LINE_STIPPLE);
  glBegin(GL_LINES);
  DrawAxes(length, x, y, z);
  glEnd();
  // The negative half dashed.
  glEnable(GL_LINE_STIPPLE);
  // Each pattern bit covers 10 pixels and the bits of 0x5555 alternate, starting with a set one:
  // 10 pixels drawn, 10 left out. Stipple state cannot change between glBegin and glEnd, hence the
  // two separate batches.
  glLineStipple(10, 0x5555);
  glBegin(GL_LINES);
  DrawAxes(-length, x, y, z);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
  glPopMatrix();
}

// Emits only colours and vertex pairs, so it must be called between glBegin(GL_LINES) and glEnd. A
// negative length draws the other half: -2 puts the x axis's end at (-2, 0, 0).
void TOGLView::DrawAxes(float length, const TRGB& x, const TRGB& y, const TRGB& z) {
  glColor3f(x[0], x[1], x[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(length, 0.0f, 0.0f);
  glColor3f(y[0], y[1], y[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, length, 0.0f);
  glColor3f(z[0], z[1], z[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, length);
}

// Relies on the GL_LIGHT constants being consecutive. Lights 1 to 7 are black by default, so they
// add nothing until the paint code gives them a colour; light 0 starts out white.
void TOGLView::EnableLights() {
  for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) glEnable(light);
}

// Undoes whatever material the paint code set in the previous frame, so that frames do not depend
// on one another.
void TOGLView::SetDefaultMaterial() {
  static constexpr GLfloat kAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
  static constexpr GLfloat kDiffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
  static constexpr GLfloat kSpecular[] = {0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr GLfloat kEmission[] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kEmission);
  glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

void TOGLView::SetDefaultColor() { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }
