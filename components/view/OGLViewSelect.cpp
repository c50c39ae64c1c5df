// Selection: the paint code's names as the view keeps them, the objects in a
// rectangle (an ID picture, or GL's selection mode), and the highlight of the
// selected and hovered stacks.
//
// GL 1.1 has no hook in glLoadName, so a frame cannot colour what GL names.
// Paint code that names through the view's LoadName, PushName and PopName
// lets the view do it: in the ID picture and in the highlight run, each change
// of the stack sets the fog colour, and fog at full strength makes every
// fragment that colour whatever the paint code's colours, materials, lighting
// and textures. The paint code's own fog or blending would spoil it; paint
// code that names with glLoadName itself is picked in selection mode instead.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QWindow>
#include <algorithm>
#include <cmath>
#include <set>

#include "components/OGLView.h"
#include "components/view/OGLViewPrivate.h"

namespace {

// Colours of 8 bits a channel tell 2^24 - 1 stacks apart; 0 is no object.
constexpr std::uint32_t kMostIds = 0xFFFFFF;

// The stack as ObjectAt gives it: without the frame's bottom 0.
std::vector<std::uint32_t> Visible(const std::vector<std::uint32_t>& stack) {
  if (!stack.empty() && stack.front() == 0) return {stack.begin() + 1, stack.end()};
  return stack;
}

void FogColour(float r, float g, float b) {
  const GLfloat colour[4] = {r, g, b, 1.0f};
  glFogfv(GL_FOG_COLOR, colour);
}

void FogColour(TColor c) { FogColour(GLColorChannel(c, 0), GLColorChannel(c, 8), GLColorChannel(c, 16)); }

// Fog whose factor is 0 at every eye distance: the fragment's colour is the fog's.
void FullFog() {
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, -1.0f);
  glFogf(GL_FOG_END, 0.0f);
  glHint(GL_FOG_HINT, GL_NICEST);
}

// The device pixels whose centres lie in [from, to) of logical pixels, at `ratio`.
std::pair<int, int> DeviceSpan(int from, int to, double ratio, int size) {
  const double first = std::ceil(from * ratio - 0.5);
  const double last = std::ceil(to * ratio - 0.5);
  const int a = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(size)));
  const int b = static_cast<int>(std::clamp(last, 0.0, static_cast<double>(size)));
  return {a, b};
}

void AddOnce(std::vector<std::vector<std::uint32_t>>& into, std::set<std::vector<std::uint32_t>>& seen,
             std::vector<std::uint32_t> names) {
  if (names.empty() || !seen.insert(names).second) return;
  into.push_back(std::move(names));
}

}  // namespace

// --- The paint code's names

void TOGLView::LoadName(std::uint32_t name) {
  if (!d_->in_frame) return;
  d_->names_through_view = true;
  if (d_->pick) glLoadName(name);
  if (d_->name_stack.empty()) return;  // GL refuses it too
  d_->name_stack.back() = name;
  d_->NamesChanged();
}

void TOGLView::PushName(std::uint32_t name) {
  if (!d_->in_frame) return;
  d_->names_through_view = true;
  if (d_->pick) glPushName(name);
  // Beyond GL's depth the name is lost there: here too.
  if (d_->name_stack.size() >= d_->name_stack_limit) return;
  d_->name_stack.push_back(name);
  d_->NamesChanged();
}

void TOGLView::PopName() {
  if (!d_->in_frame) return;
  d_->names_through_view = true;
  if (d_->pick) glPopName();
  if (d_->name_stack.empty()) return;
  d_->name_stack.pop_back();
  d_->NamesChanged();
}

void TOGLViewPrivate::BeginNames(TNamePass pass) {
  name_pass = pass;
  name_stack.assign(1, 0);
  // What the frame on screen, or the ID frame, learns of the paint code's names.
  if ((!pick && !id_region && pass == TNamePass::Plain) || pass == TNamePass::Ids) names_through_view = false;
  if (pass != TNamePass::Plain) {
    GLint depth = 64;
    glGetIntegerv(GL_MAX_NAME_STACK_DEPTH, &depth);
    name_stack_limit = static_cast<std::size_t>(std::max(depth, 1));
  }
  if (pass == TNamePass::Ids) {
    id_of.clear();
    stack_of_id.clear();
    ids_overflowed = false;
  }
  if (pass != TNamePass::Plain) NamesChanged();
  if (pass == TNamePass::Plain && stencil_marks) {
    // Unnamed drawing (the paint code's before its first name) marks nothing.
    stencil_mark = 0;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  }
}

