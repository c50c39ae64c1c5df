#include "tools/oglform/ReadComponents.h"

#include <QWidget>

#include "platform/controls/WinControl.h"
#include "platform/forms/Form.h"
#include "platform/storedform/StoredForm.h"

TReadComponents::TReadComponents(std::string_view data)
    : root_(ReadNewComponent(data, [this](TComponent& c) { Made(c); })) {}

TReadComponents::~TReadComponents() { root_.reset(); }

void TReadComponents::Made(TComponent& component) {
  auto* control = dynamic_cast<TWinControl*>(&component);
  // A form is a window of its own; a control inside a control has its parent.
  if (!control || dynamic_cast<TForm*>(control) || control->Parent() || control->ParentWidget()) return;
  if (!host_) host_ = std::make_unique<QWidget>();
  control->SetParentWidget(host_.get());
}
