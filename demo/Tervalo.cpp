// The demonstration program.
#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/forms/DisplayCheck.h"
#include "platform/fpenv/FloatEnv.h"

int main() {
  // First, so that every thread the toolkit and GL start later inherits it.
  MaskFPUExceptions();
  // Qt aborts on a display it cannot open; say so in one line instead.
  if (!CheckDisplay("tervalo", ", or run scripts/demo, which shows it on a private Xvfb")) return 1;
  TApplication application(nullptr, "tervalo");
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  // Leaving main destroys the application and with it the main window: its
  // window first, then the controls, the camera last.
  return 0;
}
