/*
 * Creates and frees the self-painting control's private state.
 */
#include "platform/controls/CustomControl.h"

#include "platform/controls/ControlPrivate.h"

DEFINE_CLASS_INFO(TCustomControl, TWinControl)

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), d_(std::make_unique<TCustomControlPrivate>()) {}

// Defaulted here because unique_ptr's deleter needs the complete private type.
TCustomControl::~TCustomControl() = default;
