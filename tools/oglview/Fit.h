// Framing the models: the camera looks at the centre of their bounding
// sphere from the front (+z), far enough for the sphere to fill the smaller
// of the view's two angles, with near and far planes around it.
#pragma once

class OGLViewWidget;

// Fits the camera to the widget's models; nothing without models.
void FitModels(OGLViewWidget& widget);
