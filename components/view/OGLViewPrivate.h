// The view's state beyond its published settings, and its helpers: kept here,
// out of the installed header, so that the view's layout stays as programs
// were built against when this grows.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/OGLNavigationMath.h"
#include "components/OGLView.h"
#include "platform/gl/Surface.h"

class TFramePacer;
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
};

/// The pixel a selection-mode frame picks at, window coordinates of the viewport.
struct TPickPixel {
  double x = 0.0, y = 0.0;
};

class TOGLViewPrivate {
 public:
  explicit TOGLViewPrivate(TOGLView& view) : q(view) {}
  TOGLViewPrivate(const TOGLViewPrivate&) = delete;
  TOGLViewPrivate& operator=(const TOGLViewPrivate&) = delete;
  ~TOGLViewPrivate();

  TOGLView& q;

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
  };
  /// Loads the projection of the picture's part now drawn (the viewport is set already).
  void LoadPictureProjection(const TFrameCamera& frame) const;
  std::optional<TPicture> picture;
  std::string picture_problem;  ///< why the last RenderImage gave nothing

  // --- Overlays (OGLViewOverlays.cpp): drawn after OnPaint, never when picking.
  void DrawOverlays() const;
  bool axes_gizmo = false;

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
  TOGLNavigation* navigation = nullptr;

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
