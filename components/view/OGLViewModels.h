// The models a view draws in its frames and picks faces on. The model library
// links the view, so the view cannot call it: each model registers a hook of
// its own here while it names the view (TOGLModel::SetView), and takes it
// back when it names another or goes.
#pragma once

#include <optional>

#include "components/OGLModel.h"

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

 protected:
  ~TViewModelHook() = default;
};
