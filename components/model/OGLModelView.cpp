// A model as its view's hook: registered while the model names the view, so
// the view draws it in its frames, frees it with its context and casts face
// picks at it, without the view linking the model library.
#include "components/OGLView.h"
#include "components/model/ModelRay.h"
#include "components/model/OGLModelPrivate.h"
#include "components/view/OGLViewPrivate.h"

void TOGLModelPrivate::Changed() {
  q_.OnChange(&q_);
  if (view_) TOGLViewPrivate::Of(*view_).ModelChanged();
}

void TOGLModelPrivate::Register() { TOGLViewPrivate::Of(*view_).AddModel(*this); }

void TOGLModelPrivate::Unregister() { TOGLViewPrivate::Of(*view_).RemoveModel(*this); }

std::optional<TOGLModelHit> TOGLModelPrivate::FaceThroughPixel(const TFrameCamera& frame, int column, int row) const {
  TRayCamera camera;
  camera.eye = frame.eye;
  camera.view_angle = frame.view_angle;
  camera.aspect = frame.aspect;
  camera.view_near = frame.view_near;
  camera.view_far = frame.view_far;
  camera.width = frame.width;
  camera.height = frame.height;
  const std::optional<TOGLRay> ray = RayThroughPixel(camera, column, row);
  if (!ray) return std::nullopt;
  return q_.FaceAt(*ray);
}
