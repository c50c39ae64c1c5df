/// @file
/// TLabel: a line of text on its parent window, in the parent's font.
///
/// A label has no window of its own; it shows a text widget inside its
/// parent's window whenever that window exists. With AutoSize (the default)
/// the label's size follows its text: the left edge stays, the width grows or
/// shrinks to the right.
#pragma once

#include <string>

#include "platform/controls/Control.h"
#include "platform/model/Export.h"

class QLabel;

/// A line of text on a form.
class OGL_EXPORT TLabel : public TControl {
  DECLARE_CLASS_INFO(TLabel)

 public:
  /// Makes a label owned by `owner`; it shows once it has a parent window.
  explicit TLabel(TComponent* owner);

  ///@{
  /// The text shown.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  ///@}
  ///@{
  /// Whether the bounds follow the text's size in the label's font.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  ///@}

  void Loaded() override;

 protected:
  std::unique_ptr<QWidget> CreateWidget(QWidget* parent) override;
  void ParentWindowCreated() override;

 private:
  QLabel* Text() const;
  /// Fits the bounds to the text in the widget's font (nothing while loading
  /// or without a widget: the stored bounds stand until then).
  void AdjustBounds();

  std::string caption_;
  bool auto_size_ = true;
};
