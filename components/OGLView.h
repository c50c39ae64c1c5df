/// @file
/// TOGLView: a windowed control that draws every frame with OpenGL.
///
/// While its window exists the view holds the window's own surface (the device
/// context) and one rendering context made for it. Each paint draws one whole
/// frame: bind, clear, camera, render state from the settings, axis cross,
/// light and material defaults, the application's OnPaint, swap, unbind.
/// Changes of the settings, of the owned objects and of the camera ask for a
/// repaint; requests made before the next paint merge into it. After the
/// request, each change is announced once through OnViewChange, with the part
/// that changed (and, for the view's own settings, the setting's name), so a
/// listener neither hooks the view's objects nor compares every value.
///
/// The camera is referred to, never owned. The view keeps a free notification
/// with its camera: a destroyed camera is dropped (and the view repaints), and
/// the view takes its hook off a camera it leaves or outlives, unless another
/// view has hooked the camera since.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QSurfaceFormat>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/OGLCam.h"
#include "components/OGLClass.h"
#include "components/OGLNavigationMath.h"
#include "platform/controls/CustomControl.h"
#include "platform/gl/Surface.h"
#include "platform/model/Export.h"

/// The part of a view that a change was in.
enum class TViewPart : std::uint8_t {
  Setting,       ///< one of the view's own settings, named by the event
  ColorAmbient,  ///< the owned settings objects
  Coordinates,
  Fog,
  Camera,  ///< the camera's settings, or which camera the view has
  Other,   ///< an object a program hooked to ViewChanged itself
};

/// (sender: the view, the part, the published name of the view's own setting
/// that changed, or "" for the other parts)
using TViewChangeEvent = TEvent<TObject*, TViewPart, const char*>;

class TOGLNavigation;
class TOGLViewPrivate;
class TOGLModel;

/// The face of a model that a view shows at a pixel (TOGLView::FaceAt).
struct TOGLViewFace {
  /// The model; one whose View is the view.
  TOGLModel* model = nullptr;
  /// The face: the model's triangles counted over its meshes in the file's order.
  int face = 0;
  /// Where the pixel's centre meets it, in world coordinates.
  TPoint3D point;
};

/// Faces of one model (TOGLView::FacesIn, TOGLView::SetHighlightedFaces).
struct TOGLViewFaces {
  /// The model; one whose View is the view.
  TOGLModel* model = nullptr;
  /// Its faces, ascending, each once.
  std::vector<int> faces;
};

/// Which named objects a rectangle selects (TOGLView::ObjectsIn).
enum class TSelectionArea : std::uint8_t {
  Visible,  ///< those with at least one pixel of the picture inside it
  All,      ///< those its frustum cuts, hidden ones too
};

/// The size of the view's drawable, in device pixels, for OnResizeScene.
using TResizeSceneEvent = TEvent<TObject*, int, int>;

/// The OpenGL view control: owns its window's contexts and draws every frame from its settings and camera.
class OGL_EXPORT TOGLView : public TCustomControl {
  DECLARE_CLASS_INFO(TOGLView)

 public:
  /// Makes a view owned by `owner`; its window and context come with its first repaint.
  explicit TOGLView(TComponent* owner);
  ~TOGLView() override;

  ///@{
  /// Object-valued properties: writing copies into the object the view owns.
  TOGLColor* ColorAmbient() const { return color_ambient_.get(); }
  void SetColorAmbient(const TPersistent* value);
  ///@}
  ///@{
  /// Whether points, lines and polygons are smoothed.
  bool Antialiasing() const { return antialiasing_; }
  void SetAntialiasing(bool value);
  ///@}
  ///@{
  /// The colour each frame is cleared with.
  TColor BackgroundColor() const { return background_color_; }
  void SetBackgroundColor(TColor value);
  ///@}
  ///@{
  /// The axis cross, owned: writing copies into it.
  TOGLCoordinates* Coordinates() const { return coordinates_.get(); }
  void SetCoordinates(const TPersistent* value);
  ///@}
  ///@{
  /// Always asks for a repaint, creating the window when there is none.
  TOGLCamera* Camera() const { return camera_; }
  void SetCamera(TOGLCamera* value);
  ///@}
  ///@{
  /// Which faces are culled.
  TCullFace CullFace() const { return cull_face_; }
  void SetCullFace(TCullFace value);
  ///@}
  ///@{
  /// Whether GL dithers colours (GL_DITHER).
  bool Dithering() const { return dithering_; }
  void SetDithering(bool value);
  ///@}
  ///@{
  /// The fog, owned: writing copies into it.
  TOGLFog* Fog() const { return fog_.get(); }
  void SetFog(const TPersistent* value);
  ///@}
  ///@{
  /// Whether GL lighting is on.
  bool Lighting() const { return lighting_; }
  void SetLighting(bool value);
  ///@}
  ///@{
  /// The perspective-correction hint (GL_PERSPECTIVE_CORRECTION_HINT).
  TQuality PerspectiveCorrection() const { return perspective_correction_; }
  void SetPerspectiveCorrection(TQuality value);
  ///@}
  ///@{
  /// How polygons are drawn.
  TPolygonMode PolygonMode() const { return polygon_mode_; }
  void SetPolygonMode(TPolygonMode value);
  ///@}
  ///@{
  /// Flat or smooth shading.
  TShadeModel ShadeModel() const { return shade_model_; }
  void SetShadeModel(TShadeModel value);
  ///@}
  ///@{
  /// Draws the scene; runs inside the frame with the context current.
  const TNotifyEvent& OnPaint() const { return on_paint_; }
  void SetOnPaint(const TNotifyEvent& value) { on_paint_ = value; }
  ///@}
  ///@{
  /// Announces each change once, after its repaint request; not published.
  const TViewChangeEvent& OnViewChange() const { return on_view_change_; }
  void SetOnViewChange(const TViewChangeEvent& value) { on_view_change_ = value; }
  ///@}

