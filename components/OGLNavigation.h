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
/// Navigation begins when it is enabled with a view that has a camera (after a
/// description is read, once it is loaded): the camera is aimed at the target
/// from where it stands, with no roll, unless it already looks at it. Writing
/// a new target aims again. Every move is written through the camera's Position
/// and Rotation, so the camera's listeners hear of it as of any other change.
///
/// The navigation refers to its view and holds a free notification with it. A
/// view takes input for one navigation, the last one given it.
#pragma once

#include <memory>

#include "components/OGLClass.h"
#include "components/OGLNavigationMath.h"
#include "platform/controls/ControlTypes.h"
#include "platform/model/Component.h"
#include "platform/model/Export.h"

class TOGLView;
class TOGLNavigationPrivate;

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

  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  std::unique_ptr<TOGLNavigationPrivate> d_;
};
