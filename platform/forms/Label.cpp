/*
 * Shows a caption through a QLabel inside the parent's window and keeps the label's bounds fitted
 * to the text. A new caption, a switch of AutoSize, the end of loading, the parent window's
 * creation and a font change each lead to AdjustBounds, which acts only with AutoSize on, a widget
 * present and loading over.
 */
#include "platform/forms/Label.h"

#include <QEvent>
#include <QLabel>

#include "platform/model/Published.h"

DEFINE_CLASS_INFO(TLabel, TControl,
                  TProperties{
                      published::Bool<&TLabel::AutoSize, &TLabel::SetAutoSize>("AutoSize").Default(true),
                      published::String<&TLabel::Caption, &TLabel::SetCaption>("Caption"),
                  })

// The label's text widget; a new font from the parent resizes the label.
class TLabelWidget final : public QLabel {
 public:
  TLabelWidget(TLabel& label, QWidget* parent) : QLabel(parent), label_(label) {}

 protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) label_.AdjustBounds();
  }

 private:
  TLabel& label_;
};

TLabel::TLabel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 65, 13); }

// The cast holds because CreateWidget makes nothing but a TLabelWidget; without a widget the
// result is null, which callers must check.
QLabel* TLabel::Text() const { return static_cast<QLabel*>(Widget()); }

void TLabel::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (QLabel* text = Text()) text->setText(QString::fromStdString(caption_));
  AdjustBounds();
}

void TLabel::SetAutoSize(bool auto_size) {
  if (auto_size == auto_size_) return;
  auto_size_ = auto_size;
  AdjustBounds();
}

void TLabel::Loaded() {
  TControl::Loaded();
  AdjustBounds();
}

std::unique_ptr<QWidget> TLabel::CreateWidget(QWidget* parent) {
  auto text = std::make_unique<TLabelWidget>(*this, parent);
  // Plain text: a caption is never taken for markup.
  text->setTextFormat(Qt::PlainText);
  text->setText(QString::fromStdString(caption_));
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return text;
}

void TLabel::ParentWindowCreated() {
  TControl::ParentWindowCreated();
  // Text set before the widget existed could not be measured, so the fit is made now.
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  QLabel* text = Text();
  if (!auto_size_ || text == nullptr || IsLoading()) return;
  const QFontMetrics metrics = text->fontMetrics();
  // An empty caption gives width 0 but keeps the height of one line.
  SetBounds(Left(), Top(), metrics.horizontalAdvance(text->text()), metrics.height());
}