  ///@{
  /// --- Context life (OGLViewScene.cpp). Published events, so a description
  /// binds them like OnPaint. Each runs with the view's context current.
  /// After a context is made, before its first frame (again after every
  /// recreation of the window): make GL resources here.
  const TNotifyEvent& OnContextCreated() const;
  void SetOnContextCreated(const TNotifyEvent& value);
  ///@}
  ///@{
  /// Before the first frame at a new drawable size, in device pixels.
  const TResizeSceneEvent& OnResizeScene() const;
  void SetOnResizeScene(const TResizeSceneEvent& value);
  ///@}
  ///@{
  /// While the old context is still current, before it goes: free what
  /// OnContextCreated made. Not while the view's owner is being destroyed.
  const TNotifyEvent& OnContextAboutToBeDestroyed() const;
  void SetOnContextAboutToBeDestroyed(const TNotifyEvent& value);
  ///@}

  ///@{
  /// --- Surface format (OGLViewFormat.cpp). Plain accessors, not published:
  /// descriptions stay as they are. Each is asked for at the next context
  /// creation; SurfaceFormat() then tells what the platform gave.
  int DepthBits() const;
  void SetDepthBits(int value);
  ///@}
  ///@{
  /// The stencil buffer bits asked for at the next context creation.
  int StencilBits() const;
  void SetStencilBits(int value);
  ///@}
  ///@{
  /// The alpha channel bits asked for at the next context creation.
  int AlphaBits() const;
  void SetAlphaBits(int value);
  ///@}
  ///@{
  /// Samples per pixel for multisampling; 0 (the default) for none. Where the
  /// platform has no such format, the view draws with what it has and says so
  /// once.
  int Samples() const;
  void SetSamples(int value);
  ///@}
  ///@{
  /// Display refreshes per swap: 1 (the default) waits for the display where
  /// the platform paces swaps, 0 never waits.
  int SwapInterval() const;
  void SetSwapInterval(int value);
  ///@}
  /// The format of the view's context as the platform made it; invalid (the
  /// default QSurfaceFormat) while the view has none.
  QSurfaceFormat SurfaceFormat() const;

  ///@{
  /// --- Animation (OGLViewAnimation.cpp). While animating the view draws one
  /// frame per display refresh: where the platform paces (Wayland's frame
  /// callbacks, a swap that waits for the display) it follows the platform,
  /// elsewhere a precise timer at the screen's refresh rate. Repaint requests
  /// made meanwhile merge into the next frame; a view that cannot show a frame
  /// (hidden, minimised) draws nothing until it can again.
  bool Animating() const;
  void SetAnimating(bool value);
  ///@}
  ///@{
  /// After each swap of the view's own surface, animating or not.
  const TNotifyEvent& OnFrameSwapped() const;
  void SetOnFrameSwapped(const TNotifyEvent& value);
  ///@}

  /// Repaints the whole view at the next paint, creating the window when there
  /// is none (which raises when there is no parent window either). A view
  /// that makes its window itself (a widget's) may ask less.
  virtual void InvalidateView();
  /// The hook of the owned objects and of the camera.
  void ViewChanged(TObject* sender);
  /// One frame; a derived view may draw its own.
  virtual void RenderFrame();

