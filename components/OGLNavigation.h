/// @file
/// TOGLNavigation: turns, pans and zooms a view's camera about a target, from
/// the view's mouse, wheel and keys.
///
///   left drag              turn about the target (horizontal: about the world's
///                          vertical; vertical: about the camera's horizontal)
///   middle drag,
///   Shift + left drag      pan: camera and target move in the view plane
///   wheel, touchpad        zoom: 0.9 times the distance per notch forward
///   arrow keys             turn by 5 degrees; + and - zoom by one notch
///   Home                   camera and target as they were when navigation began
///
/// The camera moves beyond those (each one step of the undo history):
/// ShowEntireScene fits the scene's sphere (SceneCenter, SceneRadius) into the
/// view, Recentre and RecentreAt bring a point to the centre, SetStandardView
/// looks along an axis, SetProjection switches between perspective and
/// orthographic, and the gestures (Pinch, TurnGesture, PanGesture) come from a
/// touchpad or a touch screen. Fits, recentres, standard views, undo and redo
/// glide over TransitionDuration milliseconds (0, the default, is instant),
/// one pose per frame of the view; a press, a wheel notch or a new move ends
/// a glide where it stands.
///
/// Navigation begins when it is enabled with a view that has a camera (after a
/// description is read, once it is loaded): the camera is aimed at the target
/// from where it stands, with no roll, unless it already looks at it. Writing
/// a new target aims again. Every move is written through the camera's Position
/// and Rotation, so the camera's listeners hear of it as of any other change.
///
/// The navigation refers to its view and holds a free notification with it. A
/// view takes input for one navigation, the last one given it.
#pragma once

#include <cstdint>
#include <memory>

#include "components/OGLCam.h"
#include "components/OGLClass.h"
#include "components/OGLNavigationMath.h"
#include "platform/controls/ControlTypes.h"
#include "platform/model/Component.h"
#include "platform/model/Export.h"

class TOGLView;
class TOGLNavigationPrivate;

/// The standard views: each looks at the target from its distance.
enum TOGLStandardView : std::uint8_t {
  svFront,     ///< from +Z, looking down -Z, +Y up
  svBack,      ///< from -Z, +Y up
  svLeft,      ///< from -X, +Y up
  svRight,     ///< from +X, +Y up
  svTop,       ///< from +Y, -Z up on the screen
  svBottom,    ///< from -Y, +Z up on the screen
  svIsometric  ///< from (1, 1, 1): the +X, +Y and +Z faces of a cube at the target
};

/// Turns, pans and zooms a view's camera about a target, from the view's mouse, wheel and keys.
class OGL_EXPORT TOGLNavigation : public TComponent {
  DECLARE_CLASS_INFO(TOGLNavigation)

 public:
  /// Makes a navigation owned by `owner`, enabled, with no view and its target at the origin.
  explicit TOGLNavigation(TComponent* owner);
  ~TOGLNavigation() override;

  ///@{
  /// The view whose input this navigation takes and whose camera it moves.
  TOGLView* View() const;
  void SetView(TOGLView* view);
  ///@}
  /// Moves `view`'s camera from input that the caller hands on itself (the
  /// widget does, from its Qt handlers); the view's own input is left alone.
  void Drive(TOGLView* view);
  ///@{
  /// The point the camera orbits; owned, writing copies into it. A target
  /// that is not finite, or from which a move would take the camera beyond
  /// single precision, moves nothing.
  TOGLPosition* Target() const;
  void SetTarget(const TPersistent* value);
  ///@}
  ///@{
  /// Whether the navigation takes input.
  bool Enabled() const;
  void SetEnabled(bool value);
  ///@}
  /// Told (with the navigation as sender) after each change of the target,
  /// also one the navigation makes (a pan, Home). Set directly, not published.
  TNotifyEvent OnTargetChange;

