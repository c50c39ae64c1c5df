// Whether an X server answers, before any toolkit runs.
#pragma once

// Opens the X display `name` (as DISPLAY names one) and closes it again:
// true when the server took the connection, with its authorisation.
bool CanOpenX11Display(const char* name);
