// The demonstration program.
#include "demo/Unit1.h"
#include "platform/forms/Application.h"
#include "platform/fpenv/FloatEnv.h"

int main() {
  // First, so that every thread the toolkit and GL start later inherits it.
  MaskFPUExceptions();
  TApplication application(nullptr, "tervalo");
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  // Leaving main destroys the application and with it the main window: its
  // window first, then the controls, the camera last.
  return 0;
}
