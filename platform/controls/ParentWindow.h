// What a control asks of its parent window (internal to the controls
// library). TControl names its parent as a TWinControl but needs only these
// few answers; WinControl.cpp gives them, so that Control.cpp does not
// include the header of the class derived from it.
#pragma once

class QWidget;
class TComponent;
class TControl;
class TWinControl;

TControl& AsControl(TWinControl& parent);
// The parent's window, made first when there is none.
QWidget* ParentHandle(TWinControl& parent);
bool ParentHandleAllocated(const TWinControl& parent);
// Puts `child` into the parent's child list or takes it out, as its Parent() now says.
void UpdateChildList(TWinControl& parent, TControl& child);
// `component` as a parent window; null when it is none.
TWinControl* AsParentWindow(TComponent* component);
