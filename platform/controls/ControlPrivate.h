// The inside of the control classes (internal to the controls library): what
// a control holds beyond the properties of its model. New state goes here, so
// that the exported classes keep their layout as the controls grow.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/controls/WindowLink.h"

class TControlPrivate {
 public:
  /// The widget and its event forwarding; empty while the control shows none.
  std::unique_ptr<TWindowLink> link;
};

class TWinControlPrivate {
 public:
  /// A parent widget outside the control tree, used while the control has no Parent().
  QPointer<QWidget> parent_widget;
};

/// Nothing yet: room for what a self-painting control gains.
class TCustomControlPrivate {};