  /// Input in the view's client coordinates (logical pixels). Each returns
  /// whether the navigation used it. A move whose camera or target would not
  /// be finite in single precision is refused: nothing is written.
  bool MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  /// The mouse moved to (x, y); turns or pans while a drag is under way.
  bool MouseMove(TShiftState shift, int x, int y);
  /// A button went up; ends the drag.
  bool MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  /// angle: eighths of a degree, positive away from the user; pixel: a
  /// touchpad's scroll in pixels, 0 when the device gives none.
  bool MouseWheel(TShiftState shift, int angle, int pixel);
  /// A key went down: arrows turn, + and - zoom, Home goes home.
  bool KeyDown(TKey key, TShiftState shift);
  /// Ends a drag without a release: the view lost the focus or the mouse grab.
  void CancelDrag();
  /// The camera and the target as they were when navigation began.
  void Home();
  /// Whether a turn or a pan is under way.
  bool Dragging() const;

  ///@{
  /// The scene's bounding sphere, which ShowEntireScene fits: the centre
  /// (owned, written by copy) and the radius (accepted above 0 and finite).
  TOGLPosition* SceneCenter() const;
  void SetSceneCenter(const TPersistent* value);
  float SceneRadius() const;
  void SetSceneRadius(float value);
  ///@}
  ///@{
  /// The part of the view's half extent a fit leaves free around the sphere on
  /// the limiting axis, in [0, 1); 0.05 by default.
  float FitMargin() const;
  void SetFitMargin(float value);
  ///@}
  ///@{
  /// Whether the wheel and a pinch zoom toward the point under the cursor
  /// (which stays under it) rather than toward the target; off by default.
  bool ZoomToCursor() const;
  void SetZoomToCursor(bool value);
  ///@}
  ///@{
  /// How long the glides take, in milliseconds; 0 (the default) makes every move instant.
  int TransitionDuration() const;
  void SetTransitionDuration(int value);  ///< below 0 counts as 0
  ///@}

  /// The target becomes SceneCenter and the camera, keeping its direction,
  /// stands where the sphere's outline touches (1 - FitMargin) of the half
  /// extent on the limiting axis; near and far widen to draw it whole.
  bool ShowEntireScene();
  /// `point` becomes the target; the camera moves by the same offset.
  bool Recentre(const TPoint3D& point);
  /// Recentres on the drawn point under (x, y) (logical pixels); nothing on the background.
  bool RecentreAt(int x, int y);
  /// Turns to a standard view about the target, at the camera's distance.
  bool SetStandardView(TOGLStandardView view);
  ///@{
  /// The camera's projection, as a move: one step of the history.
  TOGLProjection Projection() const;
  bool SetProjection(TOGLProjection value);
  ///@}
  /// Undoes the last move, or redoes the last undone one: camera, target and
  /// projection as they were, exactly. False when there is none.
  bool UndoView();
  bool RedoView();  ///< @copydoc UndoView
  /// Whether UndoView has a step.
  bool CanUndoView() const;
  /// Whether RedoView has a step.
  bool CanRedoView() const;
  /// Told (with the navigation as sender) when CanUndoView or CanRedoView may have changed.
  void SetOnHistoryChange(const TNotifyEvent& value);
  /// The wheel at (x, y), logical pixels: as MouseWheel, toward the point under
  /// the cursor when ZoomToCursor is on.
  bool MouseWheelAt(TShiftState shift, int angle, int pixel, int x, int y);
  /// A touchpad's pinch of `value` at (x, y): the distance is divided by (1 + value).
  bool Pinch(double value, int x, int y);
  /// Two fingers from `before` to `after` apart around (x, y): the distance is
  /// multiplied by before / after.
  bool Spread(double before, double after, int x, int y);
  /// A touchpad's rotation of `degrees`: a turn about the world's vertical.
  bool TurnGesture(double degrees);
  /// A pan of (dx, dy) logical pixels, as the middle button's drag at (x, y).
  bool PanGesture(double dx, double dy, int x, int y);
  /// Whether a glide is under way.
  bool Moving() const;
  /// Ends a glide where it stands.
  void StopMoving();

  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TOGLNavigationPrivate> d_;
};
