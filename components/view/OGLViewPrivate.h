// The view's state beyond its published settings, and its helpers: kept here,
// out of the installed header, so that the view's layout stays as programs
// were built against when this grows.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/OGLNavigationMath.h"
#include "components/OGLView.h"
#include "components/view/OGLMatrix.h"
#include "platform/gl/Surface.h"

struct TFrustum;
class TFramePacer;
class TViewModelHook;
class TOGLNavigation;

/// The camera as the last frame applied it, for unprojecting that frame's
/// pixels and for picking in that same picture.
struct TFrameCamera {
  bool valid = false;
  TEyePose eye;
  double view_angle = 0.0, view_near = 0.0, view_far = 0.0;
  float aspect = 1.0f;
  int width = 0, height = 0;  ///< the viewport, device pixels
  double ratio = 1.0;
  /// Orthographic: glOrtho with this half height instead of gluPerspective.
  bool orthographic = false;
  double ortho_half_height = 1.0;
};

/// The device pixel (column from the left, row from the bottom) whose centre
/// the logical point's pixel centre falls in; nothing outside `width`×`height`.
/// In doubles: any int a program passes stays in range.
struct TDevicePixel {
  int column = 0, row = 0;
};
inline std::optional<TDevicePixel> DevicePixelAt(int x, int y, double ratio, int width, int height) {
  const double column = std::floor((x + 0.5) * ratio);
  const double row = height - 1.0 - std::floor((y + 0.5) * ratio);
  if (!(column >= 0 && row >= 0 && column < width && row < height)) return std::nullopt;
  return TDevicePixel{static_cast<int>(column), static_cast<int>(row)};
}

/// The region a selection-mode frame picks in, window coordinates of the
/// viewport: its centre and size (one pixel for ObjectAt).
struct TPickPixel {
  double x = 0.0, y = 0.0;
  double width = 1.0, height = 1.0;
};

/// One hit record of a picking frame: its nearest depth and its name stack
/// (without the frame's bottom 0).
struct TPickHit {
  std::uint32_t depth = 0;
  std::vector<std::uint32_t> names;
};

/// What the paint code's names do in the frame under way.
enum class TNamePass : std::uint8_t {
  Plain,      ///< GL's name stack only (on screen, in selection mode)
  Ids,        ///< each name stack gets its own flat colour: the ID picture
  Highlight,  ///< only the highlighted stacks draw, each in its colour
};

class TOGLViewPrivate {
 public:
  explicit TOGLViewPrivate(TOGLView& view) : q(view) {}
  TOGLViewPrivate(const TOGLViewPrivate&) = delete;
  TOGLViewPrivate& operator=(const TOGLViewPrivate&) = delete;
  ~TOGLViewPrivate();

  TOGLView& q;
  static TOGLViewPrivate& Of(TOGLView& view) { return *view.d_; }

  // --- Settings and camera link (OGLView.cpp)
  /// A setting of the view's own was stored: repaint, then announce.
  void SettingChanged(const char* name);
  void Announce(TViewPart part, const char* setting = "") { q.on_view_change_(&q, part, setting); }
  TViewPart PartOf(const TObject* sender) const;
  TNotifyEvent OwnHook() { return TNotifyEvent::Bind<&TOGLView::ViewChanged>(&q); }
  void LeaveCamera();

  // --- Window (OGLViewWindow.cpp)
  void WatchPalette();
  /// The window's surface while the view has a context (between CreateContext
  /// and DestroyContext); the window owns it.
  TGLSurface* surface = nullptr;

  // --- Frames (OGLViewFrame.cpp)
  /// The frame's hold on the context: bound and marked as a frame under way
  /// while it lives, unbound however the frame ends.
  class TBoundFrame {
   public:
    explicit TBoundFrame(TOGLViewPrivate& d);
    ~TBoundFrame();
    TBoundFrame(const TBoundFrame&) = delete;
    TBoundFrame& operator=(const TBoundFrame&) = delete;

   private:
    TOGLViewPrivate& d_;
    bool was_in_frame_;
    bool binds_;  ///< false inside a picture, which holds the binding for all its parts
  };
  /// GL's selection mode for a picking frame (none for another): entered
  /// with it, left with it whatever the paint code does.
  class TSelectionMode {
   public:
    explicit TSelectionMode(TOGLViewPrivate& d);
    ~TSelectionMode();
    /// Reads the hits; the mode is left.
    void End();
    TSelectionMode(const TSelectionMode&) = delete;
    TSelectionMode& operator=(const TSelectionMode&) = delete;

