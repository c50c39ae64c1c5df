// The inside of TOGLCamera (internal): what the camera gained after its
// stored layout was fixed, so that programs built against it keep running.
#pragma once

#include "components/OGLCam.h"

class TOGLCameraPrivate {
 public:
  TOGLProjection projection = prPerspective;
  /// 0: the camera's distance to the origin.
  float ortho_distance = 0.0f;
};
