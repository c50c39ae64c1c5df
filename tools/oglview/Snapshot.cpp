#include "tools/oglview/Snapshot.h"

#include <iostream>

#include "components/OGLViewWidget.h"
#include "tools/oglview/Fit.h"

int Snapshot(const QString& out, QSize size, const QStringList& files) {
  OGLViewWidget widget;
  // Never shown: the frame is drawn at this size all the same.
  widget.resize(size);
  widget.setCoordinatesVisible(false);
  widget.setLighting(true);
  for (const QString& file : files) {
    if (widget.addModel(file) < 0) {
      std::cerr << "oglview: " << widget.errorString().toStdString() << "\n";
      return 1;
    }
  }
  FitModels(widget);
  // Written whole or not at all, in the format of the name's extension.
  if (!widget.saveImage(out, size)) {
    std::cerr << "oglview: " << widget.errorString().toStdString() << "\n";
    return 1;
  }
  return 0;
}