  /// Draws one frame now and returns it as read back before the swap: the GL
  /// picture itself, which a grab of the widget does not show. Works while the
  /// window is hidden too (the frame is drawn at the client size). Null when
  /// the view draws nothing (no context, design mode, binding failed), when a
  /// derived RenderFrame does not run the view's own frame, or when the picture
  /// is too large to hold.
  ///
  /// Inside a frame (from OnPaint, OnContextCreated, OnResizeScene or
  /// OnContextAboutToBeDestroyed, while the view's context is bound for them),
  /// CaptureFrame, WorldPointAt and ObjectAt neither draw nor bind: the frame
  /// under way goes on as it was. There is no finished picture to answer for
  /// then (the frame has cleared or not yet drawn the buffers, or the context
  /// is new): CaptureFrame gives a null image, WorldPointAt and ObjectAt
  /// nothing, and the view warns once.
  ///
  /// Whatever the paint code throws, the frame leaves the context unbound and
  /// GL's selection mode, and the exception goes on to the caller.
  QImage CaptureFrame();

  /// --- Pictures (OGLViewPicture.cpp). The current scene, camera and settings
  /// drawn at `size` device pixels, offscreen: the vertical field of view is
  /// the camera's, the aspect that of `size`, as a larger view would show it.
  /// At the view's own size it is the frame on screen, pixel for pixel. A
  /// picture beyond the driver's largest framebuffer is drawn in tiles, each
  /// running the frame (OnPaint too) with that part's projection. The axis
  /// cross's lines and the default point size and line width grow with
  /// PictureScale(), so the picture looks like the screen, only sharper.
  /// Nothing reaches the screen, and the next frame there is the one it would
  /// have been. `progress`, when given, hears after each tile (tiles done, of
  /// how many). Where the context has no framebuffer objects, the tiles are
  /// of the view's size, drawn in its surface's back buffer and read back,
  /// never swapped (OGL_NO_FRAMEBUFFER_OBJECTS=1 in the environment makes any
  /// context count as such, for tests). Null, with the reason in
  /// RenderProblem() and one warning, for an empty size, a view with no
  /// context (before its window exists), or a picture too large for the
  /// driver or the machine's memory; inside a frame it is null as CaptureFrame
  /// is there. The image is RGBX8888, its top row the top of the picture.
  QImage RenderImage(QSize size, const std::function<void(int done, int total)>& progress = {});
  /// Why the last RenderImage gave a null image, in one line; empty after one that drew.
  const std::string& RenderProblem() const;
  /// While RenderImage draws, the picture's height over the view's drawable
  /// height (device pixels), by which OnPaint may scale its own point sizes
  /// and line widths; 1 in a frame on screen.
  double PictureScale() const;

  /// --- Overlays (OGLViewOverlays.cpp), drawn over the scene after OnPaint,
  /// ignored by picking. AxesGizmo (false by default) shows the world's axes
  /// as the camera turns them, in the bottom left corner, 80 by 80 logical
  /// pixels at any device pixel ratio (and grown with PictureScale() in a
  /// picture, so that it covers the same part of it).
  bool AxesGizmo() const;
  void SetAxesGizmo(bool value);  ///< published after every older value
  /// Draws `text` from OnPaint with Qt's application font in the current GL
  /// colour, its box's top left at `pos` (logical pixels of the client area):
  /// rendered at the device pixel ratio, and at PictureScale() times it in a
  /// picture, so it is sharp on any screen and grows with the picture. Over
  /// the scene (no depth test); nothing outside a frame or when picking.
  void DrawText(QPointF pos, const QString& text);
  /// The same text with its box's top left where the world point `world`
  /// shows: projected with the frame's camera (in a picture, the whole
  /// picture's projection, so every tile puts it at the same place of the
  /// picture, grown as the other overlays are). Nothing for a point behind
  /// the eye, nearer than ViewNear or farther than ViewFar, or outside the
  /// view; the paint code's own matrices play no part.
  void DrawText(const TPoint3D& world, const QString& text);

