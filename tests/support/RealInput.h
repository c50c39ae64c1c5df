// Input as a user gives it. On X11 through the X server with xdotool, so it
// takes Qt's whole way in; on Wayland (Weston's headless backend has no input
// devices) the same events are sent in process to the window under the pointer.
#pragma once

#include <QCoreApplication>
#include <QPointingDevice>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>
#include <string>

#include "tests/support/CompositorScreen.h"

class TRealInput {
 public:
  // `window`: the native window that takes the input (a view's own surface);
  // points are in its logical pixels.
  explicit TRealInput(QWindow* window) : window_(window) {}

  // A drag in `steps` moves, with `button` held (and Shift when asked).
  void Drag(QPoint from, QPoint to, Qt::MouseButton button, bool shift = false, int steps = 10) const {
    if (!OnWayland()) {
      QStringList args = Move(from);
      if (shift)
        args << "keydown"
             << "shift";
      args << "mousedown" << XButton(button);
      for (int i = 1; i <= steps; ++i) args << Move(from + (to - from) * i / steps);
      args << "mouseup" << XButton(button);
      if (shift)
        args << "keyup"
             << "shift";
      Xdotool(args);
      return;
    }
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::mousePress(window_, button, mods, from);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(window_, from + (to - from) * i / steps);
    QTest::mouseRelease(window_, button, mods, to);
  }

  // Wheel notches at `at`: positive forward (away from the user; X button 4).
  void Wheel(QPoint at, int notches) const {
    if (!OnWayland()) {
      QStringList args = Move(at);
      args << "click"
           << "--repeat" << QString::number(std::abs(notches)) << (notches > 0 ? "4" : "5");
      Xdotool(args);
      return;
    }
    for (int i = 0; i < std::abs(notches); ++i) {
      QWheelEvent e(at, window_->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(window_, &e);
    }
  }

  void Click(QPoint at) const {
    if (!OnWayland()) {
      Xdotool(Move(at) << "click"
                       << "1");
      return;
    }
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, at);
  }

  void DoubleClick(QPoint at) const {
    if (!OnWayland()) {
      Xdotool(Move(at) << "click"
                       << "--repeat"
                       << "2"
                       << "--delay"
                       << "40"
                       << "1");
      return;
    }
    QTest::mouseDClick(window_, Qt::LeftButton, Qt::NoModifier, at);
  }

  // A left click, or a left drag in `steps` moves, with Ctrl and Shift held as asked.
  void ClickWith(QPoint at, Qt::KeyboardModifiers mods) const { DragWith(at, at, mods, 0); }
  void DragWith(QPoint from, QPoint to, Qt::KeyboardModifiers mods, int steps = 10) const {
    if (!OnWayland()) {
      QStringList keys;
      if (mods & Qt::ControlModifier) keys << "ctrl";
      if (mods & Qt::ShiftModifier) keys << "shift";
      QStringList args = Move(from);
      for (const QString& k : keys) args << "keydown" << k;
      args << "mousedown"
           << "1";
      for (int i = 1; i <= steps; ++i) args << Move(from + (to - from) * i / steps);
      args << "mouseup"
           << "1";
      for (const QString& k : keys) args << "keyup" << k;
      Xdotool(args);
      return;
    }
    QTest::mousePress(window_, Qt::LeftButton, mods, from);
    for (int i = 1; i <= steps; ++i) QTest::mouseMove(window_, from + (to - from) * i / steps);
    QTest::mouseRelease(window_, Qt::LeftButton, mods, to);
  }

  // A move of the pointer alone, also outside the window.
  void MoveTo(QPoint at) const {
    if (!OnWayland()) {
      Xdotool(Move(at));
      return;
    }
    QTest::mouseMove(window_, at);
  }

  // A drag that leaves the window and is released outside it.
  void DragOut(QPoint from, QPoint outside) const {
    if (!OnWayland()) {
      Xdotool(Move(from) << "mousedown"
                         << "1" << Move((from + outside) / 2) << Move(outside) << "mouseup"
                         << "1");
      return;
    }
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window_, (from + outside) / 2);
    QTest::mouseMove(window_, outside);
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier, outside);
  }

  // A key by its X name ("Left", "plus", "Home") and its Qt key.
  void Key(const QString& x_name, Qt::Key key) const {
    if (!OnWayland()) {
      Xdotool({"key", x_name});
      return;
    }
    QTest::keyClick(window_, key);
  }

  // Gives the keyboard to the top-level window (without a window manager nothing does).
  void FocusTopLevel(QWindow* top) const {
    if (!OnWayland()) Xdotool({"windowfocus", "--sync", QString::number(top->winId())});
  }

 private:
  QStringList Move(QPoint p) const {
    // The X server counts device pixels; Qt's global points are logical.
    const QPoint global = window_->mapToGlobal(p) * window_->devicePixelRatio();
    return {"mousemove", QString::number(global.x()), QString::number(global.y())};
  }
  static QString XButton(Qt::MouseButton b) { return b == Qt::MiddleButton ? "2" : b == Qt::RightButton ? "3" : "1"; }
  static void Xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
      ADD_FAILURE() << "xdotool " << args.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
  }

  QWindow* window_;
};
