// Where the scene's points land in the view, computed from the camera and the
// scene transforms independently of the code under test.
#pragma once

#include <QMatrix4x4>
#include <QPoint>
#include <QVector3D>

#include <optional>

struct SceneState {
  int camZ = 10;    // ScrollCamZ
  int deslocX = 0;  // DeslocX
  int rotY = 0;     // RotY
};

inline constexpr int kViewWidth = 489;
inline constexpr int kViewHeight = 313;

// GL window coordinates (origin at the bottom left) of a scene point, or
// nothing when it lies outside the view volume.
inline std::optional<QPoint> ViewPixel(const SceneState& s, const QVector3D& scenePoint) {
  QMatrix4x4 m;
  m.perspective(45.0f, static_cast<float>(kViewWidth) / kViewHeight, 0.1f, 1000.0f);
  m.translate(0.0f, -0.2f, -static_cast<float>(s.camZ));
  m.translate(static_cast<float>(s.deslocX), 0.0f, 0.0f);
  m.rotate(static_cast<float>(s.rotY), 0.0f, 1.0f, 0.0f);
  const QVector4D clip = m * QVector4D(scenePoint, 1.0f);
  if (clip.w() <= 0.0f) return std::nullopt;
  const QVector3D ndc = clip.toVector3DAffine();
  if (ndc.x() <= -1 || ndc.x() >= 1 || ndc.y() <= -1 || ndc.y() >= 1 || ndc.z() <= -1 || ndc.z() >= 1)
    return std::nullopt;
  return QPoint(static_cast<int>((ndc.x() + 1) * kViewWidth / 2), static_cast<int>((ndc.y() + 1) * kViewHeight / 2));
}

// The scene's triangles and points inside and just outside them.
namespace scene {
inline const QVector3D kYellow[3] = {{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}};
inline const QVector3D kDarkRed[3] = {{-1.5f, 0.2f, -0.5f}, {0.3f, 0.7f, 0.5f}, {1.5f, 0.2f, -0.5f}};

inline QVector3D Centre(const QVector3D (&t)[3]) { return (t[0] + t[1] + t[2]) / 3.0f; }
// The point at `fraction` of the way from the centre to vertex i: inside below 1, outside above.
inline QVector3D TowardsVertex(const QVector3D (&t)[3], int i, float fraction) {
  const QVector3D c = Centre(t);
  return c + (t[i] - c) * fraction;
}
}  // namespace scene
