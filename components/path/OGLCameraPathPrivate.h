// The camera path's state, behind its private pointer.
#pragma once

#include <vector>

#include "components/OGLCameraPath.h"

class TOGLCameraPathPrivate {
 public:
  TOGLCamera* camera = nullptr;
  // In strictly increasing time, every value finite.
  std::vector<TCameraKeyFrame> keys;
  double path_time = 0.0;
};
