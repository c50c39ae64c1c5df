/*
 * Keeps a component's model file, placement and colour, and answers drawing, picking and bounds
 * queries from them. Changes of file name or base folder end in ReadIfReady, which holds back
 * while the component is loading; Read and Adopt then replace the geometry and drop what was
 * derived from the old one. Edits to position, rotation or scale reach Changed through the
 * vectors' change events. Draw and FaceAt build the GL drawing and the hierarchy when first
 * needed, and both refer to the data, so neither may outlive it.
 */
#include "components/OGLModel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "components/OGLView.h"
#include "components/model/OGLModelPrivate.h"

namespace {

// One value per thread, copied by each model when it is constructed: a later change does not
// affect models that already exist.
thread_local std::string default_base_folder;

TVec3f Coordinates(const TOGLVector& v) { return {v.X(), v.Y(), v.Z()}; }

}  // namespace

DEFINE_CLASS_INFO(TOGLModel, TComponent,
                  TProperties{
                      published::String<&TOGLModel::FileName, &TOGLModel::SetFileName>("FileName"),
                      published::Component<&TOGLModel::View, &TOGLModel::SetView>("View"),
                      published::Bool<&TOGLModel::Visible, &TOGLModel::SetVisible>("Visible").Default(true),
                      published::Object<&TOGLModel::Position, &TOGLModel::SetPosition>("Position"),
                      published::Object<&TOGLModel::Rotation, &TOGLModel::SetRotation>("Rotation"),
                      published::Object<&TOGLModel::Scale, &TOGLModel::SetScale>("Scale"),
                      published::Color<&TOGLModel::Color, &TOGLModel::SetColor>("Color").Default(clSilver),
                  })

// --- TOGLModelPrivate

TOGLModelPrivate::TOGLModelPrivate(TOGLModel& model)
    : q_(model),
      base_folder_(default_base_folder),
      position_(std::make_unique<TOGLPosition>()),
      rotation_(std::make_unique<TOGLRotation>()),
      scale_(std::make_unique<TOGLVector>()) {
  // Set before the change events are bound below, so construction does not call PlacementChanged.
  scale_->PutX(1.0f);
  scale_->PutY(1.0f);
  scale_->PutZ(1.0f);
  for (TOGLVector* v :
       {static_cast<TOGLVector*>(position_.get()), static_cast<TOGLVector*>(rotation_.get()), scale_.get()})
    v->OnSettingsChange = TNotifyEvent::Bind<&TOGLModelPrivate::PlacementChanged>(this);
}

void TOGLModelPrivate::PlacementChanged(TObject*) { Changed(); }

std::string TOGLModelPrivate::ResolvedPath() const {
  const std::filesystem::path name(file_name_);
  // Base folder "/data" and name "a/b.obj" give "/data/a/b.obj". Without a base folder, a relative
  // name is left to the process's working directory.
  if (name.is_absolute() || base_folder_.empty()) return file_name_;
  return (std::filesystem::path(base_folder_) / name).string();
}

void TOGLModelPrivate::ReadIfReady() {
  // During loading the read is put off, so that setting several properties does not start a read
  // for each; Loaded calls this again.
  if (!file_name_.empty() && !q_.IsLoading()) Read();
}

bool TOGLModelPrivate::Read() { return Adopt(ReadModelGeometry(ResolvedPath(), false)); }

bool TOGLModelPrivate::Adopt(TModelGeometry geometry) {
  // A failed read changes only the error text: the previous model stays loaded and drawable.
  if (!geometry.data) {
    error_ = std::move(geometry.error);
    return false;
  }
  // The buffers go with the context current where there is one; otherwise with their context.
  drawing_.reset();
  // The old drawing and hierarchy refer to the old data, so both are dropped before data_ is
  // replaced.
  bvh_ = std::move(geometry.bvh);
  data_ = std::move(geometry.data);
  error_.clear();
  Changed();
  return true;
}

TModelPlacement TOGLModelPrivate::Placement() const {
  return {Coordinates(*position_), Coordinates(*rotation_), Coordinates(*scale_)};
}

// --- TOGLModel

TOGLModel::TOGLModel(TComponent* owner) : TComponent(owner), d_(std::make_unique<TOGLModelPrivate>(*this)) {}

TOGLModel::~TOGLModel() {
  BeginDestruction();
  // Quietly: nobody is told of a change while the model goes.
  if (d_->view_) {
    d_->Unregister();
    RemoveFreeNotification(d_->view_);
  }
}

const std::string& TOGLModel::FileName() const { return d_->file_name_; }

void TOGLModel::SetFileName(const std::string& value) {
  // Setting the same name again does not read the file again; Reload does.
  if (value == d_->file_name_) return;
  d_->file_name_ = value;
  d_->ReadIfReady();
}

void TOGLModel::SetDefaultBaseFolder(const std::string& folder) { default_base_folder = folder; }

const std::string& TOGLModel::BaseFolder() const { return d_->base_folder_; }

void TOGLModel::SetBaseFolder(const std::string& value) {
  if (value == d_->base_folder_) return;
  d_->base_folder_ = value;
  // An absolute name does not depend on the base folder, so nothing needs reading again.
  if (!std::filesystem::path(d_->file_name_).is_absolute()) d_->ReadIfReady();
}

