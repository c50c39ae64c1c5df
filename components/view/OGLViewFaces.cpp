// Model faces as things to select: those in a rectangle (every one its
// frustum cuts, through each model's hierarchy on the CPU, or those the
// picture shows there, from the ID picture that the named stacks are in too)
// and the highlight of the selected ones.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "components/OGLView.h"
#include "components/view/OGLViewModels.h"
#include "components/view/OGLViewPrivate.h"

namespace {

// 24 bits of colour, 0 for no object: as many IDs as the stacks have.
constexpr std::size_t kMostFaceIds = 0xFFFFFF;

TMatrix4 Projection(const TFrameCamera& frame) {
  if (!frame.orthographic)
    return oglmatrix::Perspective(frame.view_angle, frame.aspect, frame.view_near, frame.view_far);
  const double h = frame.ortho_half_height;
  return oglmatrix::Ortho(-h * frame.aspect, h * frame.aspect, -h, h, frame.view_near, frame.view_far);
}

std::vector<int> AsInts(const std::vector<std::uint32_t>& faces) { return {faces.begin(), faces.end()}; }

}  // namespace

TMatrix4 TOGLViewPrivate::ClipFromWorld(const TFrameCamera& frame, const TDeviceRegion& region) {
  // ApplyCamera's matrices, in its order and with its floats: the pick
  // matrix, the projection, Rz · Rx · Ry, then T(-position).
  TMatrix4 m = oglmatrix::PickMatrix(region.column + region.width / 2.0, region.row + region.height / 2.0, region.width,
                                     region.height, frame.width, frame.height);
  m = oglmatrix::Multiply(m, Projection(frame));
  const TPoint3D& r = frame.eye.rotation;
  m = oglmatrix::Multiply(m, oglmatrix::Rotation(static_cast<float>(r.z), 0, 0, 1));
  m = oglmatrix::Multiply(m, oglmatrix::Rotation(static_cast<float>(r.x), 1, 0, 0));
  m = oglmatrix::Multiply(m, oglmatrix::Rotation(static_cast<float>(r.y), 0, 1, 0));
  const TPoint3D& p = frame.eye.position;
  return oglmatrix::Multiply(m, oglmatrix::Translation(-static_cast<float>(p.x), -static_cast<float>(p.y),
                                                       -static_cast<float>(p.z)));
}

std::vector<TOGLViewPrivate::TModelFaces> TOGLViewPrivate::FacesInRegion(const TFrameCamera& frame,
                                                                         const TDeviceRegion& region) const {
  const TMatrix4 clip = ClipFromWorld(frame, region);
  std::vector<TModelFaces> found;
  for (TViewModelHook* model : models) {
    if (!model->Shown()) continue;
    std::vector<std::uint32_t> faces = model->FacesInFrustum(clip);
    if (!faces.empty()) found.push_back({model, std::move(faces)});
  }
  return found;
}

void TOGLViewPrivate::DrawFaceIds() {
  std::uint32_t first = 1;
  for (const TModelFaces& m : id_faces) {
    m.model->DrawFaceIds(m.faces, first);
    first += static_cast<std::uint32_t>(m.faces.size());
  }
}

