// The view's camera as GL applies it, rebuilt with QMatrix4x4 from the view's
// calls (rotations, translation, perspective) and, for the orthographic view,
// from its rule: half height = distance to the target · tan(view angle / 2).
// Built here, not from the maths under test.
#pragma once

#include <QMatrix4x4>
#include <QVector3D>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "components/navigation/OGLCameraMoves.h"

namespace camera_test {

using navigation::TCameraPose;
using navigation::TProjection;

inline QVector3D Q(const TPoint3D& v) { return QVector3D(float(v.x), float(v.y), float(v.z)); }
inline TPoint3D P(const QVector3D& v) { return {v.x(), v.y(), v.z()}; }

// Rz · Rx · Ry · T(-p).
inline QMatrix4x4 EyeMatrix(const TEyePose& eye) {
  QMatrix4x4 m;
  m.rotate(float(eye.rotation.z), 0, 0, 1);
  m.rotate(float(eye.rotation.x), 1, 0, 0);
  m.rotate(float(eye.rotation.y), 0, 1, 0);
  m.translate(-Q(eye.position));
  return m;
}

// The same transform in double precision, for scales that single precision
// cannot follow: glRotatef's right-handed rotations about Z, X, Y after the
// translation.
inline TPoint3D InEyeExact(const TEyePose& eye, const TPoint3D& world) {
  const auto turn = [](double degrees, double& a, double& b) {
    const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r), a0 = a;
    a = c * a0 - s * b;
    b = s * a0 + c * b;
  };
  TPoint3D v{world.x - eye.position.x, world.y - eye.position.y, world.z - eye.position.z};
  turn(eye.rotation.y, v.z, v.x);  // about Y: z to x
  turn(eye.rotation.x, v.y, v.z);  // about X: y to z
  turn(eye.rotation.z, v.x, v.y);  // about Z: x to y
  return v;
}

// The camera's axes in the world: eye space's -Z, +Y and +X.
inline QVector3D WorldForward(const TEyePose& eye) { return EyeMatrix(eye).inverted().mapVector({0, 0, -1}); }
inline QVector3D WorldUp(const TEyePose& eye) { return EyeMatrix(eye).inverted().mapVector({0, 1, 0}); }
inline QVector3D WorldRight(const TEyePose& eye) { return EyeMatrix(eye).inverted().mapVector({1, 0, 0}); }

inline double TargetDistance(const TCameraPose& pose) {
  return std::hypot(pose.target.x - pose.eye.position.x, pose.target.y - pose.eye.position.y,
                    pose.target.z - pose.eye.position.z);
}

struct Lens {
  float view_angle = 45;
  float aspect = 1;
  float near_plane = 0.1f;
  float far_plane = 1000;
};

inline QMatrix4x4 ProjectionMatrix(const TCameraPose& pose, const Lens& lens) {
  QMatrix4x4 p;
  if (pose.projection == TProjection::Perspective) {
    p.perspective(lens.view_angle, lens.aspect, lens.near_plane, lens.far_plane);
  } else {
    const float h = float(TargetDistance(pose) * std::tan(lens.view_angle * M_PI / 360.0));
    p.ortho(-lens.aspect * h, lens.aspect * h, -h, h, lens.near_plane, lens.far_plane);
  }
  return p;
}

// Normalised device coordinates of a world point.
inline QVector3D Ndc(const TCameraPose& pose, const Lens& lens, const TPoint3D& world) {
  return (ProjectionMatrix(pose, lens) * EyeMatrix(pose.eye)).map(Q(world));
}

// Each table's cases are named by their `name` field.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& c) {
  return c.param.name;
}

}  // namespace camera_test
