// Peak resident memory of a process, as the kernel counts it (VmHWM).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// In KiB; -1 when the process's status cannot be read. 0 is this process.
inline long PeakKiB(qint64 pid = 0) {
  QFile status(pid ? QString("/proc/%1/status").arg(pid) : QString("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}