   private:
    TOGLViewPrivate& d_;
    bool active_ = false;
  };
  /// The camera as a frame drawn now would apply it.
  TFrameCamera CameraNow() const;
  /// Inside a frame (its context bound by the view): the calls that would
  /// draw or bind again answer without doing so, and say so once.
  bool RefusedInFrame(const char* call);
  bool in_frame = false;
  bool told_reentry = false;
  TFrameCamera frame_camera;

  // --- Capture (OGLViewCapture.cpp)
  /// Reads the back buffer into *capture; the frame runs it only while a capture waits.
  void ReadCapture();
  QImage* capture = nullptr;  ///< where CaptureFrame wants the frame, while it draws one

  // --- Pictures (OGLViewPicture.cpp): while RenderImage draws, the frames go
  // into its framebuffer object, part by part, and nothing reaches the screen.
  struct TPicture {
    QSize full;               ///< the whole picture, device pixels
    QRect part;               ///< the part drawn now, from the picture's top left
    double scale;             ///< the picture's height over the drawable's
    bool own_buffer = false;  ///< drawn in the surface's back buffer, read, never swapped
    /// Where the part's lower left corner lies in the buffer drawn into now
    /// (the tiling's viewport origin, left of and below the tile): the
    /// overlays put their window positions there, so each tile shows its own
    /// piece of them.
    QPoint origin;
  };
  /// Loads the projection of the picture's part now drawn (the viewport is set already).
  void LoadPictureProjection(const TFrameCamera& frame) const;
  /// The whole picture's frustum at `full` pixels: the frame's vertical field
  /// of view (or orthographic height), the picture's aspect.
  static TFrustum PictureFrustum(const TFrameCamera& frame, QSize full);
  std::optional<TPicture> picture;
  std::string picture_problem;  ///< why the last RenderImage gave nothing

  // --- Overlays (OGLViewOverlays.cpp): drawn after OnPaint, never when picking.
  void DrawOverlays() const;
  /// The axis (0 X, 1 Y, 2 Z) of the gizmo whose end is at (x, y), logical
  /// pixels of the view, as the last frame drew it; nothing elsewhere.
  std::optional<int> GizmoAxisAt(double x, double y) const;
  bool axes_gizmo = false;
  /// Where `world` shows in the frame or picture part drawn now, with the
  /// frame's camera (in a picture the whole picture's projection): logical
  /// pixels from the top left, as DrawText takes them; nothing behind the
  /// eye, beyond near or far, or outside the picture.
  std::optional<QPointF> LogicalPointOf(const TPoint3D& world) const;

  // --- Picking (OGLViewPick.cpp)
  void BeginSelection();
  void EndSelection();
  /// Leaves selection mode without reading it, and the GL errors the paint code left.
  static void LeaveSelection();
  std::size_t selection_size = 0;  ///< the words the next picking frame's buffer holds
  std::optional<TPickPixel> pick;  ///< set while ObjectAt draws its frame
  /// The frame camera a pick draws with: the last frame's, so that names and
  /// world points answer for the same picture.
  std::optional<TFrameCamera> pick_camera;
  /// GL's selection buffer: kept while the view lives, as GL keeps its address.
  std::vector<std::uint32_t> selection_buffer;
  std::vector<std::uint32_t> selection;  ///< the names of the nearest hit of the last picking frame
  bool selection_overflowed = false;     ///< the last picking frame's hits did not fit
  bool collect_hits = false;             ///< a picking frame keeps every record in `hits`
  std::vector<TPickHit> hits;            ///< every record of the last such frame
  /// Draws a picking frame over `region` with `frame`'s camera; `selection`
  /// holds the nearest hit's names after it, and the result every hit when
  /// `every_hit` asks for them.
  std::vector<TPickHit> PickHits(const TFrameCamera& frame, const TPickPixel& region, bool every_hit);

