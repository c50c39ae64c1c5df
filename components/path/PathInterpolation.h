// The pose between keyframes: pure maths, no component (OGLCameraPath.h says
// what the curve is).
#pragma once

#include <span>

#include "components/OGLCameraPath.h"

namespace camera_path {

// A unit quaternion (w, x, y, z); as glRotatef's matrices, a product of two is
// the rotation of the right one first.
struct TQuat {
  double w = 1.0;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

TQuat Multiply(const TQuat& a, const TQuat& b);
TQuat Conjugate(const TQuat& q);
// The rotation by |v| radians about v, and back: Log(Exp(v)) == v for |v| < pi.
TQuat Exp(const TPoint3D& v);
TPoint3D Log(const TQuat& q);  // of the shorter of q and -q

// The world-to-eye rotation Rz(roll) Rx(pitch) Ry(yaw) of a camera's angles (degrees).
TQuat FromAngles(const TPoint3D& degrees);
// The camera's angles of a rotation, the pitch within ±90 degrees.
TPoint3D ToAngles(const TQuat& q);

// The same orientation with the pitch within ±90 degrees: a pitch beyond is
// mirrored, and yaw and roll are turned by 180 degrees.
TPoint3D CanonicalAngles(const TPoint3D& degrees);

// The pose at `time` of `keys`, which are in strictly increasing time. At a
// keyframe's time it is that keyframe, as it is stored.
TCameraKeyFrame PoseAt(std::span<const TCameraKeyFrame> keys, double time);

}  // namespace camera_path