std::vector<TOGLViewFaces> TOGLView::FacesIn(int x, int y, int width, int height, TSelectionArea area) {
  if (d_->RefusedInFrame("FacesIn")) return {};
  if (IsDesigning() || !HasContext() || !camera_ || width <= 0 || height <= 0 || d_->models.empty()) return {};
  d_->PrepareScene();
  if (!HasContext()) return {};
  const TFrameCamera frame = d_->frame_camera.valid ? d_->frame_camera : d_->CameraNow();
  const std::optional<TOGLViewPrivate::TDeviceRegion> region = TOGLViewPrivate::DeviceRegion(frame, x, y, width,
                                                                                             height);
  if (!region) return {};
  std::vector<TOGLViewPrivate::TModelFaces> cut = d_->FacesInRegion(frame, *region);
  std::vector<TOGLViewFaces> found;
  if (area == TSelectionArea::All) {
    for (const TOGLViewPrivate::TModelFaces& m : cut) found.push_back({&m.model->Model(), AsInts(m.faces)});
    return found;
  }
  if (cut.empty()) return {};

  // Each model's faces seen, by the order the models came.
  std::vector<std::vector<std::uint32_t>> seen(cut.size());
  std::size_t count = 0;
  for (const TOGLViewPrivate::TModelFaces& m : cut) count += m.faces.size();
  std::optional<std::vector<std::uint32_t>> ids;
  if (count < kMostFaceIds) {
    struct TFaceIds {
      TOGLViewPrivate& d;
      ~TFaceIds() {
        d.id_faces.clear();
        d.id_face_count = 0;
      }
    } scope{*d_};
    d_->id_faces = std::move(cut);
    d_->id_face_count = static_cast<std::uint32_t>(count);
    ids = d_->IdPicture(frame, region->column, region->row, region->width, region->height);
    cut = std::move(d_->id_faces);
  }
  if (ids) {
    // The models' IDs follow one another in the order of `cut`, from 1.
    std::vector<std::uint32_t> first_id(cut.size());
    std::uint32_t next = 1;
    for (std::size_t i = 0; i < cut.size(); ++i) {
      first_id[i] = next;
      next += static_cast<std::uint32_t>(cut[i].faces.size());
    }
    for (const std::uint32_t id : *ids) {
      if (id == 0 || id >= next) continue;  // no object, or a named stack
      const auto i = static_cast<std::size_t>(std::upper_bound(first_id.begin(), first_id.end(), id) -
                                              first_id.begin() - 1);
      seen[i].push_back(cut[i].faces[id - first_id[i]]);
    }
  }
  if (!ids) {
    // No colours to tell them apart: a ray through each pixel's centre.
    for (int r = region->row; r < region->row + region->height; ++r)
      for (int c = region->column; c < region->column + region->width; ++c) {
        std::size_t nearest = 0;
        std::optional<TOGLModelHit> best;
        for (std::size_t i = 0; i < cut.size(); ++i) {
          const std::optional<TOGLModelHit> hit = cut[i].model->FaceThroughPixel(frame, c, r);
          if (hit && (!best || hit->distance < best->distance)) {
            best = hit;
            nearest = i;
          }
        }
        if (best) seen[nearest].push_back(static_cast<std::uint32_t>(best->face));
      }
  }
  for (std::size_t i = 0; i < cut.size(); ++i) {
    std::vector<std::uint32_t>& faces = seen[i];
    if (faces.empty()) continue;
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    found.push_back({&cut[i].model->Model(), AsInts(faces)});
  }
  return found;
}

void TOGLView::SetHighlightedFaces(TOGLModel* model, std::vector<int> faces) {
  const auto hook = std::find_if(d_->models.begin(), d_->models.end(),
                                 [model](TViewModelHook* m) { return &m->Model() == model; });
  if (hook == d_->models.end()) return;
  const std::size_t count = (*hook)->FaceCount();
  std::vector<std::uint32_t> kept;
  kept.reserve(faces.size());
  for (const int f : faces)
    if (f >= 0 && static_cast<std::size_t>(f) < count) kept.push_back(static_cast<std::uint32_t>(f));
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  const auto at = d_->highlighted_faces.find(*hook);
  if (kept.empty()) {
    if (at == d_->highlighted_faces.end()) return;
    d_->highlighted_faces.erase(at);
  } else {
    if (at != d_->highlighted_faces.end() && at->second == kept) return;
    d_->highlighted_faces[*hook] = std::move(kept);
  }
  d_->ModelChanged();
}

void TOGLViewPrivate::DrawFaceHighlight() {
  PushDrawOver();
  // The small offset covers a driver whose depths of a shorter index list
  // differ in the last bit from the model's own run.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glEnable(GL_POLYGON_OFFSET_POINT);
  glPolygonOffset(-1.0f, -1.0f);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_COLOR_MATERIAL);
  glColor3f(GLColorChannel(selection_color, 0), GLColorChannel(selection_color, 8),
            GLColorChannel(selection_color, 16));
  for (TViewModelHook* model : models) {
    const auto at = highlighted_faces.find(model);
    if (at != highlighted_faces.end() && model->Shown()) model->DrawFaces(at->second);
  }
  glPopAttrib();
}
