// Reading a description into components, as a program would.
#pragma once

#include <memory>
#include <string_view>

#include "platform/model/Component.h"

class QWidget;

// The components of one description, read from `data` (either encoding). A
// windowed control the description gives no parent window (the view of a
// file OGLViewWidget::saveSettings wrote, whose root is no control) lives in
// a hidden host widget, as it lives in the program's own widget; a program's
// control without one still refuses to make a window. Needs a QApplication
// once such a control is read. Read errors are EReadErrors with their place.
class TReadComponents {
 public:
  explicit TReadComponents(std::string_view data);
  ~TReadComponents();
  TReadComponents(const TReadComponents&) = delete;
  TReadComponents& operator=(const TReadComponents&) = delete;

  TComponent& Root() const { return *root_; }

 private:
  void Made(TComponent& component);

  std::unique_ptr<QWidget> host_;     // made for the first control that needs it
  std::unique_ptr<TComponent> root_;  // goes first, taking its windows out of the host
};
