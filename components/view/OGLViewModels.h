// The models a view draws in its frames and picks faces on. The model library
// links the view, so the view cannot call it: each model registers a hook of
// its own here while it names the view (TOGLModel::SetView), and takes it
// back when it names another or goes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "components/OGLModel.h"
#include "components/view/OGLMatrix.h"

struct TFrameCamera;

class TViewModelHook {
 public:
  TViewModelHook() = default;
  TViewModelHook(const TViewModelHook&) = delete;
  TViewModelHook& operator=(const TViewModelHook&) = delete;

  virtual TOGLModel& Model() = 0;
  /// Whether the frame draws it and a face pick meets it: visible, with something read.
  virtual bool Shown() const = 0;
  /// Draws it with the frame's context current, lit as the frame has set up.
  virtual void DrawInFrame() = 0;
  /// Frees its GL objects; the context that drew it is current and about to go.
  virtual void ReleaseGL() = 0;
  /// The face met first by the ray through the centre of the device pixel
  /// (column, row from the bottom) of the picture `camera` drew.
  virtual std::optional<TOGLModelHit> FaceThroughPixel(const TFrameCamera& camera, int column, int row) const = 0;
  /// The faces whose triangle meets the clip volume (-w <= x, y, z <= w) of
  /// `clip_from_world` as placed, hidden or not; sorted.
  virtual std::vector<std::uint32_t> FacesInFrustum(const TMatrix4& clip_from_world) const = 0;
  /// In an ID picture: draws `faces`, faces[i] in the flat colour of ID first_id + i.
  virtual void DrawFaceIds(const std::vector<std::uint32_t>& faces, std::uint32_t first_id) = 0;
  /// Draws `faces` again, from the vertices the frame drew, in the current colour.
  virtual void DrawFaces(const std::vector<std::uint32_t>& faces) = 0;
  /// The number of faces it holds.
  virtual std::size_t FaceCount() const = 0;

 protected:
  ~TViewModelHook() = default;
};
