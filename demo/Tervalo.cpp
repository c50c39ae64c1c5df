// The demonstration program.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/fpenv/FloatEnv.h"

namespace {

// Whether the toolkit has a display to connect to. Without one it would abort;
// a platform chosen by QT_QPA_PLATFORM that needs none (offscreen) is fine.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const std::string_view chosen = platform ? platform : "";
  return !chosen.empty() && chosen.substr(0, 3) != "xcb" && chosen.substr(0, 7) != "wayland";
}

}  // namespace

int main() {
  // First, so that every thread the toolkit and GL start later inherits it.
  MaskFPUExceptions();
  if (!HasDisplay()) {
    std::fputs(
        "tervalo: no display found; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), "
        "or run scripts/demo, which shows it on a private Xvfb\n",
        stderr);
    return 1;
  }
  TApplication application(nullptr, "tervalo");
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  // Leaving main destroys the application and with it the main window: its
  // window first, then the controls, the camera last.
  return 0;
}
