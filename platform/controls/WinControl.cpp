#include "platform/controls/WinControl.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/controls/ControlInput.h"
#include "platform/controls/ControlPrivate.h"
#include "platform/controls/ParentWindow.h"
#include "platform/controls/WindowLink.h"
#include "platform/gl/Surface.h"
#include "platform/model/Exception.h"

DEFINE_CLASS_INFO(TWinControl, TControl)

// A windowed control's input: a control's, and the paint cycle of its window.
class TWinControlInput final : public TControlInput {
 public:
  explicit TWinControlInput(TWinControl& control) : TControlInput(control), control_(control) {}
  void Paint() override { control_.PaintWindow(); }

 private:
  // Kept beside the base's private TControl reference because PaintWindow() is declared in
  // TWinControl, whose friend declaration lets this class call the protected hook.
  TWinControl& control_;
};

TControl& AsControl(TWinControl& parent) { return parent; }
QWidget* ParentHandle(TWinControl& parent) { return parent.Handle(); }
bool ParentHandleAllocated(const TWinControl& parent) { return parent.HandleAllocated(); }
void UpdateChildList(TWinControl& parent, TControl& child) { parent.UpdateChildList(child); }
TWinControl* AsParentWindow(TComponent* component) { return dynamic_cast<TWinControl*>(component); }

TWinControl::TWinControl(TComponent* owner) : TControl(owner), d_(std::make_unique<TWinControlPrivate>()) {}

TWinControl::~TWinControl() {
  BeginDestruction();
  DestroyHandle();
  // SetParent(nullptr) makes UpdateChildList() erase the child, so each pass takes a fresh back()
  // instead of iterating over a shrinking vector.
  while (!controls_.empty()) {
    TControl* last = controls_.back();
    // Its window went with ours above; this only takes it off the list.
    last->SetParent(nullptr);
    delete last;
  }
}

QWidget* TWinControl::Handle() {
  if (!HandleAllocated()) CreateHandle();
  return Link()->Widget();
}

void TWinControl::CreateHandle() {
  TCreateParams params;
  // The parent's window comes first; making it may already have made ours.
  params.WndParent = Parent() ? Parent()->Handle() : d_->parent_widget.data();
  if (HandleAllocated()) return;
  AdjustWindowParams(params);
  if ((params.Style & WS_CHILD) && !params.WndParent) {
    throw EInvalidOperation("Control '" + Name() +
                            "' has no parent window: set its Parent, or SetParentWidget to put it in a widget");
  }
  window_style_ = params.Style;
  std::unique_ptr<QWidget> widget;
  std::unique_ptr<TGLSurface> surface;
  if (params.WindowClassStyle & CS_OWNDC) {
    // The container takes the drawable over and deletes it with itself. The
    // drawable is realised when first needed (or when shown).
    surface = std::make_unique<TGLSurface>();
    // The keyboard is the container's, as any widget's: a container clears
    // Qt's focus widget when its drawable takes the focus itself.
    surface->Drawable()->setFlag(Qt::WindowDoesNotAcceptFocus);
    widget.reset(QWidget::createWindowContainer(surface->HandOverDrawable(), params.WndParent));
  } else {
    widget = CreateWindowWidget(params);
  }
  AttachWidget(std::move(widget), std::make_unique<TWinControlInput>(*this));
  Link()->SetSurface(std::move(surface));
  try {
    // Before the window is shown: a native surface is still unrealised here.
    WMCreate();
    for (TControl* c : std::vector<TControl*>(controls_)) TellParentWindow(*c, true);
  } catch (...) {
    DestroyHandle();
    throw;
  }
  Link()->Widget()->setVisible((params.Style & WS_VISIBLE) != 0);
}

// A visible control gets 1 | 2 = 3 and is shown at the end of CreateHandle(); a hidden one gets 1,
// so its window is made but stays hidden.
void TWinControl::AdjustWindowParams(TCreateParams& params) { params.Style = WS_CHILD | (Visible() ? WS_VISIBLE : 0u); }

std::unique_ptr<QWidget> TWinControl::CreateWindowWidget(const TCreateParams& params) {
  return std::make_unique<QWidget>(params.WndParent);
}

void TWinControl::ApplyWidgetState() {
  TControl::ApplyWidgetState();
  // A window takes focus when clicked; TabStop lets Tab reach it too.
  if (QWidget* w = Widget()) w->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TWinControl::DestroyHandle() {
  if (!HandleAllocated()) return;
  for (TControl* c : std::vector<TControl*>(controls_)) TellParentWindow(*c, false);
  WMDestroy();
  DetachWidget();
  window_style_ = 0;
}

void TWinControl::RecreateWnd() {
  if (!HandleAllocated()) return;
  DestroyHandle();
  CreateHandle();
}

void TWinControl::Invalidate() {
  if (TWindowLink* link = Link()) link->RequestPaint();
}

TGLSurface* TWinControl::GLSurface() const { return Link() ? Link()->Surface() : nullptr; }

QWindow* TWinControl::OwnSurface() const {
  const TGLSurface* surface = GLSurface();
  return surface ? surface->Drawable() : nullptr;
}

// Unlike TWindowLink::CanDraw(), this is false for a window without an own surface.
bool TWinControl::CanDrawNow() const {
  const TGLSurface* surface = GLSurface();
  return surface && surface->CanDraw();
}

QWidget* TWinControl::ParentWidget() const { return d_->parent_widget; }

void TWinControl::SetParentWidget(QWidget* widget) {
  if (widget == d_->parent_widget) return;
  DestroyHandle();
  d_->parent_widget = widget;
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const {
  for (TControl* c : controls_) {
    if (c->Owner() == root) proc(c);
  }
}

bool TWinControl::SystemPaletteChanged(bool foreground) {
  bool realised = false;
  // The call stands left of || so that every child hears the news; the other way round, the first
  // true would skip the rest.
  for (TControl* c : controls_) realised = c->SystemPaletteChanged(foreground) || realised;
  return realised;
}

void TWinControl::ParentWindowCreated() { HandleNeeded(); }

void TWinControl::ParentWindowDestroying() { DestroyHandle(); }

void TWinControl::UpdateChildList(TControl& control) {
  const auto it = std::find(controls_.begin(), controls_.end(), &control);
  const bool listed = it != controls_.end();
  if (control.Parent() == this && !listed) controls_.push_back(&control);
  // push_back may invalidate `it`, but the two conditions exclude each other, so erase gets a
  // valid iterator.
  if (control.Parent() != this && listed) controls_.erase(it);
}
