// Picking: the world point under a pixel from the last frame's depth, and the
// named object under it from a frame drawn once more in GL's selection mode.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "components/OGLView.h"
#include "components/view/OGLMatrix.h"
#include "components/view/OGLViewPrivate.h"

namespace {

// Room for the hit records of one pixel's frame: (names, zmin, zmax, names...).
// A frame whose hits do not fit is drawn again with four times the room, up
// to a bound that keeps a runaway scene's memory in check.
constexpr std::size_t kSelectionSize = 4096;
constexpr std::size_t kMostSelectionSize = std::size_t{1} << 24;

using TMatrix = TMatrix4;
using oglmatrix::Identity;
using oglmatrix::Multiply;
using oglmatrix::Ortho;
using oglmatrix::Perspective;
using oglmatrix::Rotation;

// The projection ApplyCamera loads before its rotations.
TMatrix Projection(const TFrameCamera& frame) {
  if (!frame.orthographic) return Perspective(frame.view_angle, frame.aspect, frame.view_near, frame.view_far);
  const double h = frame.ortho_half_height;
  return Ortho(-h * frame.aspect, h * frame.aspect, -h, h, frame.view_near, frame.view_far);
}

}  // namespace

std::optional<TPoint3D> TOGLView::WorldPointAt(int x, int y) {
  // Inside a frame the depth buffer holds no finished frame's depth.
  if (d_->RefusedInFrame("WorldPointAt")) return std::nullopt;
  const TFrameCamera& frame = d_->frame_camera;
  if (!frame.valid || IsDesigning() || !HasContext()) return std::nullopt;
  const std::optional<TDevicePixel> pixel = DevicePixelAt(x, y, frame.ratio, frame.width, frame.height);
  if (!pixel) return std::nullopt;
  const int column = pixel->column;
  const int row = pixel->row;

  MakeCurrent(true);
  if (!IsCurrent()) {
    MakeCurrent(false);
    return std::nullopt;
  }
  // The depth buffer still holds the last frame's (a swap exchanges only the
  // colour buffers). On a multisampled surface glReadPixels resolves the
  // samples itself, as it does for any window's framebuffer.
  GLfloat depth = 1.0f;
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(column, row, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  glPopClientAttrib();
  MakeCurrent(false);
  // The clear leaves 1, the far plane: only the background was drawn there.
  if (!(depth < 1.0f)) return std::nullopt;

  // The frame's matrices as ApplyCamera made them: Persp · Rz · Rx · Ry on
  // the projection, T(-position) on the model-view.
  const TEyePose& eye = frame.eye;
  TMatrix projection = Projection(frame);
  projection = Multiply(projection, Rotation(eye.rotation.z, 0, 0, 1));
  projection = Multiply(projection, Rotation(eye.rotation.x, 1, 0, 0));
  projection = Multiply(projection, Rotation(eye.rotation.y, 0, 1, 0));
  TMatrix model = Identity();
  model[12] = -static_cast<float>(eye.position.x);
  model[13] = -static_cast<float>(eye.position.y);
  model[14] = -static_cast<float>(eye.position.z);
  const GLint viewport[4] = {0, 0, frame.width, frame.height};
  TPoint3D world;
  if (gluUnProject(column + 0.5, row + 0.5, depth, model.data(), projection.data(), viewport, &world.x, &world.y,
                   &world.z) != GL_TRUE)
    return std::nullopt;
  return world;
}

std::vector<std::uint32_t> TOGLView::ObjectAt(int x, int y) {
  // Drawing a picking frame inside a frame would draw this one again, without end.
  if (d_->RefusedInFrame("ObjectAt")) return {};
  if (IsDesigning() || !HasContext() || !camera_) return {};
  // Before the first frame (of this context, at this size) its events come
  // first, as for every frame.
  d_->PrepareScene();
  if (!HasContext()) return {};
  // The picture on screen: the last frame's camera and size, else the camera now.
  const TFrameCamera frame = d_->frame_camera.valid ? d_->frame_camera : d_->CameraNow();
  const std::optional<TDevicePixel> pixel = DevicePixelAt(x, y, frame.ratio, frame.width, frame.height);
  if (!pixel) return {};

  d_->PickHits(frame, TPickPixel{pixel->column + 0.5, pixel->row + 0.5}, false);
  std::vector<std::uint32_t> names;
  names.swap(d_->selection);
  return names;
}

std::vector<TPickHit> TOGLViewPrivate::PickHits(const TFrameCamera& frame, const TPickPixel& region, bool every_hit) {
  // Left as they were however the frame ends.
  struct TPickScope {
    TOGLViewPrivate& d;
    ~TPickScope() {
      d.pick.reset();
      d.pick_camera.reset();
      d.collect_hits = false;
    }
  } scope{*this};
  pick = region;
  pick_camera = frame;
  collect_hits = every_hit;
  selection_size = std::max(selection_size, kSelectionSize);
  for (;;) {
    selection.clear();
    hits.clear();
    selection_overflowed = false;
    q.RenderFrame();
    if (!selection_overflowed) break;
    if (selection_size >= kMostSelectionSize) {
      qWarning("OGLView: the hits of one pick fill %zu words; those that fit are given", selection_size);
      break;
    }
    selection_size *= 4;
  }
  std::vector<TPickHit> found;
  found.swap(hits);
  return found;
}

void TOGLViewPrivate::BeginSelection() {
  if (selection_buffer.size() != selection_size) selection_buffer.assign(selection_size, 0);
  glSelectBuffer(static_cast<GLsizei>(selection_buffer.size()), selection_buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  // The name an unnamed drawing has; glLoadName replaces it.
  glPushName(0);
}

void TOGLViewPrivate::LeaveSelection() {
  glRenderMode(GL_RENDER);
  // A name stack pushed past its depth leaves GL_STACK_OVERFLOW: it is the
  // picking frame's, and no later frame's to see. Each call clears one flag.
  for (int flags = 0; flags < 16 && glGetError() != GL_NO_ERROR; ++flags) {
  }
}

void TOGLViewPrivate::EndSelection() {
  const GLint hit_count = glRenderMode(GL_RENDER);
  for (int flags = 0; flags < 16 && glGetError() != GL_NO_ERROR; ++flags) {
  }
  // Every record: the stack's depth, its nearest and farthest depth, the names.
  const std::uint32_t* nearest = nullptr;
  std::uint32_t nearest_depth = 0;
  std::size_t at = 0;
  const std::vector<std::uint32_t>& records = selection_buffer;
  // -1 when the records overflowed the buffer: those that fit are read, and
  // the pick is drawn again with more room.
  selection_overflowed = hit_count < 0;
  const GLint recorded = hit_count < 0 ? static_cast<GLint>(std::min<std::size_t>(records.size(),
                                                                                  std::numeric_limits<GLint>::max()))
                                       : hit_count;
  if (collect_hits) hits.clear();
  for (GLint hit = 0; hit < recorded && at + 3 <= records.size(); ++hit) {
    const std::uint32_t count = records[at];
    if (count > records.size() - at - 3) break;
    const std::uint32_t depth = records[at + 1];
    if (collect_hits) {
      const std::uint32_t* first = &records[at + 3];
      const std::uint32_t* last = first + count;
      if (first != last && *first == 0) ++first;
      hits.push_back({depth, std::vector<std::uint32_t>(first, last)});
    }
    if (!nearest || depth < nearest_depth) {
      nearest = &records[at];
      nearest_depth = depth;
    }
    at += 3 + count;
  }
  std::vector<std::uint32_t> names;
  if (nearest) {
    const std::uint32_t* first = nearest + 3;
    const std::uint32_t* last = first + nearest[0];
    // The 0 the frame put at the bottom is no name of the scene's.
    if (first != last && *first == 0) ++first;
    names.assign(first, last);
  }
  selection = std::move(names);
}