void TOGLViewPrivate::NamesChanged() {
  switch (name_pass) {
    case TNamePass::Plain:
      if (stencil_marks) MarkStack();
      return;
    case TNamePass::Ids: {
      std::vector<std::uint32_t> key = Visible(name_stack);
      std::uint32_t id = 0;
      if (!key.empty()) {
        const auto found = id_of.find(key);
        if (found != id_of.end()) {
          id = found->second;
        } else if (id_face_count + stack_of_id.size() < kMostIds) {
          // After the faces': one ID space, so each hides the other.
          id = static_cast<std::uint32_t>(id_face_count + stack_of_id.size() + 1);
          stack_of_id.push_back(key);
          id_of.emplace(std::move(key), id);
        } else {
          ids_overflowed = true;
        }
      }
      FogColour((id & 0xFF) / 255.0f, ((id >> 8) & 0xFF) / 255.0f, ((id >> 16) & 0xFF) / 255.0f);
      return;
    }
    case TNamePass::Highlight: {
      const std::vector<std::uint32_t> key = Visible(name_stack);
      if (!key.empty() && std::binary_search(highlighted.begin(), highlighted.end(), key)) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        FogColour(selection_color);
      } else if (!key.empty() && hovered && key == *hovered) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        FogColour(hover_color);
      } else {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      }
      return;
    }
  }
}

// --- Highlight

void TOGLViewPrivate::PushDrawOver() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  q.ApplyCamera();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  // The same vertices through the same matrices give the same depths (GL's
  // invariance rules), so LEQUAL passes exactly where the frame drew them.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_DITHER);
}

void TOGLViewPrivate::DrawHighlight() {
  // Only paint code that names through the view can be drawn by stack.
  if (!names_through_view) return;
  PushDrawOver();
  FullFog();
  q.EnableLights();
  q.SetDefaultMaterial();
  q.SetDefaultColor();
  const bool was = names_through_view;
  BeginNames(TNamePass::Highlight);
  q.on_paint_(&q);
  names_through_view = was;
  name_pass = TNamePass::Plain;
  glPopAttrib();
}

void TOGLView::SetHighlighted(std::vector<std::vector<std::uint32_t>> selected,
                              std::optional<std::vector<std::uint32_t>> hovered) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  if (hovered && hovered->empty()) hovered.reset();
  if (selected == d_->highlighted && hovered == d_->hovered) return;
  d_->highlighted = std::move(selected);
  d_->hovered = std::move(hovered);
  if (!HasContext()) return;
  d_->highlight_invalidation = true;
  InvalidateView();
  d_->highlight_invalidation = false;
  d_->highlight_asked = true;
}

bool TOGLView::IsHighlighted(const std::vector<std::uint32_t>& names) const {
  return std::binary_search(d_->highlighted.begin(), d_->highlighted.end(), names);
}

TColor TOGLView::SelectionColor() const { return d_->selection_color; }
void TOGLView::SetSelectionColor(TColor value) {
  if (StoreSetting(d_->selection_color, value)) d_->SettingChanged("SelectionColor");
}
TColor TOGLView::HoverColor() const { return d_->hover_color; }
void TOGLView::SetHoverColor(TColor value) {
  if (StoreSetting(d_->hover_color, value)) d_->SettingChanged("HoverColor");
}

// --- The ID picture

