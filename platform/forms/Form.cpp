/*
 * Ties a form built from a description to a toolkit window. ReadDescription creates the components
 * and binds the form's fields; Show has the window made and puts its controls in focus order. The
 * caption, font and bounds are kept in the form, so they can be set before there is a window and
 * are applied when it is made; later changes go straight to it. Closing runs the other way: the
 * window's close event reaches WindowClosed, which hides the form and then tells OnWindowClosed.
 */
#include "platform/forms/Form.h"

#include <QCloseEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/model/Exception.h"
#include "platform/model/Published.h"
#include "platform/storedform/StoredForm.h"

DEFINE_CLASS_INFO(TForm, TWinControl,
                  TProperties{
                      published::String<&TForm::Caption, &TForm::SetCaption>("Caption"),
                      published::Object<&TForm::Font, &TForm::SetFont>("Font"),
                      published::Integer<&TForm::PixelsPerInch, &TForm::SetPixelsPerInch>("PixelsPerInch"),
                      published::Integer<&TForm::TextHeight, &TForm::SetTextHeight>("TextHeight"),
                  })

// The form's window: tells the form when the user closes it.
class TFormWindow final : public QWidget {
 public:
  explicit TFormWindow(TForm& form) : form_(form) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    QWidget::closeEvent(event);
    // A refused close leaves the window open, so the form hears only of an accepted one.
    if (event->isAccepted()) form_.WindowClosed();
  }

 private:
  TForm& form_;
};

TForm::TForm(TComponent* owner) : TWinControl(owner), font_(std::make_unique<TFont>()) {
  // A form stays hidden until it is shown; building it shows nothing.
  SetVisible(false);
  font_->OnChange = TNotifyEvent::Bind<&TForm::FontChanged>(this);
}

TForm::~TForm() {
  BeginDestruction();
  // The window goes before the font it shows.
  DestroyHandle();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (QWidget* w = Widget()) w->setWindowTitle(QString::fromStdString(caption_));
}

void TForm::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  ApplyWindowGeometry();
}

void TForm::Show() {
  // The widgets must exist before the focus order is set, because ApplyTabOrder skips controls
  // without one.
  HandleNeeded();
  ApplyTabOrder();
  SetVisible(true);
  if (QWidget* w = Widget()) w->raise();
}

void TForm::Close() {
  if (QWidget* w = Widget()) w->close();
}

void TForm::WindowClosed() {
  // The qualified call bypasses overrides of SetVisible, as the window is already closing. It
  // comes before the event, so handlers run after the form is marked hidden.
  TControl::SetVisible(false);
  OnWindowClosed(this);
}

void TForm::GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const {
  TWinControl::GetChildren(proc, root);
  TComponent::GetChildren(proc, root);
}

void TForm::ReadDescription(std::string_view description, std::initializer_list<TFormField> fields) {
  ReadComponent(description, *this);
  // Fields are bound only after the whole description is read, so code that runs during reading
  // can't rely on them. The first failure throws, leaving earlier fields bound and later ones
  // untouched.
  for (const TFormField& field : fields) {
    TComponent* c = FindComponent(field.Name());
    if (c == nullptr) {
      throw EInvalidOperation(Name() + ": the description has no component " + std::string(field.Name()));
    }
    // On a class mismatch Bind has already set the field to null, since it stores the result of
    // the cast before testing it.
    if (!field.Bind(c)) {
      throw EInvalidOperation(Name() + ": " + std::string(field.Name()) + " is a " + std::string(c->ClassName()) +
                              ", not a " + std::string(field.ClassName()));
    }
  }
}

void TForm::AdjustWindowParams(TCreateParams& params) {
  TWinControl::AdjustWindowParams(params);
  // A top-level window: no parent, and hidden until shown.
  params.Style &= ~(WS_CHILD | WS_VISIBLE);
  if (Visible()) params.Style |= WS_VISIBLE;
  params.WndParent = nullptr;
}

std::unique_ptr<QWidget> TForm::CreateWindowWidget(const TCreateParams& /*params*/) {
  auto window = std::make_unique<TFormWindow>(*this);
  window->setWindowTitle(QString::fromStdString(caption_));
  window->setFont(font_->ToQFont());
  return window;
}

// Bounds set before the window existed had no widget to act on, so they are applied here.
void TForm::WMCreate() { ApplyWindowGeometry(); }

void TForm::FontChanged(TObject* /*sender*/) {
  if (QWidget* w = Widget()) w->setFont(font_->ToQFont());
}

void TForm::ApplyWindowGeometry() {
  QWidget* w = Widget();
  if (w == nullptr) return;
  w->move(Left(), Top());
  // A form of 300 by 200 gets a window of 300 - 8 = 292 by 200 - 8 - 19 = 173. A form smaller than
  // its frame would give a negative size, which is raised to 0.
  w->resize(std::max(0, ClientWidth()), std::max(0, ClientHeight()));
}

void TForm::ApplyTabOrder() {
  std::vector<TWinControl*> stops;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* c = dynamic_cast<TWinControl*>(Controls(i));
    if (c && c->TabStop() && c->Widget()) stops.push_back(c);
  }
  // Controls with equal TabOrder keep their order in Controls, which is why the sort must be
  // stable.
  std::stable_sort(stops.begin(), stops.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  // Links neighbours in pairs: stops A, B, C give A to B, then B to C. With fewer than two stops
  // the loop does nothing.
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
}
