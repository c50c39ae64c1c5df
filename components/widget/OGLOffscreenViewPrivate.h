// The inside of OGLOffscreenView (internal): the never-shown widget that holds
// the scene, and the paint code the widget's paintScene calls.
#pragma once

#include <QString>
#include <functional>

#include "components/OGLViewWidget.h"

class OGLOffscreenViewPrivate {
 public:
  // Never shown: the widget is the scene's holder, not a window.
  OGLViewWidget widget;
  std::function<void()> paint;
  // An error of the offscreen view's own (a refused size, property), else the widget's.
  QString error;
};
