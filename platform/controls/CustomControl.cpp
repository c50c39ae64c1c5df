/*
 * Defines the class information that the header declares for TCustomControl.
 */
#include "platform/controls/CustomControl.h"

DEFINE_CLASS_INFO(TCustomControl, TWinControl)
