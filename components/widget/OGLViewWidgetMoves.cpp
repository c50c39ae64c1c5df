// The widget's camera moves: the Qt face of the navigation's fit, standard
// views, projection, history and glides, and the touchpad's, the touch
// screen's and the number pad's input.
#include <QLineF>
#include <cmath>

#include "components/view/OGLViewPrivate.h"
#include "components/widget/OGLViewWidgetPrivate.h"
#include "platform/controls/QtInput.h"

// Passes the camera settings and commands to the navigation, and turns number pad, touchpad, touch
// and gizmo input into calls on it. A setter stores its value first and then announces the
// property by name, since the announcer reads the value back. The input handlers decline
// everything while the navigation is off, and their result tells the caller whether the event was
// used. GestureOrTouch picks the gesture or the touch handler by event type. Touch keeps the
// finger count, spread and centre between events, so each update is measured from the one before.
static_assert(int(OGLViewWidget::FrontView) == int(svFront) && int(OGLViewWidget::IsometricView) == int(svIsometric));
static_assert(int(OGLViewWidget::Perspective) == int(prPerspective) &&
              int(OGLViewWidget::Orthographic) == int(prOrthographic));

QVector3D OGLViewWidget::sceneCenter() const {
  const TOGLPosition& c = *d_->navigation.SceneCenter();
  return QVector3D(c.X(), c.Y(), c.Z());
}

// UpdateModelsSphere calls this and setSceneRadius whenever the models' sphere has a radius above
// 0, so adding or removing a model can replace a centre the program set.
void OGLViewWidget::setSceneCenter(const QVector3D& value) {
  TOGLVector centre;
  centre.PutX(value.x());
  centre.PutY(value.y());
  centre.PutZ(value.z());
  d_->navigation.SetSceneCenter(&centre);
  d_->announcer.Announce(TViewPart::Setting, "SceneCenter");
}

float OGLViewWidget::sceneRadius() const { return d_->navigation.SceneRadius(); }

void OGLViewWidget::setSceneRadius(float value) {
  d_->navigation.SetSceneRadius(value);
  d_->announcer.Announce(TViewPart::Setting, "SceneRadius");
}

float OGLViewWidget::fitMargin() const { return d_->navigation.FitMargin(); }

void OGLViewWidget::setFitMargin(float value) {
  d_->navigation.SetFitMargin(value);
  d_->announcer.Announce(TViewPart::Setting, "FitMargin");
}

bool OGLViewWidget::zoomToCursor() const { return d_->navigation.ZoomToCursor(); }

void OGLViewWidget::setZoomToCursor(bool value) {
  d_->navigation.SetZoomToCursor(value);
  d_->announcer.Announce(TViewPart::Setting, "ZoomToCursor");
}

int OGLViewWidget::transitionDuration() const { return d_->navigation.TransitionDuration(); }

void OGLViewWidget::setTransitionDuration(int value) {
  d_->navigation.SetTransitionDuration(value);
  d_->announcer.Announce(TViewPart::Setting, "TransitionDuration");
}

OGLViewWidget::Projection OGLViewWidget::projection() const {
  // Read from the camera, not the navigation, because path playback sets the projection on the
  // camera directly.
  return d_->camera->Projection() == prOrthographic ? Orthographic : Perspective;
}

void OGLViewWidget::setProjection(Projection value) {
  // An enum can carry a number outside its names; such a value changes nothing and announces
  // nothing.
  if (value != Perspective && value != Orthographic) return;
  const auto projection = static_cast<TOGLProjection>(value);
  // With navigation on, a move of the history; the camera announces it either way.
  if (!d_->navigation.SetProjection(projection)) d_->camera->SetProjection(projection);
}

bool OGLViewWidget::canUndoView() const { return d_->navigation.CanUndoView(); }
bool OGLViewWidget::canRedoView() const { return d_->navigation.CanRedoView(); }

void OGLViewWidget::showEntireScene() { d_->navigation.ShowEntireScene(); }

void OGLViewWidget::setStandardView(StandardView view) {
  // The range check and the cast need both enums to run in the same order; the assertion above
  // pins only the two ends.
  if (view < FrontView || view > IsometricView) return;
  d_->navigation.SetStandardView(static_cast<TOGLStandardView>(view));
}

void OGLViewWidget::undoView() { d_->navigation.UndoView(); }
void OGLViewWidget::redoView() { d_->navigation.RedoView(); }

void OGLViewWidgetPrivate::HistoryChanged(TObject* /*sender*/) {
  Guarded([&] {
    // One move can change both answers, so both are announced, and only a value that differs gives
    // a signal.
    announcer.Announce(TViewPart::Setting, "CanUndoView");
    announcer.Announce(TViewPart::Setting, "CanRedoView");
  });
}

// --- Input

