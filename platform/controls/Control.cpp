/*
 * Keeps a control's bounds, cursor, hint, visibility and parent in the control itself, and mirrors
 * them onto a QWidget that exists only while the window link does. Setters store the value first
 * and touch the widget only if there is one, so a control can be set up before its parent has a
 * window. SetParent makes and drops the widget as the control moves between parents. Input runs
 * the other way: TControlInput receives it and calls the control's event methods, which fire the
 * handlers.
 */
#include "platform/controls/Control.h"

#include <QCursor>
#include <QWidget>

#include "platform/controls/ControlInput.h"
#include "platform/controls/ControlPrivate.h"
#include "platform/controls/ParentWindow.h"
#include "platform/controls/WindowLink.h"
#include "platform/model/Exception.h"

namespace {
// A cursor added here also needs a case in CursorShape, or it shows as the arrow.
const TIntIdents kCursorIdents{
    {crDefault, "crDefault"}, {crNone, "crNone"},           {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},     {crHourGlass, "crHourGlass"}, {crHandPoint, "crHandPoint"},
};

Qt::CursorShape CursorShape(TCursor cursor) {
  switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    // Takes crArrow and any value not listed; ApplyWidgetState deals with crDefault before it gets
    // here.
    default: return Qt::ArrowCursor;
  }
}

// A top-level window is placed by its frame (move) and sized by its client
// area (resize); a child widget takes the bounds as its geometry.
void Place(QWidget& w, int left, int top, int width, int height) {
  if (w.isWindow()) {
    w.move(left, top);
    w.resize(width, height);
  } else {
    w.setGeometry(left, top, width, height);
  }
}
}  // namespace

// Only the bounds and these three are published here; subclasses publish the
// rest of the control properties again where they want them.
DEFINE_CLASS_INFO(TControl, TComponent,
                  TProperties{
                      published::Integer<&TControl::Left, &TControl::SetLeft>("Left"),
                      published::Integer<&TControl::Top, &TControl::SetTop>("Top"),
                      published::Integer<&TControl::Width, &TControl::SetWidth>("Width"),
                      published::Integer<&TControl::Height, &TControl::SetHeight>("Height"),
                      published::Integer<&TControl::Cursor, &TControl::SetCursor>("Cursor")
                          .Default(crDefault)
                          .WithIdents(&kCursorIdents),
                      published::String<&TControl::Hint, &TControl::SetHint>("Hint"),
                      published::Integer<&TControl::HelpContext, &TControl::SetHelpContext>("HelpContext").Default(0),
                  })

TControl::TControl(TComponent* owner) : TComponent(owner), d_(std::make_unique<TControlPrivate>()) {}

TControl::~TControl() {
  BeginDestruction();
  // Takes the control off its parent's child list and drops the widget. With no parent SetParent
  // returns at once, so the reset below is what releases a link held without one.
  SetParent(nullptr);
  d_->link.reset();
}

TWindowLink* TControl::Link() const { return d_->link.get(); }
// Null until a widget is attached and again after it is detached, so callers test it each time.
QWidget* TControl::Widget() const { return d_->link ? d_->link->Widget() : nullptr; }

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (QWidget* w = Widget()) Place(*w, left, top, width, height);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Walks up from the new parent before anything changes, so a refused move leaves the control
  // where it was. If A holds B and B holds C, giving A the parent C visits C, B, then A, and
  // throws. A null parent skips the loop.
  for (TWinControl* p = parent; p; p = AsControl(*p).Parent()) {
    if (&AsControl(*p) == this) throw EInvalidOperation("A control cannot have itself or a child as its parent");
  }
  if (TWinControl* old = parent_) {
    // The widget goes while parent_ still names the old parent. Both UpdateChildList calls take
    // the same kind of arguments; what differs is parent_, cleared before this one and set before
    // the next, so keep that order.
    ParentWindowDestroying();
    parent_ = nullptr;
    UpdateChildList(*old, *this);
  }
  if (parent) {
    parent_ = parent;
    UpdateChildList(*parent, *this);
    // Under a parent with no window yet the control stays without a widget; TellParentWindow can
    // have it made later.
    if (ParentHandleAllocated(*parent)) ParentWindowCreated();
  }
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  if (QWidget* w = Widget()) w->setVisible(visible);
}

void TControl::SetTabStop(bool tab_stop) {
  tab_stop_ = tab_stop;
  if (d_->link) ApplyWidgetState();
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (d_->link) ApplyWidgetState();
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  if (d_->link) ApplyWidgetState();
}

