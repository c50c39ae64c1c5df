// Whether a Wayland compositor answers, before any toolkit runs.
#pragma once

// Connects to the compositor's socket as the Wayland client library does
// (`name` as WAYLAND_DISPLAY names it: relative to XDG_RUNTIME_DIR, or a
// path; "wayland-0" when null) and closes it again: true when it accepted.
// A socket handed down in WAYLAND_SOCKET counts as a connection.
bool CanOpenWaylandDisplay(const char* name);
