#include "tools/oglview/Snapshot.h"

#include <QImage>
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
  const QImage frame = widget.grabFrame();
  if (frame.isNull()) {
    std::cerr << "oglview: nothing was drawn (no OpenGL context, or none that draws a picture of " << size.width()
              << "x" << size.height() << ")\n";
    return 1;
  }
  if (!frame.save(out, "PNG")) {
    std::cerr << "oglview: cannot write " << out.toStdString() << "\n";
    return 1;
  }
  return 0;
}