TComponent* TControl::GetParentComponent() const { return parent_ ? &AsControl(*parent_) : nullptr; }

void TControl::SetParentComponent(TComponent* parent) {
  // When AsParentWindow gives null, the current parent stays; this path never detaches the
  // control.
  if (TWinControl* p = AsParentWindow(parent)) SetParent(p);
}

bool TControl::SystemPaletteChanged(bool /*foreground*/) { return false; }

// Null means no widget: ParentWindowCreated then attaches nothing, and the setters only store.
std::unique_ptr<QWidget> TControl::CreateWidget(QWidget* /*parent*/) { return nullptr; }

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  on_mouse_down_(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { on_mouse_move_(this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  on_mouse_up_(this, button, shift, x, y);
}

void TControl::Click() { on_click_(this); }
void TControl::DblClick() { on_dbl_click_(this); }
void TControl::MouseWheel(TShiftState shift, int angle, int pixel, int x, int y) {
  on_mouse_wheel_(this, shift, angle, pixel, x, y);
}
void TControl::KeyDown(TKey key, TShiftState shift) { on_key_down_(this, key, shift); }
void TControl::KeyUp(TKey key, TShiftState shift) { on_key_up_(this, key, shift); }
void TControl::DoEnter() { on_enter_(this); }
void TControl::DoExit() { on_exit_(this); }

void TControl::WidgetGeometryChanged() {
  const QWidget* w = Widget();
  // A window's geometry() excludes the frame, while Place moves it by the frame. With the frame at
  // 100 and a title bar of 30, storing 130 as the top would push the window down at the next
  // Place.
  if (!w || w->isWindow()) return;
  const QRect g = w->geometry();
  left_ = g.x();
  top_ = g.y();
  width_ = g.width();
  height_ = g.height();
}

void TControl::ParentWindowCreated() {
  // A second call finds the link and keeps the existing widget.
  if (d_->link || !parent_) return;
  std::unique_ptr<QWidget> widget = CreateWidget(ParentHandle(*parent_));
  if (!widget) return;
  AttachWidget(std::move(widget), std::make_unique<TControlInput>(*this));
  // Comes last, so the widget has its bounds and cursor before it shows. Qt keeps a child added to
  // a visible parent hidden until told otherwise.
  Widget()->setVisible(visible_);
}

void TControl::ParentWindowDestroying() { DetachWidget(); }

void TControl::TellParentWindow(TControl& child, bool created) {
  if (created) {
    child.ParentWindowCreated();
  } else {
    child.ParentWindowDestroying();
  }
}

void TControl::AttachWidget(std::unique_ptr<QWidget> widget, std::unique_ptr<TWindowInput> input) {
  QWidget* w = widget.get();
  // The link takes over the widget, hence the raw pointer saved above. It must be in place before
  // ApplyWidgetState, which finds the widget through it.
  d_->link = std::make_unique<TWindowLink>(std::move(input), std::move(widget));
  Place(*w, left_, top_, width_, height_);
  ApplyWidgetState();
}

// The stored properties survive, so a later AttachWidget puts them on the new widget.
void TControl::DetachWidget() { d_->link.reset(); }

void TControl::ApplyWidgetState() {
  QWidget* w = Widget();
  if (!w) return;
  if (cursor_ == crDefault) {
    // Lets the widget inherit its parent's cursor, which setting an arrow would override.
    w->unsetCursor();
  } else {
    w->setCursor(QCursor(CursorShape(cursor_)));
  }
  w->setToolTip(QString::fromStdString(hint_));
}

// --- The widget's input, passed on by the window link

void TControlInput::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  control_.MouseDown(button, shift, x, y);
}
void TControlInput::MouseMove(TShiftState shift, int x, int y) { control_.MouseMove(shift, x, y); }
void TControlInput::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  control_.MouseUp(button, shift, x, y);
}
void TControlInput::Click() { control_.Click(); }
void TControlInput::DblClick() { control_.DblClick(); }
void TControlInput::MouseWheel(TShiftState shift, int angle, int pixel, int x, int y) {
  control_.MouseWheel(shift, angle, pixel, x, y);
}
void TControlInput::KeyDown(TKey key, TShiftState shift) { control_.KeyDown(key, shift); }
void TControlInput::KeyUp(TKey key, TShiftState shift) { control_.KeyUp(key, shift); }
void TControlInput::Focus(bool focused) {
  if (focused) {
    control_.DoEnter();
  } else {
    control_.DoExit();
  }
}
void TControlInput::GeometryChanged() { control_.WidgetGeometryChanged(); }