bool OGLViewWidgetPrivate::NumberPadKey(const QKeyEvent& event) {
  // The keypad modifier keeps the digit row and the ordinary Home, End and Page Down keys out of
  // this.
  if (!(event.modifiers() & Qt::KeypadModifier) || !navigation.Enabled()) return false;
  // Pad 1 shows the front, Ctrl with pad 1 the back.
  const bool opposite = event.modifiers() & Qt::ControlModifier;
  // Without Num Lock the pad's keys come as their second meaning.
  switch (event.key()) {
    case Qt::Key_1:
    case Qt::Key_End: return navigation.SetStandardView(opposite ? svBack : svFront);
    case Qt::Key_3:
    case Qt::Key_PageDown: return navigation.SetStandardView(opposite ? svLeft : svRight);
    case Qt::Key_7:
    case Qt::Key_Home: return navigation.SetStandardView(opposite ? svBottom : svTop);
    case Qt::Key_5:
    case Qt::Key_Clear:
      return navigation.SetProjection(navigation.Projection() == prOrthographic ? prPerspective : prOrthographic);
    default: return false;
  }
}

bool OGLViewWidgetPrivate::NativeGesture(const QNativeGestureEvent& event, QPointF offset) {
  if (!navigation.Enabled()) return false;
  const QPoint at = (event.position() + offset).toPoint();
  switch (event.gestureType()) {
    case Qt::ZoomNativeGesture: navigation.Pinch(event.value(), at.x(), at.y()); return true;
    // The scene turns the way the fingers turn.
    case Qt::RotateNativeGesture: navigation.TurnGesture(event.value()); return true;
    case Qt::PanNativeGesture: navigation.PanGesture(event.delta().x(), event.delta().y(), at.x(), at.y()); return true;
    case Qt::SmartZoomNativeGesture: navigation.ShowEntireScene(); return true;
    // These carry no movement, but count as used so that the whole gesture stays with the
    // navigation.
    case Qt::BeginNativeGesture:
    case Qt::EndNativeGesture: return true;
    default: return false;
  }
}

bool OGLViewWidgetPrivate::GestureOrTouch(QEvent& event, QPointF offset) {
  bool used = false;
  switch (event.type()) {
    case QEvent::NativeGesture: used = NativeGesture(static_cast<const QNativeGestureEvent&>(event), offset); break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: used = Touch(static_cast<const QTouchEvent&>(event), offset); break;
    default: break;
  }
  // Accepted, so that Qt makes no mouse events of a used touch as well.
  if (used) event.accept();
  return used;
}

// One finger acts as a drag with the left button; two or more zoom and pan together.
bool OGLViewWidgetPrivate::Touch(const QTouchEvent& event, QPointF offset) {
  if (!navigation.Enabled()) return false;
  const QList<QEventPoint>& points = event.points();
  int down = 0;
  QPointF first, second;
  for (const QEventPoint& p : points) {
    // A lifted finger is still listed in the event that reports it, so it must not count as down.
    if (p.state() == QEventPoint::Released) continue;
    (down == 0 ? first : second) = p.position() + offset;
    // With three or more fingers, second is overwritten each time and ends as the last one listed.
    ++down;
  }
  if (event.type() == QEvent::TouchEnd || event.type() == QEvent::TouchCancel) down = 0;
  // A change in the number of fingers starts the gesture anew from where they are.
  if (down != touch_fingers) {
    // Closes the drag before the new count takes over. Going from one finger to two releases the
    // button here, then records spread and centre; nothing moves until the next update.
    if (touch_fingers == 1) navigation.MouseUp(TMouseButton::mbLeft, 0, 0, 0);
    touch_fingers = down;
    if (down == 1) {
      navigation.MouseDown(TMouseButton::mbLeft, ssLeft, int(std::lround(first.x())), int(std::lround(first.y())));
    } else if (down >= 2) {
      touch_spread = QLineF(first, second).length();
      touch_centre = (first + second) / 2.0;
    }
    return true;
  }
  if (down == 1) {
    navigation.MouseMove(ssLeft, int(std::lround(first.x())), int(std::lround(first.y())));
  } else if (down >= 2) {
    const double spread = QLineF(first, second).length();
    const QPointF centre = (first + second) / 2.0;
    const QPoint at = centre.toPoint();
    // Fingers going from (100,100) and (200,100) to (90,100) and (230,100) take the spread from
    // 100 to 140 about (160,100); the centre moved from (150,100), so the pan below is (10,0).
    navigation.Spread(touch_spread, spread, at.x(), at.y());
    const QPointF moved = centre - touch_centre;
    if (!moved.isNull()) navigation.PanGesture(moved.x(), moved.y(), at.x(), at.y());
    touch_spread = spread;
    touch_centre = centre;
  }
  return true;
}

bool OGLViewWidgetPrivate::GizmoPress(const QMouseEvent& event) {
  if (event.button() != Qt::LeftButton || !navigation.Enabled()) return false;
  const QPointF p = event.position();
  const std::optional<int> axis = TOGLViewPrivate::Of(*view).GizmoAxisAt(p.x(), p.y());
  if (!axis) return false;
  // Indexed by the gizmo's axis without a check, so the axis must be 0, 1 or 2: 0 gives the right
  // view, 1 the top, 2 the front.
  static constexpr OGLViewWidget::StandardView kFromAxis[] = {OGLViewWidget::RightView, OGLViewWidget::TopView,
                                                              OGLViewWidget::FrontView};
  widget.setStandardView(kFromAxis[*axis]);
  return true;
}