  // --- Selection (OGLViewSelect.cpp)
  /// The names of the paint code as the view's LoadName, PushName and PopName
  /// keep them, with the frame's bottom 0: the stack GL's selection mode sees.
  std::vector<std::uint32_t> name_stack;
  TNamePass name_pass = TNamePass::Plain;
  /// The paint code named through the view in its last run.
  bool names_through_view = false;
  /// The ID picture's colours: stack_of_id[i - 1] has colour i.
  std::vector<std::vector<std::uint32_t>> stack_of_id;
  std::map<std::vector<std::uint32_t>, std::uint32_t> id_of;
  bool ids_overflowed = false;  ///< more stacks than 24 bits of colour tell apart
  /// The device pixels of a rectangle of logical pixels (those whose centres
  /// it holds), GL's rows; none when it holds no pixel.
  struct TDeviceRegion {
    int column = 0, row = 0, width = 0, height = 0;
  };
  static std::optional<TDeviceRegion> DeviceRegion(const TFrameCamera& frame, int x, int y, int width, int height);
  std::size_t name_stack_limit = 64;  ///< GL's name stack depth, read at the first ID or highlight run
  std::vector<std::vector<std::uint32_t>> highlighted;  ///< sorted, the selected stacks
  std::optional<std::vector<std::uint32_t>> hovered;
  TColor selection_color = 0x00A5FF;  ///< orange
  TColor hover_color = 0xFFB464;      ///< light blue
  /// Runs at the start of every run of the paint code.
  void BeginNames(TNamePass pass);
  /// Sets up GL for the stack now on `name_stack` in the pass under way.
  void NamesChanged();
  /// After a frame's paint code: draws the highlighted stacks again in their colours.
  void DrawHighlight();
  // Pushes every attribute and sets what drawing again over the frame needs:
  // its camera, the depth test at LEQUAL without depth writes, no blending
  // or dithering. The caller pops.
  void PushDrawOver();
  /// The highlight by stencil marks (OGLViewHighlight.cpp): while the frame's
  /// paint code runs, each stack's fragments leave its mark (1 selected, 2
  /// hovered, 0 neither) in the stencil, and one quad a colour fills the
  /// marked pixels after it, instead of a second run of the paint code.
  /// Whether this frame marks: something highlighted, a stencil of 2 bits at
  /// least that the program did not ask for (one it asked for is its own).
  bool StencilMarksUsable() const;
  /// At the frame's start, with the depth clear: the stencil cleared, marking on.
  void BeginStencilMarks();
  /// The mark of the stack now on `name_stack`, set as the stencil's reference.
  void MarkStack();
  /// After the paint code: the marked pixels filled, marking off.
  void FillStencilMarks();
  /// The mark of the stack now named: 1 selected, 2 hovered, 0 neither.
  std::uint8_t HighlightOfStack() const;
  bool stencil_marks = false;     ///< this frame marks the stencil
  std::uint8_t stencil_mark = 0;  ///< the reference set last
  std::uint8_t marks_made = 0;    ///< bit 1: a stack marked 1, bit 2: marked 2
  /// Asked of the surface while selection or hover is on: a stencil for the
  /// marks, when the program asks for none itself (the request, not the stored setting).
  bool highlight_stencil = false;
  bool HasHighlight() const { return !highlighted.empty() || hovered.has_value(); }
  /// Frames on screen drawn for more than a change of the highlight (the
  /// program's repaint, a setting, an animation's frame, an expose): hover
  /// picks again under a resting cursor when this grew since its last pick.
  std::uint64_t scene_frames = 0;
  bool highlight_invalidation = false;  ///< SetHighlighted's own repaint request under way
  bool highlight_asked = false;         ///< since the last frame, the highlight asked for one
  bool other_asked = false;             ///< and something else did
  /// The ID picture of a region (device pixels, GL rows): drawn into the back
  /// buffer inside a scissor, read, and that region's depth put back; nothing
  /// when the colours cannot tell the stacks apart or the paint code did not
  /// name through the view.
  std::optional<std::vector<std::uint32_t>> IdPicture(const TFrameCamera& frame, int column, int row, int width,
                                                      int height);
  std::optional<TPickPixel> id_region;  ///< set while IdPicture draws its frame
  /// The ID frame's start: the region's pixels cleared to 0 (no object), drawing kept inside them.
  void BeginIdPicture();
  /// The ID frame's end, still bound: the picture read, the region's depth put back.
  void EndIdPicture();
  std::vector<std::uint32_t> id_depth;   ///< the region's depth before the ID frame
  std::vector<std::uint8_t> id_colours;  ///< the ID frame's pixels, RGBA
  bool id_exact = false;                 ///< 8 bits a channel: every ID reads back as drawn
  bool id_done = false;                  ///< the ID frame reached its end
  /// The ID frame's state after the settings': every fragment in the fog's
  /// colour, which is the current stack's ID, with nothing that mixes colours.
  void FlatIdState();
  TOGLNavigation* navigation = nullptr;

