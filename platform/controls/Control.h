/// @file
/// TControl: a component with a place on a parent window.
///
/// A control has bounds (Left, Top, Width, Height) in its parent's client
/// coordinates and may belong to a windowed parent (TWinControl). A control that
/// is not windowed can still show a widget of its own: override CreateWidget,
/// and the widget is made inside the parent's window whenever that window exists,
/// placed at the control's bounds, and destroyed with it.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/ControlTypes.h"
#include "platform/model/Color.h"
#include "platform/model/Component.h"
#include "platform/model/Export.h"

class QWidget;
class TControlInput;
class TControlPrivate;
class TWinControl;
class TWindowInput;
class TWindowLink;

/// A component with a place on a parent window: bounds, visibility, colour, input events.
class OGL_EXPORT TControl : public TComponent {
  DECLARE_CLASS_INFO(TControl)

 public:
  /// Makes a control owned by `owner`, with no parent yet.
  explicit TControl(TComponent* owner);
  ~TControl() override;

  ///@{
  /// The bounds in the parent's client coordinates; every setter goes through SetBounds().
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  virtual void SetBounds(int left, int top, int width, int height);
  ///@}

  ///@{
  /// The client area; a plain control has no frame, so it is the whole control.
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  virtual void SetClientWidth(int width) { SetWidth(width); }
  virtual void SetClientHeight(int height) { SetHeight(height); }
  ///@}

  /// The windowed control the control lies in; nullptr for none.
  TWinControl* Parent() const { return parent_; }
  /// Moves the control into `parent` (none: out of any). A windowed control's
  /// window does not survive the move; it is made again under the new parent.
  virtual void SetParent(TWinControl* parent);

