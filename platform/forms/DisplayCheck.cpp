#include "platform/forms/DisplayCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/wayland/DisplayConnection.h"
#include "platform/x11/DisplayConnection.h"

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The platform plugins Qt tries, in order, without their arguments ("xcb:x=y").
std::vector<std::string_view> PlatformsQtTries() {
  const std::string_view chosen = Environment("QT_QPA_PLATFORM");
  if (chosen.empty()) {
    // Qt 6 puts Wayland first on its own when a session says it is there.
    if (std::getenv("WAYLAND_DISPLAY") || Environment("XDG_SESSION_TYPE") == "wayland") return {"wayland", "xcb"};
    return {"xcb"};
  }
  std::vector<std::string_view> platforms;
  for (std::size_t start = 0; start <= chosen.size();) {
    const std::size_t end = std::min(chosen.find(';', start), chosen.size());
    const std::string_view entry = chosen.substr(start, end - start);
    platforms.push_back(entry.substr(0, entry.find(':')));
    start = end + 1;
  }
  return platforms;
}

// A display's name as the message shows it: the environment's text, with no
// control character that could break the one line.
std::string Shown(std::string_view name) {
  std::string shown(name.substr(0, 200));
  std::replace_if(
      shown.begin(), shown.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
  return shown;
}

}  // namespace

std::string DisplayProblem() {
  const std::string_view x11 = Environment("DISPLAY");
  const std::string_view wayland = Environment("WAYLAND_DISPLAY");
  std::string named;  // the displays the environment names that did not open
  const auto not_opened = [&](const char* kind, std::string_view name, const char* variable) {
    if (name.empty()) return;
    named += (named.empty() ? "the " : " or the ") + std::string(kind) + " display " + Shown(name) + " (" + variable +
             ")";
  };
  for (const std::string_view platform : PlatformsQtTries()) {
    if (platform == "xcb") {
      if (CanOpenX11Display(std::string(x11).c_str())) return {};
      not_opened("X", x11, "DISPLAY");
    } else if (platform.substr(0, 7) == "wayland") {
      if (CanOpenWaylandDisplay(std::getenv("WAYLAND_DISPLAY"))) return {};
      not_opened("Wayland", wayland, "WAYLAND_DISPLAY");
    } else {
      return {};  // offscreen, minimal, eglfs, ...: no display of ours to check
    }
  }
  if (named.empty()) return "no display found; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland)";
  return "cannot open " + named + "; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a display that runs";
}

bool CheckDisplay(std::string_view program, std::string_view hint) {
  const std::string problem = DisplayProblem();
  if (problem.empty()) return true;
  std::fprintf(stderr, "%.*s: %s%.*s\n", int(program.size()), program.data(), problem.c_str(), int(hint.size()),
               hint.data());
  return false;
}
