// Framing the models: the widget's showEntireScene() on their bounding sphere
// (addModel makes it the widget's scene), from the camera's direction.
#pragma once

class OGLViewWidget;

// Fits the camera to the widget's models, at once or gliding; nothing without models.
void FitModels(OGLViewWidget& widget, bool glide = false);
