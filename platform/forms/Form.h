/// @file
/// TForm: a top-level window built from a description.
///
/// Left, Top, Width and Height are the outer window as the description stores
/// it: the client area, which holds the controls, is that less a frame of
/// 4-pixel borders and a 19-pixel caption. The window system adds its own
/// frame, so the window is given the client size and the control's place.
/// Nothing is aligned: resizing the window moves and resizes no control.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/controls/WinControl.h"
#include "platform/forms/Font.h"
#include "platform/model/Event.h"
#include "platform/model/Export.h"

/// A form field bound, once the description is read, to the component of its name.
class OGL_EXPORT TFormField {
 public:
  template <class T>
  /// Binds `field` to the component called `name`, of class T or derived.
  TFormField(T*& field, std::string_view name)
      : name_(name), class_name_(T::StaticClass().Name()), bind_([&field](TComponent* c) {
          field = dynamic_cast<T*>(c);
          return field != nullptr;
        }) {}

  /// The name of the component the field takes.
  std::string_view Name() const { return name_; }
  /// The class the component must be of.
  std::string_view ClassName() const { return class_name_; }
  /// Stores `component` in the field; false when it is not of the field's class.
  bool Bind(TComponent* component) const { return bind_(component); }

 private:
  std::string_view name_;
  std::string_view class_name_;
  std::function<bool(TComponent*)> bind_;
};

template <class T>
/// The binding of `field` to the component called `name`.
TFormField FormField(T*& field, std::string_view name) {
  return TFormField(field, name);
}

/// A top-level window made from a description, holding controls and components.
class OGL_EXPORT TForm : public TWinControl {
  DECLARE_CLASS_INFO(TForm)

 public:
  ///@{
  /// The frame the form's size includes around its client area, in pixels.
  static constexpr int kBorderWidth = 4;
  static constexpr int kCaptionHeight = 19;
  ///@}

  /// Makes a form owned by `owner`; a derived form reads its description in its constructor.
  explicit TForm(TComponent* owner);
  ~TForm() override;

  bool ReadsDescriptionWhenMade() const override { return true; }

  ///@{
  /// The window's title.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  ///@}
  ///@{
  /// The form's font, owned and never replaced: writing copies into it.
  TFont* Font() const { return font_.get(); }
  void SetFont(const TPersistent* font) { font_->CopySettings(font); }
  ///@}
  ///@{
  /// The screen resolution the description was made at, kept as read.
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int ppi) { pixels_per_inch_ = ppi; }
  ///@}
  ///@{
  /// The text height the description was made with, kept as read.
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int height) { text_height_ = height; }
  ///@}

  int ClientWidth() const override { return Width() - 2 * kBorderWidth; }
  int ClientHeight() const override { return Height() - 2 * kBorderWidth - kCaptionHeight; }
  void SetClientWidth(int width) override { SetWidth(width + 2 * kBorderWidth); }
  void SetClientHeight(int height) override { SetHeight(height + 2 * kBorderWidth + kCaptionHeight); }
  void SetBounds(int left, int top, int width, int height) override;

  /// Creates the window if needed and shows it, with the keyboard focus order
  /// of the controls' TabOrder.
  void Show();
  /// Hides the window, as closing it does.
  void Close();
  /// Told, with the form as sender, once its window has closed. Set directly by
  /// whoever follows the form: the application, for its main form.
  TNotifyEvent OnWindowClosed;

  /// Controls first, then the components without a place in the window.
  void GetChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const override;

 protected:
  /// Reads `description` into this form (its components are created, owned by
  /// the form), then binds `fields` by name. A field whose component is
  /// missing or of another class is an error.
  void ReadDescription(std::string_view description, std::initializer_list<TFormField> fields);

  void AdjustWindowParams(TCreateParams& params) override;
  std::unique_ptr<QWidget> CreateWindowWidget(const TCreateParams& params) override;
  void WMCreate() override;

 private:
  void WindowClosed();
  void FontChanged(TObject* sender);
  void ApplyWindowGeometry();
  void ApplyTabOrder();

  std::string caption_;
  std::unique_ptr<TFont> font_;
  int pixels_per_inch_ = 96;
  int text_height_ = 13;
};
