// What the Wayland compositor itself shows: its whole screen as saved by
// weston-screenshooter (the compositor started by with-weston allows it), and
// where a picture appears on it pixel for pixel. Qt cannot grab a Wayland
// screen, and the view's own read-back proves nothing about the compositor.
#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

inline bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The compositor's screen now; null when it cannot be had.
inline QImage CompositorScreen() {
  QTemporaryDir dir;
  QProcess shooter;
  shooter.setWorkingDirectory(dir.path());
  shooter.start("weston-screenshooter", {});
  if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) return {};
  const QStringList shots = QDir(dir.path()).entryList({"wayland-screenshot-*.png"}, QDir::Files);
  if (shots.isEmpty()) return {};
  return QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

// The top-left corner of the first place where `screen` holds `picture`
// exactly (both RGB32), scanning rows from the top.
inline std::optional<QPoint> FindPicture(const QImage& screen, const QImage& picture) {
  const int w = picture.width();
  const int h = picture.height();
  if (w == 0 || h == 0) return std::nullopt;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y + h <= screen.height(); ++y) {
    for (int x = 0; x + w <= screen.width(); ++x) {
      if (screen.pixel(x, y) != first) continue;
      bool same = true;
      for (int py = 0; py < h && same; ++py) {
        const auto* s = reinterpret_cast<const QRgb*>(screen.constScanLine(y + py)) + x;
        const auto* p = reinterpret_cast<const QRgb*>(picture.constScanLine(py));
        for (int px = 0; px < w; ++px) {
          if ((s[px] & 0xFFFFFF) != (p[px] & 0xFFFFFF)) {
            same = false;
            break;
          }
        }
      }
      if (same) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// Whether the compositor shows `picture` somewhere, waiting a little for the
// frame to reach its screen.
inline bool CompositorShows(const QImage& picture) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (FindPicture(CompositorScreen(), picture)) return true;
    QGuiApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return false;
}
