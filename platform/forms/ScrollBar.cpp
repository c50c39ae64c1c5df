/*
 * Keeps the range, position and steps in its own fields and copies them into a QScrollBar while
 * there is one. Code changes the position through SetParams, which validates, stores and then
 * updates the bar; the user's moves arrive through the bar's valueChanged signal in BarMoved. Both
 * paths compare the new value with position_ and call Change only when it differs.
 */
#include "platform/forms/ScrollBar.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

#include "platform/model/Exception.h"

DEFINE_CLASS_INFO(TScrollBar, TWinControl,
                  TProperties{
                      published::Enum<&TScrollBar::Kind, &TScrollBar::SetKind>("Kind").Default(sbHorizontal),
                      published::Integer<&TScrollBar::LargeChange, &TScrollBar::SetLargeChange>("LargeChange")
                          .Default(1),
                      published::Integer<&TScrollBar::Max, &TScrollBar::SetMax>("Max").Default(100),
                      published::Integer<&TScrollBar::Min, &TScrollBar::SetMin>("Min").Default(0),
                      published::Integer<&TScrollBar::Position, &TScrollBar::SetPosition>("Position").Default(0),
                      published::Integer<&TScrollBar::SmallChange, &TScrollBar::SetSmallChange>("SmallChange")
                          .Default(1),
                      published::Integer<&TScrollBar::TabOrder, &TScrollBar::SetTabOrder>("TabOrder").Default(-1),
                      published::Bool<&TScrollBar::TabStop, &TScrollBar::SetTabStop>("TabStop").Default(true),
                      published::Event<&TScrollBar::OnChange, &TScrollBar::SetOnChange>("OnChange"),
                  })

namespace {
// Qt turns the arrow keys of a horizontal bar around (its scroll bars invert
// the controls for the sake of Page Up on vertical ones); the arrow that
// points towards the maximum must move towards it.
class TScrollBarWidget final : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (orientation() == Qt::Horizontal && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
      // In a left-to-right layout the right arrow gives true != false, towards the maximum; in a
      // right-to-left one the left arrow gives false != true, also towards the maximum.
      const bool towardsMax = (event->key() == Qt::Key_Right) != isRightToLeft();
      triggerAction(towardsMax ? SliderSingleStepAdd : SliderSingleStepSub);
      event->accept();
      return;
    }
    // Vertical bars, other keys and arrows with a modifier keep the toolkit's handling.
    QScrollBar::keyPressEvent(event);
  }
};
}  // namespace

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 16);
  // Agrees with the default of true declared for TabStop in the property table.
  SetTabStop(true);
}

TScrollBar::~TScrollBar() {
  BeginDestruction();
  // Done here and not left to the base destructor, from which a virtual call would no longer reach
  // this class's WMDestroy.
  DestroyHandle();
}

QScrollBar* TScrollBar::Bar() const { return static_cast<QScrollBar*>(Widget()); }

void TScrollBar::SetKind(TScrollBarKind kind) {
  if (kind == kind_) return;
  kind_ = kind;
  // Only the orientation changes; width and height stay, so the caller sets new bounds where a
  // turned bar needs them.
  if (QScrollBar* bar = Bar()) bar->setOrientation(kind_ == sbVertical ? Qt::Vertical : Qt::Horizontal);
}

void TScrollBar::SetSmallChange(int change) {
  small_change_ = change;
  UpdateBar();
}

void TScrollBar::SetLargeChange(int change) {
  large_change_ = change;
  UpdateBar();
}

void TScrollBar::SetParams(int position, int min, int max) {
  // Thrown before anything is stored, so a refused range leaves the old values intact. The check
  // also meets std::clamp's requirement that min is not above max.
  if (max < min) throw EInvalidOperation("Scroll bar property out of range");
  position = std::clamp(position, min, max);
  // Compared before position_ is overwritten. At position 70 in 0 to 100, a new maximum of 40
  // clamps the position to 40, which counts as a change.
  const bool changed = position != position_;
  min_ = min;
  max_ = max;
  position_ = position;
  UpdateBar();
  if (changed) Change();
}

std::unique_ptr<QWidget> TScrollBar::CreateWindowWidget(const TCreateParams& params) {
  auto bar = std::make_unique<TScrollBarWidget>(kind_ == sbVertical ? Qt::Vertical : Qt::Horizontal, params.WndParent);
  ApplyValues(*bar);
  // Connected only now, so that making the window reports no change.
  QObject::connect(bar.get(), &QScrollBar::valueChanged, bar.get(), [this](int value) { BarMoved(value); });
  return bar;
}

void TScrollBar::WMDestroy() {
  // The null arguments match every receiver and slot, so nothing the bar emits after this reaches
  // BarMoved.
  if (QScrollBar* bar = Bar()) QObject::disconnect(bar, &QScrollBar::valueChanged, nullptr, nullptr);
}

void TScrollBar::UpdateBar() {
  // Our position is already stored, so the bar's echo of it changes nothing.
  if (QScrollBar* bar = Bar()) ApplyValues(*bar);
}

void TScrollBar::ApplyValues(QScrollBar& bar) const {
  bar.setRange(min_, max_);
  bar.setValue(position_);
  bar.setSingleStep(small_change_);
  bar.setPageStep(large_change_);
}

void TScrollBar::BarMoved(int value) {
  if (value == position_) return;
  // Stored before Change runs, so a handler that reads Position gets the new value. The bar
  // already shows it and needs no update.
  position_ = value;
  Change();
}
