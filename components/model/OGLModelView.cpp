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
  camera.orthographic = frame.orthographic;
  camera.ortho_half_height = frame.ortho_half_height;
  const std::optional<TOGLRay> ray = RayThroughPixel(camera, column, row);
  if (!ray) return std::nullopt;
  return q_.FaceAt(*ray);
}

std::vector<std::uint32_t> TOGLModelPrivate::FacesInFrustum(const TMatrix4& clip_from_world) const {
  if (!data_) return {};
  if (!bvh_) bvh_ = std::make_unique<TModelBvh>(*data_);
  return bvh_->FacesInFrustum(oglmatrix::Multiply(clip_from_world, ModelMatrix(Placement())));
}

void TOGLModelPrivate::DrawFaceIds(const std::vector<std::uint32_t>& faces, std::uint32_t first_id) {
  if (data_) ::DrawFaceIds(*data_, Placement(), faces, first_id);
}

void TOGLModelPrivate::DrawFaces(const std::vector<std::uint32_t>& faces) {
  if (!data_ || faces.empty()) return;
  if (!drawing_) drawing_ = std::make_unique<TModelDrawing>(*data_, draw_path_);
  drawing_->DrawFaces(Placement(), faces);
}
