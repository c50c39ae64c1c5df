// oglview --snapshot: the models drawn once, with nothing shown and no display.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// Reads `files`, fits them and writes the frame to `out` as PNG; 0, or 1
// after one line on standard error.
int Snapshot(const QString& out, QSize size, const QStringList& files);
