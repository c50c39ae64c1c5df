// The view's models: each is drawn in every frame after the view's own state
// is set, freed with the context, and met by a face pick through the last
// frame's camera. A view without models makes none of these calls.
#include <algorithm>

#include "components/OGLView.h"
#include "components/view/OGLViewModels.h"
#include "components/view/OGLViewPrivate.h"

void TOGLViewPrivate::AddModel(TViewModelHook& model) {
  if (std::find(models.begin(), models.end(), &model) == models.end()) models.push_back(&model);
  ModelChanged();
}

void TOGLViewPrivate::RemoveModel(TViewModelHook& model) {
  const auto at = std::find(models.begin(), models.end(), &model);
  if (at == models.end()) return;
  models.erase(at);
  highlighted_faces.erase(&model);
  // Its buffers go with the context current where there is one.
  if (q.HasContext() && !in_frame) {
    const TBoundFrame bound(*this);
    if (q.IsCurrent()) model.ReleaseGL();
  }
  ModelChanged();
}

void TOGLViewPrivate::ModelChanged() {
  if (q.HasContext() && !q.IsDesigning()) q.InvalidateView();
}

void TOGLViewPrivate::DrawModels() {
  // A copy: a model's drawing may not change the list, but a throwing one leaves it whole.
  for (TViewModelHook* model : std::vector<TViewModelHook*>(models))
    if (model->Shown()) model->DrawInFrame();
}

void TOGLViewPrivate::ReleaseModels() {
  for (TViewModelHook* model : models) model->ReleaseGL();
}

std::optional<TOGLViewFace> TOGLView::FaceAt(int x, int y) {
  // Inside a frame the last frame's camera is being replaced.
  if (d_->RefusedInFrame("FaceAt")) return std::nullopt;
  const TFrameCamera& frame = d_->frame_camera;
  if (!frame.valid || IsDesigning() || d_->models.empty()) return std::nullopt;
  const std::optional<TDevicePixel> pixel = DevicePixelAt(x, y, frame.ratio, frame.width, frame.height);
  if (!pixel) return std::nullopt;
  std::optional<TOGLViewFace> nearest;
  double nearest_distance = 0.0;
  for (TViewModelHook* model : d_->models) {
    if (!model->Shown()) continue;
    const std::optional<TOGLModelHit> hit = model->FaceThroughPixel(frame, pixel->column, pixel->row);
    // The same ray for every model: their distances compare.
    if (!hit || (nearest && !(hit->distance < nearest_distance))) continue;
    nearest = TOGLViewFace{&model->Model(), hit->face, hit->point};
    nearest_distance = hit->distance;
  }
  return nearest;
}
