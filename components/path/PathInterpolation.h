// The pose between keyframes: pure maths, no component (OGLCameraPath.h says
// what the curve is).
#pragma once

#include <span>

#include "components/OGLCameraPath.h"

namespace camera_path {

// The pose at `time` of `keys`, which are in strictly increasing time. At a
// keyframe's time it is that keyframe, as it is stored.
TCameraKeyFrame PoseAt(std::span<const TCameraKeyFrame> keys, double time);

}  // namespace camera_path