TOGLView* TOGLModel::View() const { return d_->view_; }

void TOGLModel::SetView(TOGLView* view) {
  if (view == d_->view_) return;
  if (d_->view_) {
    d_->Unregister();
    RemoveFreeNotification(d_->view_);
  }
  d_->view_ = view;
  if (view) {
    // Asks to be told when the view is freed; Notification then clears view_, which would
    // otherwise dangle.
    view->FreeNotification(this);
    d_->Register();
  }
  OnChange(this);
}

bool TOGLModel::Visible() const { return d_->visible_; }

void TOGLModel::SetVisible(bool value) {
  if (value == d_->visible_) return;
  d_->visible_ = value;
  d_->Changed();
}

TOGLPosition* TOGLModel::Position() const { return d_->position_.get(); }
void TOGLModel::SetPosition(const TPersistent* value) { d_->position_->CopySettings(value); }
TOGLRotation* TOGLModel::Rotation() const { return d_->rotation_.get(); }
void TOGLModel::SetRotation(const TPersistent* value) { d_->rotation_->CopySettings(value); }
TOGLVector* TOGLModel::Scale() const { return d_->scale_.get(); }
void TOGLModel::SetScale(const TPersistent* value) { d_->scale_->CopySettings(value); }

TColor TOGLModel::Color() const { return d_->color_; }

void TOGLModel::SetColor(TColor value) {
  if (value == d_->color_) return;
  d_->color_ = value;
  d_->Changed();
}

bool TOGLModel::Reload() { return d_->Read(); }
const std::string& TOGLModel::ErrorString() const { return d_->error_; }
bool TOGLModel::IsLoaded() const { return d_->data_ != nullptr; }
int TOGLModel::FaceCount() const { return d_->data_ ? static_cast<int>(d_->data_->FaceCount()) : 0; }
int TOGLModel::VertexCount() const { return d_->data_ ? static_cast<int>(d_->data_->VertexCount()) : 0; }

TOGLSphere TOGLModel::BoundingSphere() const {
  if (!d_->data_) return {};
  const TModelPlacement placement = d_->Placement();
  const TModelBounds& b = d_->data_->bounds;
  const auto c = Apply(ModelMatrix(placement), {b.center[0], b.center[1], b.center[2]}, 1.0);
  // The largest absolute scale gives a sphere that encloses the model, though not always a tight
  // one: radius 2 under scale (1, -3, 2) becomes 6.
  const double stretch = std::max({std::fabs(placement.scale[0]), std::fabs(placement.scale[1]),
                                   std::fabs(placement.scale[2])});
  return {{c[0], c[1], c[2]}, b.radius * stretch};
}

void TOGLModel::Draw() {
  if (!d_->visible_ || !d_->data_) return;
  // Made at the first draw rather than at the read, because the upload needs a current context and
  // a read may happen without one.
  if (!d_->drawing_) d_->drawing_ = std::make_unique<TModelDrawing>(*d_->data_, d_->draw_path_);
  float colour[4];
  for (int k = 0; k < 3; ++k) colour[k] = GLColorChannel(d_->color_, 8 * k);
  colour[3] = 1.0f;
  d_->drawing_->Draw(d_->Placement(), colour);
}

void TOGLModel::ReleaseGL() { d_->ReleaseGL(); }

std::optional<TOGLModelHit> TOGLModel::FaceAt(const TOGLRay& ray) const {
  if (!d_->data_) return std::nullopt;
  TMatrix4 inverse;
  // A zero scale flattens the model, so there is no inverse to carry the ray into its coordinates.
  if (!InverseModelMatrix(d_->Placement(), inverse)) return std::nullopt;
  // Read asks for no hierarchy, so the first pick after it pays for building one; later picks
  // reuse it until Adopt replaces it.
  if (!d_->bvh_) d_->bvh_ = std::make_unique<TModelBvh>(*d_->data_);
  // An affine map keeps the ray's parameter: the same t in both spaces.
  const auto o = Apply(inverse, {ray.origin.x, ray.origin.y, ray.origin.z}, 1.0);
  const auto dir = Apply(inverse, {ray.direction.x, ray.direction.y, ray.direction.z}, 0.0);
  TModelRay local;
  for (int k = 0; k < 3; ++k) {
    local.origin[k] = static_cast<float>(o[k]);
    local.direction[k] = static_cast<float>(dir[k]);
  }
  const std::optional<TModelRayHit> hit = d_->bvh_->Nearest(local);
  if (!hit) return std::nullopt;
  // The hit point is taken on the caller's ray, not mapped back from model space, which avoids the
  // rounding of the float ray. With origin z = 10, direction z = -20 and t = 0.25 it lies at z =
  // 5.
  const double t = hit->t;
  return TOGLModelHit{
      static_cast<int>(hit->face),
      {ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y, ray.origin.z + t * ray.direction.z},
      t};
}

void TOGLModel::Loaded() {
  TComponent::Loaded();
  d_->ReadIfReady();
}

void TOGLModel::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only the pointer is cleared; unlike SetView, this makes no further calls on a view that is
  // already going away.
  if (operation == TOperation::Remove && component == d_->view_) d_->view_ = nullptr;
}
