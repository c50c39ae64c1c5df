// What a program shows on the screen, seen from outside it: starts the
// program, waits until the whole screen (the X server's root window, or the
// Wayland compositor's own screenshot) holds a patch of every colour given,
// then ends it.
//
//   screen-shows RRGGBB... -- PROGRAM [ARG...]
//
// Exit 0 when every colour appears within 20 seconds, else 1 with one line
// naming the colours missing. The program must still be running by then.
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "tests/support/CompositorScreen.h"

namespace {

// Enough pixels that a stray pixel of a border or a cursor never counts.
constexpr int kPatch = 64;

QImage Screen() {
  if (OnWayland()) return CompositorScreen();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The colours of which `screen` holds fewer than kPatch pixels.
QStringList Missing(const QImage& screen, const std::vector<QRgb>& colours) {
  std::vector<int> counts(colours.size(), 0);
  for (int y = 0; y < screen.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    for (int x = 0; x < screen.width(); ++x) {
      for (size_t i = 0; i < colours.size(); ++i) counts[i] += (line[x] & RGB_MASK) == colours[i];
    }
  }
  QStringList missing;
  for (size_t i = 0; i < colours.size(); ++i) {
    if (counts[i] < kPatch) missing << QString::number(colours[i], 16).rightJustified(6, '0');
  }
  return missing;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const qsizetype dashes = args.indexOf("--");
  std::vector<QRgb> colours;
  bool valid = dashes >= 1 && dashes + 1 < args.size();
  for (qsizetype i = 0; i < dashes; ++i) {
    bool ok = false;
    colours.push_back(args[i].toUInt(&ok, 16));
    valid = valid && ok && args[i].size() == 6;
  }
  if (!valid) {
    std::fprintf(stderr, "usage: screen-shows RRGGBB... -- PROGRAM [ARG...]\n");
    return 1;
  }

  QGuiApplication app(argc, argv);
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(args[dashes + 1], args.mid(dashes + 2));
  if (!program.waitForStarted()) {
    std::fprintf(stderr, "screen-shows: cannot start %s\n", qPrintable(args[dashes + 1]));
    return 1;
  }
  QStringList missing;
  for (int attempt = 0; attempt < 100 && program.state() == QProcess::Running; ++attempt) {
    missing = Missing(Screen(), colours);
    if (missing.isEmpty()) break;
    program.waitForFinished(200);
  }
  const bool running = program.state() == QProcess::Running;
  program.terminate();
  if (!program.waitForFinished(5000)) program.kill();
  if (!running) {
    std::fprintf(stderr, "screen-shows: %s ended early\n", qPrintable(args[dashes + 1]));
    return 1;
  }
  if (!missing.isEmpty()) {
    std::fprintf(stderr, "screen-shows: the screen never showed %s\n", qPrintable(missing.join(' ')));
    return 1;
  }
  return 0;
}