  /// Picking (OGLViewPick.cpp), at (x, y) of the client area in logical pixels.
  /// Both calls answer for the picture on screen: the last frame, with the
  /// camera and size it was drawn with, even when the camera has moved since.
  /// Nothing outside the view.
  ///
  /// The world point drawn at that pixel's centre in the last frame: the depth
  /// buffer read there, unprojected with that frame's camera. Nothing where the
  /// last frame drew only the background, or when the view's context has drawn
  /// no frame yet (a new context after its window was made again has none).
  std::optional<TPoint3D> WorldPointAt(int x, int y);
  /// The name stack (outermost first) of the nearest object drawn at that
  /// pixel: the frame is drawn once more in GL's selection mode, with nothing
  /// put on screen (before the first frame, the context's events run first and
  /// the camera as it is serves). OnPaint runs with one name, 0, on the name
  /// stack, so glLoadName replaces it and glPushName nests above it; a stack
  /// whose bottom is that 0 is given without it. Empty where nothing named was
  /// drawn. The stack holds GL_MAX_NAME_STACK_DEPTH names (at least 64); names
  /// pushed beyond it are lost, and the GL errors the paint code left in the
  /// picking frame are cleared with it. When the hits do not fit the selection
  /// buffer, the frame is drawn again with a larger one (up to 16M words).
  std::vector<std::uint32_t> ObjectAt(int x, int y);
  /// The face of the nearest shown model (TOGLModel with this view as its
  /// View) at that pixel in the last frame: a ray through the pixel's centre
  /// with the last frame's camera, cast against each model's hierarchy. It
  /// draws nothing; models are not in ObjectAt's picking frame. Nothing where
  /// no model is met, before the first frame, and inside a frame.
  std::optional<TOGLViewFace> FaceAt(int x, int y);

  ///@{
  /// --- Selection (OGLViewSelect.cpp). The paint code names what it draws
  /// with these instead of glLoadName, glPushName and glPopName: they do what
  /// those do on GL's name stack (ObjectAt sees the same stacks), and they let
  /// the view draw each stack in a colour of its own, for the ID picture of
  /// ObjectsIn and for the highlight of the selected and hovered stacks.
  /// Outside the paint code they do nothing.
  void LoadName(std::uint32_t name);
  void PushName(std::uint32_t name);
  void PopName();
  ///@}

  /// The name stacks (as ObjectAt gives them, without duplicates, in the
  /// order first met) of the objects in a rectangle of the client area (x, y,
  /// width, height in logical pixels; the device pixels whose centres it
  /// holds), in the picture on screen (the last frame's camera and size).
  /// Visible: those drawn at one of its pixels at least (the ID picture:
  /// what the depth test leaves at the pixel's centre; selection mode: the
  /// nearest hit over the pixel, as ObjectAt). Paint code that names through LoadName and its
  /// kin is drawn once as an ID picture (each stack in a flat colour, inside
  /// the rectangle only; the last frame's depth there is put back after it),
  /// and the shown models in it too, so that they hide what they cover.
  /// Paint code that calls glLoadName itself is picked in GL's selection mode,
  /// rectangles halved until each holds one stack or is one pixel: exact, but
  /// a frame per rectangle. All: one frame in selection mode over the
  /// rectangle, every hit. Refused inside a frame, as ObjectAt is.
  std::vector<std::vector<std::uint32_t>> ObjectsIn(int x, int y, int width, int height,
                                                    TSelectionArea area = TSelectionArea::Visible);

  /// The faces of the shown models in a rectangle of the client area, as
  /// ObjectsIn takes it (logical pixels; the device pixels whose centres it
  /// holds; the picture on screen), one entry per model that has some, in
  /// the order the models came to the view. All: every face whose triangle
  /// the rectangle's frustum cuts, hidden or not, found on the CPU through
  /// each model's hierarchy, exact in double (nothing is drawn). Visible:
  /// those faces with a pixel of the picture inside the rectangle, from one
  /// ID picture (as ObjectsIn's) in which the faces the frustum cuts are
  /// drawn each in a colour of its own beside the paint code's named stacks,
  /// so that each hides the other as on screen (paint code that names with
  /// glLoadName hides them as no object). Where colours cannot tell them
  /// apart (fewer than 8 bits a channel, more than 2^24 - 1 faces in the
  /// frustum), a ray through each pixel's centre, as FaceAt, instead; named
  /// objects hide nothing then. Refused inside a frame, as ObjectsIn is.
  std::vector<TOGLViewFaces> FacesIn(int x, int y, int width, int height,
                                     TSelectionArea area = TSelectionArea::Visible);
  /// The faces of `model` each frame draws again in SelectionColor over the
  /// model's picture (only those triangles, at equal depth, unlit: a cost in
  /// the selection's size); empty ones drop it. Indices beyond the model's
  /// faces are left out. A model that leaves the view drops its faces.
  void SetHighlightedFaces(TOGLModel* model, std::vector<int> faces);

