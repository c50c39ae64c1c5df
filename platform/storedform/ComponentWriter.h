// Describes a component and the components written inside it.
#pragma once

#include "platform/model/Component.h"
#include "platform/storedform/Description.h"

// Values of each object: its published properties in class-table order (base
// first) under the omission rules, subobject values in place under their
// property name and a point, then the values registered in RegisterStoredValues
// whose has-data flag is set. Children in GetChildren order.
TStoredObject DescribeComponent(const TComponent& root);