  // --- Faces (OGLViewFaces.cpp): model faces in rectangles and their highlight.
  struct TModelFaces {
    TViewModelHook* model = nullptr;
    std::vector<std::uint32_t> faces;  ///< ascending
  };
  /// World coordinates to the clip coordinates of `region` of the picture `frame` draws.
  static TMatrix4 ClipFromWorld(const TFrameCamera& frame, const TDeviceRegion& region);
  /// The faces of each shown model whose triangles meet `region`'s frustum; models without any left out.
  std::vector<TModelFaces> FacesInRegion(const TFrameCamera& frame, const TDeviceRegion& region) const;
  /// The faces the next ID frame draws, IDs 1 to id_face_count in this order;
  /// the named stacks' IDs come after them.
  std::vector<TModelFaces> id_faces;
  std::uint32_t id_face_count = 0;
  /// In the ID frame: the faces of id_faces in their IDs' colours.
  void DrawFaceIds();
  /// Each model's highlighted faces; a model that leaves takes its own out.
  std::map<TViewModelHook*, std::vector<std::uint32_t>> highlighted_faces;
  /// After a frame's paint code: the highlighted faces again in SelectionColor.
  void DrawFaceHighlight();

  // --- Camera moves: a glide that wants one pose per frame (OGLViewAnimation.cpp)
  /// While set, the animation's frames run (as while animating) and each frame
  /// first calls `before_frame`, which poses the camera for it.
  void SetMoving(bool value);
  bool Paced() const { return animating || moving; }
  bool moving = false;
  std::function<void()> before_frame;
  // --- Models (OGLViewModels.cpp): drawn after the view's own state, before
  // OnPaint; their GL objects freed before the context goes.
  void AddModel(TViewModelHook& model);
  void RemoveModel(TViewModelHook& model);
  /// A model's picture changed: the next frame shows it.
  void ModelChanged();
  void DrawModels();
  void ReleaseModels();
  std::vector<TViewModelHook*> models;  ///< in the order they came; each takes itself out

  // --- Animation (OGLViewAnimation.cpp)
  bool FramesFollowCallbacks() const { return surface && surface->FramesFollowCallbacks(); }
  /// Whether a paint now is to wait for the animation's next frame.
  bool DefersToAnimation();
  void FrameSwapped();
  void Paint() { q.PaintView(); }
  struct TPacerDeleter {
    void operator()(TFramePacer* pacer) const;
  };
  bool animating = false;
  bool swapped = false;  ///< the frame just drawn reached its swap
  TNotifyEvent on_frame_swapped;
  std::unique_ptr<TFramePacer, TPacerDeleter> pacer;

  // --- Surface format (OGLViewFormat.cpp): the request added to the chosen
  // pixel format, and the one line told when the platform gave less.
  static int ClampedBits(int value) { return value < 0 ? 0 : value > 32 ? 32 : value; }
  void AddSurfaceRequest(TPixelFormat& format, const TGLSurface& surface) const;
  void CheckGivenFormat();
  int depth_bits = 32;
  int stencil_bits = 0;
  int alpha_bits = 0;
  int samples = 0;
  int swap_interval = 1;
  bool told_samples = false;  ///< the fallback is told of once

  // --- Context life (OGLViewScene.cpp): tells of a new context and of a new
  // size before a frame, and of the context's end before it goes.
  void PrepareScene();
  void ReleaseScene();
  QSize DrawableSize() const;
  TNotifyEvent on_context_created;
  TResizeSceneEvent on_resize_scene;
  TNotifyEvent on_context_about_to_be_destroyed;
  bool scene_created = false;  ///< OnContextCreated ran for the current context
  QSize scene_size;            ///< the size OnResizeScene last told of
};