  /// The stacks each frame draws again in SelectionColor, and the one in
  /// HoverColor (nothing: none): the paint code is run once more after its
  /// own run, only what these name passes (colour writes off for the rest),
  /// each fragment in the flat colour (through GL's fog at full strength, so
  /// that the paint code's colours, materials and textures give way), at
  /// equal depth (GL_LEQUAL, depth writes off). Only for paint code that names
  /// through LoadName; with nothing highlighted a frame has no such run.
  void SetHighlighted(std::vector<std::vector<std::uint32_t>> selected,
                      std::optional<std::vector<std::uint32_t>> hovered);
  /// Whether `names` is among the selected stacks of SetHighlighted, for
  /// paint code that highlights by itself.
  bool IsHighlighted(const std::vector<std::uint32_t>& names) const;
  ///@{
  /// The colour the selected stacks are drawn again in (published; orange by default).
  TColor SelectionColor() const;
  void SetSelectionColor(TColor value);
  ///@}
  ///@{
  /// The colour the hovered stack is drawn again in (published; light blue by default).
  TColor HoverColor() const;
  void SetHoverColor(TColor value);
  ///@}

  /// The navigation that takes this view's input, if any (TOGLNavigation::SetView).
  TOGLNavigation* Navigation() const;

  /// Whether the view has a rendering context to draw with.
  bool HasContext() const { return DCHandle() != nullptr && static_cast<bool>(RCHandle()); }
  /// Whether the view's context is current on this thread.
  bool IsCurrent() const { return HasContext() && RCHandle().IsCurrent(); }

  bool SystemPaletteChanged(bool foreground) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  /// Input reaches the navigation first, then the events.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseWheel(TShiftState shift, int angle, int pixel, int x, int y) override;
  void KeyDown(TKey key, TShiftState shift) override;
  void DoExit() override;
  /// The other input the control has, overridden here (each goes to the
  /// control as it stands) so that handling it later keeps the class's layout.
  void Click() override;
  void DblClick() override;
  void KeyUp(TKey key, TShiftState shift) override;
  void DoEnter() override;

  void AdjustWindowParams(TCreateParams& params) override;
  void PaintView() override;
  void WMCreate() override;
  void WMDestroy() override;

  /// Sets the pixel format and makes the rendering context; false when there is none.
  bool CreateContext();
  /// Drops the rendering context (and the palette with the window).
  void DestroyContext();
  /// Chooses and sets the window's pixel format: colour index where the screen needs a palette, else RGBA.
  void SetupPixelFormat(TGLSurface& surface);
  /// Builds the palette when the screen needs one; true then (even if the
  /// window system refused it, the colour-index format is still asked for).
  bool SetupPalette();
  /// Binds the context (selecting the palette first) or unbinds it.
  void MakeCurrent(bool bind);

  /// Sets the viewport and loads the camera's projection and eye transform; nothing without a camera.
  void ApplyCamera();
  /// Draws the axis cross when it is visible.
  void DrawCoordinates();
  /// A colour as GL takes it: red, green, blue.
  using TRGB = std::array<float, 3>;
  /// Draws the three axes, `length` long, in their colours.
  void DrawAxes(float length, const TRGB& x, const TRGB& y, const TRGB& z);
  /// Enables the eight GL lights.
  void EnableLights();
  /// Sets GL's default material on both faces.
  void SetDefaultMaterial();
  /// Sets white as the current colour.
  void SetDefaultColor();

  /// The view's hold on its window's surface, in the view's own terms: the
  /// device context and rendering context while the view has a context, and
  /// the id of the palette the window has (0: none), which outlives a failed
  /// context.
  TDeviceContext DCHandle() const;
  /// The rendering context; empty when there is none.
  const TRenderingContext& RCHandle() const;
  /// The id of the window's palette; 0 for none.
  unsigned long PaletteHandle() const;

 private:
  friend class TOGLViewPrivate;
  friend class TOGLNavigation;
  friend class TOGLNavigationPrivate;

  std::unique_ptr<TOGLColor> color_ambient_;
  bool antialiasing_ = false;
  TColor background_color_ = 0;
  std::unique_ptr<TOGLCoordinates> coordinates_;
  TOGLCamera* camera_ = nullptr;
  TCullFace cull_face_ = cfNone;
  bool dithering_ = true;
  std::unique_ptr<TOGLFog> fog_;
  bool lighting_ = false;
  TQuality perspective_correction_ = quDontCare;
  TPolygonMode polygon_mode_ = pmFill;
  TShadeModel shade_model_ = smSmooth;
  TNotifyEvent on_paint_;
  TViewChangeEvent on_view_change_;
  /// Everything else: the surface, frames, picking, animation, surface format, context life.
  std::unique_ptr<TOGLViewPrivate> d_;
};
