#include "tools/oglview/Fit.h"

#include "components/OGLViewWidget.h"

void FitModels(OGLViewWidget& widget, bool glide) {
  if (widget.modelCount() == 0) return;
  // The models' sphere is the widget's scene (addModel sets it).
  if (glide) {
    widget.showEntireScene();
    return;
  }
  const int duration = widget.transitionDuration();
  widget.setTransitionDuration(0);
  widget.showEntireScene();
  widget.setTransitionDuration(duration);
}
