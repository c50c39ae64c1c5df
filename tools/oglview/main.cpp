// oglview: shows 3D model files, or draws them into a picture with no display.
#include <QApplication>
#include <QStringList>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl/Surfaceless.h"
#include "tools/oglview/Snapshot.h"
#include "tools/oglview/ViewerWindow.h"

namespace {

// The 800x600 stated here repeats the defaults in TArguments; change both together.
const char* const kUsage =
    "usage: oglview [FILE...]\n"
    "       oglview --snapshot OUT.png [--size WxH] FILE...\n"
    "\n"
    "Shows the 3D model files (STL, OBJ, PLY, OFF, glTF, COLLADA, 3DS, FBX and the\n"
    "other formats the importer reads) in one view, fitted, to turn with the mouse.\n"
    "With --snapshot, draws them fitted into OUT.png (800x600 unless --size says)\n"
    "and exits, showing nothing and needing no display.\n";

// An unset snapshot means the window is shown; the size matters for a snapshot only.
struct TArguments {
  std::optional<std::string> snapshot;
  int width = 800, height = 600;
  QStringList files;
};

// Ends the process without unwinding, so destructors of locals do not run. It is called before a
// QApplication exists. Being noreturn, it lets callers go on as if the check had passed.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "oglview: " << message << "\n";
  std::exit(1);
}

// WxH, each from 1 to 8192.
void ParseSize(const std::string& text, TArguments& args) {
  int w = 0, h = 0;
  char x = 0;
  char rest = 0;
  // The fourth conversion is there to catch trailing text: "800x600" converts 3 items, "800x600px"
  // converts 4 and "800" only 1, so just the first passes.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 1 || h < 1 || w > 8192 ||
      h > 8192)
    Fail("--size takes WIDTHxHEIGHT, each from 1 to 8192, not '" + text + "'");
  args.width = w;
  args.height = h;
}

// Works from left to right and stops at the first error or --help, whichever comes first.
TArguments Parse(int argc, char** argv) {
  TArguments args;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (options && (a == "--help" || a == "-h")) {
      std::cout << kUsage;
      std::exit(0);
    } else if (options && a == "--snapshot") {
      if (++i == argc) Fail("--snapshot takes OUT.png");
      args.snapshot = argv[i];
    } else if (options && a == "--size") {
      if (++i == argc) Fail("--size takes WIDTHxHEIGHT");
      ParseSize(argv[i], args);
    } else if (options && a == "--") {
      // What follows is taken as files, so "oglview -- -part.stl" opens a name that begins with a
      // dash.
      options = false;
    } else if (options && a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short for this test and counts as a file name.
      Fail("unknown option " + a + " (oglview --help tells the usage)");
    } else {
      args.files.push_back(QString::fromLocal8Bit(argv[i]));
    }
  }
  if (args.snapshot && args.files.isEmpty()) Fail("--snapshot needs at least one FILE");
  return args;
}

// The toolkit's own messages are no business of a snapshot: it says what went wrong in one line.
void QuietToolkit() {
  // The lambda captures nothing, which lets it convert to the plain function pointer Qt expects.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::cerr << "oglview: " << message.toStdString() << "\n";
  });
}

}  // namespace

// The arguments are parsed before Qt sees them, so Qt's own options, such as -platform, are
// refused as unknown.
int main(int argc, char** argv) {
  const TArguments args = Parse(argc, argv);
  if (args.snapshot) {
    // Qt's offscreen platform with no display behind it, drawing through Mesa's surfaceless EGL.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The environment has to be settled before QApplication is constructed, since Qt picks its
    // platform then.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (const std::string problem = SurfacelessGLProblem(); !problem.empty())
      Fail("OpenGL cannot draw without a display here: " + problem);
    // Installed ahead of the QApplication so that messages from its start are covered too.
    QuietToolkit();
    QApplication app(argc, argv);
    return Snapshot(QString::fromLocal8Bit(args.snapshot->c_str()), QSize(args.width, args.height), args.files);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("oglview");
  // Declared after app and so destroyed before it, as Qt requires of widgets.
  TViewerWindow window;
  window.show();
  // Only starts the reads; their results are delivered once exec runs the event loop. Without
  // files the window stays empty.
  window.Open(args.files);
  return app.exec();
}
