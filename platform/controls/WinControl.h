/// @file
/// TWinControl: a control with a window of its own, created on demand.
///
/// Handle() returns the window (a QWidget), creating it first when there is
/// none; the parent's window is created before the child's. A control without
/// a parent window cannot have a child window and raises EInvalidOperation; a
/// top-level window (a form) clears WS_CHILD in AdjustWindowParams, and a
/// control placed in a widget outside the control tree names that widget with
/// SetParentWidget.
///
/// Window life: AdjustWindowParams shapes the parameters, CreateWindowWidget
/// makes the widget, WMCreate runs once it exists, and the child controls get
/// their windows. DestroyHandle takes the children's windows down first, then
/// runs WMDestroy while the window still exists, then deletes it. A class that
/// overrides WMDestroy calls DestroyHandle() in its own destructor so that its
/// override still runs when the control is destroyed.
///
/// CS_OWNDC gives the window its own native surface (a QWindow inside a
/// container widget) that stays the same for the window's whole life, with the
/// GL surface made for it (platform/gl/Surface.h): pixel format, rendering
/// context, palette and the platform's rule for when a frame can be drawn.
/// The keyboard focus is the container's, as any widget's: the native surface
/// takes none, and a press on it activates the window and focuses the
/// container (by its focus policy) as a press on a widget does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/model/Export.h"

class QWidget;
class QWindow;
class TGLSurface;
class TWinControlPrivate;

/// A control with a window of its own, created on demand, that holds child controls.
class OGL_EXPORT TWinControl : public TControl {
  DECLARE_CLASS_INFO(TWinControl)

 public:
  /// Makes a windowed control owned by `owner`; its window is made when first needed.
  explicit TWinControl(TComponent* owner);
  /// Destroys the window first, then the child controls; owned components go after.
  ~TWinControl() override;

  /// The window, created when there is none yet.
  QWidget* Handle();
  /// Whether the window exists.
  bool HandleAllocated() const { return Link() != nullptr; }
  /// Creates the window if there is none.
  void HandleNeeded() { Handle(); }
  /// Destroys the window (the children's first), running WMDestroy() while it exists.
  void DestroyHandle();
  /// A new window in place of the old one (when there was one).
  void RecreateWnd();

  /// Asks for a paint of the whole client area, without erasing the background.
  /// Served at the next turn of the event loop; requests made before then give
  /// one paint. Does nothing while there is no window.
  void Invalidate();

  /// The GL surface of a window created with CS_OWNDC (platform/gl/Surface.h);
  /// null otherwise. It lives as long as the window.
  TGLSurface* GLSurface() const;
  /// Its drawable: the window's own native surface.
  QWindow* OwnSurface() const;
  /// Whether a frame drawn on the own surface now reaches the screen (X11: the
  /// surface is exposed; Wayland: it is realised and visible). False without a
  /// window or without an own surface.
  bool CanDrawNow() const;
  ///@{
  /// The window's style bits while the window exists (0 otherwise).
  std::uint32_t WindowStyle() const { return window_style_; }
  void SetWindowStyle(std::uint32_t style) { window_style_ = style; }
  ///@}

  ///@{
  /// A parent widget outside the control tree (used while Parent() is none):
  /// the window is made inside it. The widget must outlive the window.
  QWidget* ParentWidget() const;
  void SetParentWidget(QWidget* widget);
  ///@}

  /// How many child controls lie in this one.
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  /// The child control at `index`, in the order they were put in.
  TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

  /// The child controls owned by `root`, in the order they were put in.
  void GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override;

  /// Passes the news to the child controls; true when one of them realised a palette.
  bool SystemPaletteChanged(bool foreground) override;

  TWinControl* AsWindowed() override { return this; }

 protected:
  /// The window-creation parameters hook. The base asks for a visible child
  /// window at the control's bounds.
  virtual void AdjustWindowParams(TCreateParams& params);
  /// Makes the window of a control without CS_OWNDC (a CS_OWNDC window is a
  /// container around its native surface). The base makes a plain widget;
  /// override it to show another widget (a scroll bar) as the window.
  virtual std::unique_ptr<QWidget> CreateWindowWidget(const TCreateParams& params);
  /// The window exists (with its native surface, if any) / is about to go.
  virtual void WMCreate() {}
  /// The window is about to go.
  virtual void WMDestroy() {}
  /// A paint of the window is due. The base does nothing.
  virtual void PaintWindow() {}

  void ParentWindowCreated() override;
  void ParentWindowDestroying() override;
  void ApplyWidgetState() override;

 private:
  friend class TWinControlInput;
  friend void UpdateChildList(TWinControl& parent, TControl& child);

  void CreateHandle();
  /// Puts `control` into the child list or takes it out, as its Parent() now
  /// says; a call that changes nothing does nothing. TControl::SetParent calls
  /// it after each change of parent.
  void UpdateChildList(TControl& control);

  std::vector<TControl*> controls_;
  std::uint32_t window_style_ = 0;
  /// What the window holds beyond its model's properties.
  std::unique_ptr<TWinControlPrivate> d_;
};