  ///@{
  /// Whether the control is shown (when its parent is).
  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  ///@}
  ///@{
  /// The background colour.
  TColor Color() const { return color_; }
  virtual void SetColor(TColor color) { color_ = color; }
  ///@}
  ///@{
  /// How the control aligns in its parent, as read from a description.
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align) { align_ = align; }
  ///@}
  ///@{
  /// Whether Tab stops at the control.
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop);
  ///@}
  ///@{
  /// The control's place in its form's Tab order.
  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int tab_order) { tab_order_ = tab_order; }
  ///@}
  ///@{
  /// The mouse cursor over the control.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  ///@}
  ///@{
  /// The tool tip.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  ///@}
  ///@{
  /// A help topic number, kept as read.
  int HelpContext() const { return help_context_; }
  void SetHelpContext(int context) { help_context_ = context; }
  ///@}

  ///@{
  /// Told, with the control as sender, when it is clicked.
  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(const TNotifyEvent& e) { on_click_ = e; }
  ///@}
  ///@{
  /// Told when the control gets the keyboard focus.
  const TNotifyEvent& OnEnter() const { return on_enter_; }
  void SetOnEnter(const TNotifyEvent& e) { on_enter_ = e; }
  ///@}
  ///@{
  /// Told when the control loses the keyboard focus.
  const TNotifyEvent& OnExit() const { return on_exit_; }
  void SetOnExit(const TNotifyEvent& e) { on_exit_ = e; }
  ///@}
  ///@{
  /// Told when a mouse button goes down over the control, in its client coordinates.
  const TMouseEvent& OnMouseDown() const { return on_mouse_down_; }
  void SetOnMouseDown(const TMouseEvent& e) { on_mouse_down_ = e; }
  ///@}
  ///@{
  /// Told when the mouse moves over the control, in its client coordinates.
  const TMouseMoveEvent& OnMouseMove() const { return on_mouse_move_; }
  void SetOnMouseMove(const TMouseMoveEvent& e) { on_mouse_move_ = e; }
  ///@}
  ///@{
  /// Told when a mouse button goes up, in the control's client coordinates.
  const TMouseEvent& OnMouseUp() const { return on_mouse_up_; }
  void SetOnMouseUp(const TMouseEvent& e) { on_mouse_up_ = e; }
  ///@}
  ///@{
  /// Told, with the control as sender, when it is double-clicked.
  const TNotifyEvent& OnDblClick() const { return on_dbl_click_; }
  void SetOnDblClick(const TNotifyEvent& e) { on_dbl_click_ = e; }
  ///@}
  ///@{
  /// Told when the wheel turns or a touchpad scrolls over the control.
  const TMouseWheelEvent& OnMouseWheel() const { return on_mouse_wheel_; }
  void SetOnMouseWheel(const TMouseWheelEvent& e) { on_mouse_wheel_ = e; }
  ///@}
  ///@{
  /// Keys while the control's widget has the keyboard.
  const TKeyEvent& OnKeyDown() const { return on_key_down_; }
  void SetOnKeyDown(const TKeyEvent& e) { on_key_down_ = e; }
  const TKeyEvent& OnKeyUp() const { return on_key_up_; }
  void SetOnKeyUp(const TKeyEvent& e) { on_key_up_ = e; }
  ///@}

  /// The widget that shows this control: a windowed control's window, or what
  /// CreateWidget gave. Null while there is none.
  QWidget* Widget() const;

  /// A control is written inside its parent's block and gets the parent back on reading.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  /// The system palette changed (foreground: this program's window is active).
  /// True when the control realised a palette of its own.
  virtual bool SystemPaletteChanged(bool foreground);

  /// This control as a windowed one; null for a control without a window of its own.
  virtual TWinControl* AsWindowed() { return nullptr; }

 protected:
  /// Non-windowed controls: the widget to show inside `parent` (the parent's
  /// window). The default shows nothing.
  virtual std::unique_ptr<QWidget> CreateWidget(QWidget* parent);

  /// Input from the widget; the defaults fire the matching events.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  /// The mouse moved; the default tells OnMouseMove.
  virtual void MouseMove(TShiftState shift, int x, int y);
  /// A mouse button went up; the default tells OnMouseUp.
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  /// The control was clicked; the default tells OnClick.
  virtual void Click();
  /// The control was double-clicked; the default tells OnDblClick.
  virtual void DblClick();
  /// The wheel turned or a touchpad scrolled; the default tells OnMouseWheel.
  virtual void MouseWheel(TShiftState shift, int angle, int pixel, int x, int y);
  /// A key went down; the default tells OnKeyDown.
  virtual void KeyDown(TKey key, TShiftState shift);
  /// A key went up; the default tells OnKeyUp.
  virtual void KeyUp(TKey key, TShiftState shift);
  /// The control got the focus; the default tells OnEnter.
  virtual void DoEnter();
  /// The control lost the focus; the default tells OnExit.
  virtual void DoExit();

  /// The widget was moved or resized by Qt (a layout, the user). The default
  /// takes the new geometry of a child widget as the control's bounds.
  virtual void WidgetGeometryChanged();

  /// The parent's window now exists / is about to go: make or drop ours.
  virtual void ParentWindowCreated();
  /// The parent's window is about to go: a control with a widget drops it.
  virtual void ParentWindowDestroying();
  /// How a windowed control tells its child controls about its window: a
  /// subclass may call the two hooks above only on objects of its own class.
  static void TellParentWindow(TControl& child, bool created);

  /// Copies cursor and hint to the widget; a windowed control adds its focus policy.
  virtual void ApplyWidgetState();

 private:
  /// The input of the widget reaches the hooks above through these two.
  friend class TControlInput;
  friend class TWinControl;

  /// Installs `widget` as this control's widget: geometry, state and event
  /// forwarding to `input`, but not yet shown. TWinControl uses it for its
  /// window, with an input of its own.
  void AttachWidget(std::unique_ptr<QWidget> widget, std::unique_ptr<TWindowInput> input);
  /// Drops the control's widget, if any.
  void DetachWidget();
  /// The widget and its event forwarding; nullptr while the control shows none.
  TWindowLink* Link() const;

  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  TColor color_ = clWindow;
  TAlign align_ = alNone;
  bool tab_stop_ = false;
  int tab_order_ = -1;
  TCursor cursor_ = crDefault;
  std::string hint_;
  int help_context_ = 0;
  TNotifyEvent on_click_;
  TNotifyEvent on_enter_;
  TNotifyEvent on_exit_;
  TMouseEvent on_mouse_down_;
  TMouseMoveEvent on_mouse_move_;
  TMouseEvent on_mouse_up_;
  TNotifyEvent on_dbl_click_;
  TMouseWheelEvent on_mouse_wheel_;
  TKeyEvent on_key_down_;
  TKeyEvent on_key_up_;

  /// What the control holds beyond its model's properties.
  std::unique_ptr<TControlPrivate> d_;
};
