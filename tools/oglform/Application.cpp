#include "tools/oglform/Application.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/forms/DisplayCheck.h"
#include "platform/gl/Surfaceless.h"
#include "platform/model/Exception.h"

namespace {

// The toolkit's own messages (about its platform plugin, paths, fonts) are no
// business of a command: what goes wrong, the tool says, in one line.
void QuietToolkit() {
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << "oglform: " << message.toStdString() << "\n";
  });
}

// Qt's offscreen platform, with no display behind it, whatever the environment names.
void NoDisplay() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt's offscreen platform opens the X display it finds, for GL.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

}  // namespace

std::unique_ptr<QApplication> PrepareApplication(TNeeds needs, int& argc, char** argv) {
  switch (needs) {
    case TNeeds::Nothing: return nullptr;
    case TNeeds::OffscreenGui:
      NoDisplay();
      // Its views draw nothing: no GL driver loads for them.
      UseSurfacelessGL(false);
      break;
    case TNeeds::Display:
      if (const std::string problem = DisplayProblem(); !problem.empty()) {
        // No display answers: draw with none at all, where Mesa can.
        if (const std::string surfaceless = SurfacelessGLProblem(); !surfaceless.empty())
          throw Exception(problem +
                          ", or run the command under xvfb-run for a display of its own; OpenGL cannot draw "
                          "without one here: " +
                          surfaceless);
        NoDisplay();
      }
      break;
  }
  QuietToolkit();
  return std::make_unique<QApplication>(argc, argv);
}
