/// @file
/// TOGLModel: one 3D model file (STL, OBJ, PLY, OFF, glTF and the other
/// formats the importer reads) placed in a view's scene.
///
/// A model is one file: its meshes as triangles, with positions, normals
/// (made where the file has none) and the file's vertex or material colours,
/// or the model's Color where the file has none. Faces are counted over the
/// file's meshes in the file's order. The file is read when FileName is set
/// (after a description is read, once it is loaded), in a helper process, so
/// that a broken or hostile file is one error line and never takes the
/// program down. A failed read leaves the model as it was.
///
/// A relative FileName is taken in the model's base folder (SetBaseFolder),
/// the folder of the description that holds it; without one, the current
/// folder. Only regular files are read.
///
/// Drawing and picking: Draw() draws the model with the current GL context
/// (vertex buffers where it has them, vertex arrays where it does not), and
/// FaceAt() finds the face a ray meets first through a bounding volume
/// hierarchy built once per file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "components/OGLClass.h"
#include "components/OGLNavigationMath.h"
#include "platform/model/Component.h"
#include "platform/model/Export.h"

class TOGLView;
class TOGLModelPrivate;

/// A ray in world coordinates: the points origin + t * direction, t >= 0.
struct OGL_EXPORT TOGLRay {
  /// Where the ray starts.
  TPoint3D origin;
  /// Where it goes; need not be of unit length.
  TPoint3D direction{0.0, 0.0, -1.0};
};

/// The face a ray meets first.
struct OGL_EXPORT TOGLModelHit {
  /// The face: the model's triangles counted over its meshes in the file's order.
  int face = 0;
  /// Where the ray meets it, in world coordinates.
  TPoint3D point;
  /// The ray's parameter there: point = origin + distance * direction.
  double distance = 0.0;
};

/// A sphere in world coordinates.
struct OGL_EXPORT TOGLSphere {
  /// Its centre.
  TPoint3D center;
  /// Its radius; 0 for a model with nothing loaded.
  double radius = 0.0;
};

/// One model file, placed, coloured and shown in a view.
class OGL_EXPORT TOGLModel : public TComponent {
  DECLARE_CLASS_INFO(TOGLModel)

 public:
  /// Makes a model owned by `owner`: no file, no view, visible, at the origin, unturned, scale 1, silver.
  explicit TOGLModel(TComponent* owner);
  ~TOGLModel() override;

  ///@{
  /// The model file. Setting another name reads it (once loaded, see Loaded);
  /// on failure ErrorString() tells why and the model keeps what it had.
  const std::string& FileName() const;
  void SetFileName(const std::string& value);
  ///@}
  ///@{
  /// The folder a relative FileName is taken in; setting another one reads the file again.
  const std::string& BaseFolder() const;
  void SetBaseFolder(const std::string& value);
  ///@}
  /// The base folder that models made from now on, on this thread, start
  /// with: a reader of description files sets it to the file's folder for
  /// the read (and back to "" after), so the models it makes read their
  /// files beside it.
  static void SetDefaultBaseFolder(const std::string& folder);
  ///@{
  /// The view that draws the model. The model keeps a free notification with it.
  TOGLView* View() const;
  void SetView(TOGLView* view);
  ///@}
  ///@{
  /// Whether the model is drawn.
  bool Visible() const;
  void SetVisible(bool value);
  ///@}
  ///@{
  /// Where the model's origin is placed, in scene units; owned, writing copies into it.
  TOGLPosition* Position() const;
  void SetPosition(const TPersistent* value);
  ///@}
  ///@{
  /// The model's turn in degrees about Z, then X, then Y, as the camera turns; owned, writing copies.
  TOGLRotation* Rotation() const;
  void SetRotation(const TPersistent* value);
  ///@}
  ///@{
  /// The model's scale along its own X, Y and Z, 1 each at first; owned, writing copies.
  TOGLVector* Scale() const;
  void SetScale(const TPersistent* value);
  ///@}
  ///@{
  /// The colour of a file that has none of its own.
  TColor Color() const;
  void SetColor(TColor value);
  ///@}

  /// Reads FileName now; true when it was read. On failure the model keeps
  /// what it had and ErrorString() is the one line that tells why.
  bool Reload();
  /// "FILE: cannot read the model: REASON" after the last failed read; empty after a good one.
  const std::string& ErrorString() const;
  /// Whether a file has been read.
  bool IsLoaded() const;
  /// The number of faces (triangles) read; 0 with none.
  int FaceCount() const;
  /// The number of vertices read; 0 with none.
  int VertexCount() const;
  /// A sphere, in world coordinates, that holds the placed model.
  TOGLSphere BoundingSphere() const;

  /// Draws the model with the current GL context, placed and lit by the
  /// lighting already set; nothing when it is hidden or holds nothing.
  /// The first draw with a context uploads the model's buffers.
  void Draw();
  /// Frees the model's GL buffers; call with the context that drew it current,
  /// before that context goes. The next Draw uploads them again.
  void ReleaseGL();
  /// The face the ray meets first, if any; a hidden model is met too.
  std::optional<TOGLModelHit> FaceAt(const TOGLRay& ray) const;

  /// Told (with the model as sender) after every change that changes the
  /// picture: a file read, the placement, the colour, visibility. Set directly, not published.
  TNotifyEvent OnChange;

  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TOGLModelPrivate;
  std::unique_ptr<TOGLModelPrivate> d_;
};
