// TOGLModel's state: its settings, the model read from its file, the
// hierarchy that picks its faces and its GL buffers.
#pragma once

#include <memory>
#include <string>

#include "components/OGLModel.h"
#include "components/model/ModelBvh.h"
#include "components/model/ModelData.h"
#include "components/model/ModelDraw.h"
#include "components/model/ModelGeometry.h"
#include "components/model/ModelTransform.h"
#include "components/view/OGLViewModels.h"

// The model is its view's hook (OGLModelView.cpp): the view draws and picks it through it.
class TOGLModelPrivate final : public TViewModelHook {
 public:
  explicit TOGLModelPrivate(TOGLModel& model);
  ~TOGLModelPrivate() = default;

  static TOGLModelPrivate& Of(TOGLModel& model) { return *model.d_; }
  static const TOGLModelPrivate& Of(const TOGLModel& model) { return *model.d_; }

  // The file name as it is opened: a relative one in the base folder.
  std::string ResolvedPath() const;
  // Reads the file when there is one and the model is not loading.
  void ReadIfReady();
  bool Read();
  // Takes a model read elsewhere (off the GUI thread, say) in place of the one
  // it holds; a failed read only sets the error. On the model's thread.
  bool Adopt(TModelGeometry geometry);
  TModelPlacement Placement() const;
  // Tells the model's listener, and has the view draw it again.
  void Changed();

  // --- The view's hook (OGLModelView.cpp)
  void Register();
  void Unregister();
  TOGLModel& Model() override { return q_; }
  bool Shown() const override { return visible_ && data_; }
  void DrawInFrame() override { q_.Draw(); }
  void ReleaseGL() override { drawing_.reset(); }
  std::optional<TOGLModelHit> FaceThroughPixel(const TFrameCamera& camera, int column, int row) const override;
  std::vector<std::uint32_t> FacesInFrustum(const TMatrix4& clip_from_world) const override;
  void DrawFaceIds(const std::vector<std::uint32_t>& faces, std::uint32_t first_id) override;
  void DrawFaces(const std::vector<std::uint32_t>& faces) override;
  std::size_t FaceCount() const override { return data_ ? data_->FaceCount() : 0; }
  void PlacementChanged(TObject* sender);

  TOGLModel& q_;
  std::string file_name_;
  std::string base_folder_;
  std::string error_;
  TOGLView* view_ = nullptr;
  bool visible_ = true;
  std::unique_ptr<TOGLPosition> position_;
  std::unique_ptr<TOGLRotation> rotation_;
  std::unique_ptr<TOGLVector> scale_;
  TColor color_ = clSilver;

  // The data first: the hierarchy and the drawing refer to it.
  std::unique_ptr<TModelData> data_;
  // Built at the first pick, so a load costs the reading alone.
  mutable std::unique_ptr<TModelBvh> bvh_;
  std::unique_ptr<TModelDrawing> drawing_;
  // Vertex arrays even where the context has buffers (tests, and contexts that misreport).
  TModelDrawPath draw_path_ = TModelDrawPath::Automatic;
};