namespace {

// Pixel rows packed as the reads and draws here expect them, whatever the paint code set.
void PlainPixelStore() {
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

}  // namespace

void TOGLViewPrivate::BeginIdPicture() {
  const TPickPixel& r = *id_region;
  const auto column = static_cast<GLint>(r.x);
  const auto row = static_cast<GLint>(r.y);
  const auto width = static_cast<GLsizei>(r.width);
  const auto height = static_cast<GLsizei>(r.height);
  GLint bits[3] = {0, 0, 0};
  glGetIntegerv(GL_RED_BITS, &bits[0]);
  glGetIntegerv(GL_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_BLUE_BITS, &bits[2]);
  id_exact = bits[0] == 8 && bits[1] == 8 && bits[2] == 8;
  // The last frame's depth there, put back after the picture for WorldPointAt.
  id_depth.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  PlainPixelStore();
  glReadPixels(column, row, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, id_depth.data());
  glPopClientAttrib();

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glEnable(GL_SCISSOR_TEST);
  glScissor(column, row, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void TOGLViewPrivate::FlatIdState() {
  glDisable(GL_DITHER);
  glDisable(GL_POINT_SMOOTH);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POLYGON_SMOOTH);
  glDisable(GL_BLEND);
  // Every sample the same colour: the resolve cannot mix two IDs.
  glDisable(GL_MULTISAMPLE);
  FullFog();
  FogColour(0.0f, 0.0f, 0.0f);
}

void TOGLViewPrivate::EndIdPicture() {
  glPopAttrib();  // BeginIdPicture's
  const TPickPixel& r = *id_region;
  const auto column = static_cast<GLint>(r.x);
  const auto row = static_cast<GLint>(r.y);
  const auto width = static_cast<GLsizei>(r.width);
  const auto height = static_cast<GLsizei>(r.height);
  const TFrameCamera& frame = *pick_camera;
  id_colours.resize(id_depth.size() * 4);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  PlainPixelStore();
  glReadPixels(column, row, width, height, GL_RGBA, GL_UNSIGNED_BYTE, id_colours.data());
  // The depth put back: only depth written, every pixel of the region.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_STENCIL_TEST);
  glPixelZoom(1.0f, 1.0f);
  glPixelTransferf(GL_DEPTH_SCALE, 1.0f);
  glPixelTransferf(GL_DEPTH_BIAS, 0.0f);
  glViewport(0, 0, frame.width, frame.height);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, frame.width, 0.0, frame.height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2d(column + 0.25, row + 0.25);
  glDrawPixels(width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, id_depth.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  glPopClientAttrib();
  id_done = true;
}

std::optional<std::vector<std::uint32_t>> TOGLViewPrivate::IdPicture(const TFrameCamera& frame, int column, int row,
                                                                     int width, int height) {
  // One frame, bound once: the region's depth read first, the picture read
  // and the depth put back last (BeginIdPicture, EndIdPicture).
  struct TIdScope {
    TOGLViewPrivate& d;
    ~TIdScope() {
      d.id_region.reset();
      d.pick_camera.reset();
      d.name_pass = TNamePass::Plain;
    }
  } scope{*this};
  id_region = TPickPixel{static_cast<double>(column), static_cast<double>(row), static_cast<double>(width),
                         static_cast<double>(height)};
  pick_camera = frame;
  id_done = false;
  id_exact = false;
  q.RenderFrame();
  // Paint code that calls glLoadName itself drew every stack as no object:
  // its callers read the stacks only where names_through_view.
  if (!id_done || !id_exact || ids_overflowed) return std::nullopt;
  const std::size_t count = id_depth.size();
  std::vector<std::uint32_t> ids(count);
  for (std::size_t i = 0; i < count; ++i)
    ids[i] = id_colours[i * 4] | (std::uint32_t{id_colours[i * 4 + 1]} << 8) |
             (std::uint32_t{id_colours[i * 4 + 2]} << 16);
  return ids;
}

// --- Objects in a rectangle

std::optional<TOGLViewPrivate::TDeviceRegion> TOGLViewPrivate::DeviceRegion(const TFrameCamera& frame, int x, int y,
                                                                            int width, int height) {
  // In doubles: any int a program passes stays in range.
  const auto [c0, c1] = DeviceSpan(x, static_cast<int>(std::clamp(double(x) + width, -1e9, 1e9)), frame.ratio,
                                   frame.width);
  const auto [t0, t1] = DeviceSpan(y, static_cast<int>(std::clamp(double(y) + height, -1e9, 1e9)), frame.ratio,
                                   frame.height);
  if (c1 <= c0 || t1 <= t0) return std::nullopt;
  return TDeviceRegion{c0, frame.height - t1, c1 - c0, t1 - t0};  // GL counts rows from the bottom
}

std::vector<std::vector<std::uint32_t>> TOGLView::ObjectsIn(int x, int y, int width, int height, TSelectionArea area) {
  if (d_->RefusedInFrame("ObjectsIn")) return {};
  if (IsDesigning() || !HasContext() || !camera_ || width <= 0 || height <= 0) return {};
  d_->PrepareScene();
  if (!HasContext()) return {};
  const TFrameCamera frame = d_->frame_camera.valid ? d_->frame_camera : d_->CameraNow();
  const std::optional<TOGLViewPrivate::TDeviceRegion> region = TOGLViewPrivate::DeviceRegion(frame, x, y, width,
                                                                                             height);
  if (!region) return {};
  const int c0 = region->column;
  const int row0 = region->row;
  const int columns = region->width;
  const int rows = region->height;

  std::vector<std::vector<std::uint32_t>> found;
  std::set<std::vector<std::uint32_t>> seen;
  if (area == TSelectionArea::All) {
    for (TPickHit& hit :
         d_->PickHits(frame, TPickPixel{c0 + columns / 2.0, row0 + rows / 2.0, double(columns), double(rows)}, true))
      AddOnce(found, seen, std::move(hit.names));
    return found;
  }

  if (d_->names_through_view) {
    // The models' faces in the rectangle hide the stacks behind them.
    struct TFaceIds {
      TOGLViewPrivate& d;
      ~TFaceIds() {
        d.id_faces.clear();
        d.id_face_count = 0;
      }
    } face_ids{*d_};
    std::size_t face_count = 0;
    if (!d_->models.empty()) {
      d_->id_faces = d_->FacesInRegion(frame, *region);
      for (const TOGLViewPrivate::TModelFaces& m : d_->id_faces) face_count += m.faces.size();
    }
    // More faces than IDs: the named objects alone, as before there were models.
    if (face_count >= kMostIds) d_->id_faces.clear();
    d_->id_face_count = face_count >= kMostIds ? 0 : static_cast<std::uint32_t>(face_count);
    const auto ids = d_->IdPicture(frame, c0, row0, columns, rows);
    if (ids && d_->names_through_view) {
      const std::uint32_t faces = d_->id_face_count;
      // Rows from the bottom in the picture; the order first met from the top left.
      for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < columns; ++c) {
          const std::uint32_t id = (*ids)[static_cast<std::size_t>(r) * columns + c];
          if (id > faces && id - faces <= d_->stack_of_id.size()) AddOnce(found, seen, d_->stack_of_id[id - faces - 1]);
        }
      return found;
    }
  }

  // Selection mode: a region whose hits are all one stack shows that stack
  // at a pixel at least (nothing else is there to hide it); one pixel shows
  // its nearest hit, as ObjectAt does. Top-down, left to right.
  struct TRegion {
    int column, row, width, height;
  };
  std::vector<TRegion> todo{{c0, row0, columns, rows}};
  while (!todo.empty()) {
    const TRegion r = todo.back();
    todo.pop_back();
    std::vector<TPickHit> hits = d_->PickHits(frame,
                                              TPickPixel{r.column + r.width / 2.0, r.row + r.height / 2.0,
                                                         double(r.width), double(r.height)},
                                              true);
    if (hits.empty()) continue;
    const bool one_stack = std::all_of(hits.begin(), hits.end(),
                                       [&](const TPickHit& h) { return h.names == hits.front().names; });
    if (one_stack || (r.width == 1 && r.height == 1)) {
      const auto nearest = std::min_element(hits.begin(), hits.end(),
                                            [](const TPickHit& a, const TPickHit& b) { return a.depth < b.depth; });
      AddOnce(found, seen, std::move(nearest->names));
      continue;
    }
    // The halves pushed so that the upper (or left) one is taken first.
    if (r.width >= r.height) {
      const int left = r.width / 2;
      todo.push_back({r.column + left, r.row, r.width - left, r.height});
      todo.push_back({r.column, r.row, left, r.height});
    } else {
      const int lower = r.height / 2;
      todo.push_back({r.column, r.row, r.width, lower});
      todo.push_back({r.column, r.row + lower, r.width, r.height - lower});
    }
  }
  return found;
}
