/*
 * Draws a placed model with fixed-function OpenGL, from buffer objects when the context offers
 * them and from client memory otherwise. The constructor resolves the buffer calls and uploads
 * once; Draw and DrawFaces then choose their pointers by UsesBuffers(). DrawFaceIds stands apart
 * from the class and streams triangles whose colours encode ids. Whatever binds a buffer also
 * unbinds it, because DrawFaces takes its indices, and DrawFaceIds all its arrays, from client
 * memory.
 */
#include "components/model/ModelDraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "components/model/ModelGL.h"

namespace {

constexpr GLenum kArrayBuffer = 0x8892;         // GL_ARRAY_BUFFER
constexpr GLenum kElementArrayBuffer = 0x8893;  // GL_ELEMENT_ARRAY_BUFFER
constexpr GLenum kStaticDraw = 0x88E4;          // GL_STATIC_DRAW

// Buffer objects are core from OpenGL 1.5: "1.4" gives false, "2.1" true. A null or unparsable
// version string counts as no.
bool HasCoreBuffers() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && (major > 1 || (major == 1 && minor >= 5));
}

// Matches whole space-separated words, so a name that merely begins a longer extension's name
// doesn't count; the search then goes on.
bool HasExtension(std::string_view name) {
  const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (all == nullptr) return false;
  const std::string_view list(all);
  for (std::size_t at = list.find(name); at != std::string_view::npos; at = list.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
  }
  return false;
}

template <class F>
F Resolve(const char* name) {
  return reinterpret_cast<F>(ResolveGL(name));
}

}  // namespace

TModelDrawing::TModelDrawing(const TModelData& data, TModelDrawPath path) : data_(data) {
  if (path == TModelDrawPath::Automatic && ResolveBuffers()) Upload();
}

TModelDrawing::~TModelDrawing() {
  if (UsesBuffers() && GLContextIsCurrent()) delete_buffers_(2, buffers_);
}

bool TModelDrawing::ResolveBuffers() {
  // Core entry points carry no suffix and the extension's end in ARB, so one base name gives
  // glGenBuffers or glGenBuffersARB. Null means neither is offered, and the constructor then skips
  // Upload.
  const char* suffix = HasCoreBuffers() ? "" : HasExtension("GL_ARB_vertex_buffer_object") ? "ARB" : nullptr;
  if (suffix == nullptr) return false;
  const auto name = [suffix](const char* base) { return std::string(base) + suffix; };
  gen_buffers_ = Resolve<TGenBuffers>(name("glGenBuffers").c_str());
  delete_buffers_ = Resolve<TDeleteBuffers>(name("glDeleteBuffers").c_str());
  bind_buffer_ = Resolve<TBindBuffer>(name("glBindBuffer").c_str());
  buffer_data_ = Resolve<TBufferData>(name("glBufferData").c_str());
  return gen_buffers_ && delete_buffers_ && bind_buffer_ && buffer_data_;
}

void TModelDrawing::Upload() {
  // Clears errors left by earlier calls, so that the check at the end sees only what this upload
  // raised.
  while (glGetError() != GL_NO_ERROR) {
  }
  gen_buffers_(2, buffers_);
  const std::size_t positions = data_.positions.size() * sizeof(float);
  const std::size_t normals = data_.normals.size() * sizeof(float);
  bind_buffer_(kArrayBuffer, buffers_[0]);
  // Reserves the whole store first, as the arrays are separate vectors copied in one by one. Four
  // coloured vertices take 48 + 48 + 16 = 112 bytes, with normals at 48 and colours at 96; Draw
  // computes the same offsets, so the two must change together.
  buffer_data_(kArrayBuffer, static_cast<std::ptrdiff_t>(positions + normals + data_.colours.size()), nullptr,
               kStaticDraw);
  // The vertex buffer holds positions, normals and colours one after another.
  using TBufferSubData = void (*)(GLenum, std::ptrdiff_t, std::ptrdiff_t, const void*);
  const auto sub = Resolve<TBufferSubData>(HasCoreBuffers() ? "glBufferSubData" : "glBufferSubDataARB");
  if (sub) {
    sub(kArrayBuffer, 0, static_cast<std::ptrdiff_t>(positions), data_.positions.data());
    sub(kArrayBuffer, static_cast<std::ptrdiff_t>(positions), static_cast<std::ptrdiff_t>(normals),
        data_.normals.data());
    sub(kArrayBuffer, static_cast<std::ptrdiff_t>(positions + normals),
        static_cast<std::ptrdiff_t>(data_.colours.size()), data_.colours.data());
  }
  bind_buffer_(kArrayBuffer, 0);
  bind_buffer_(kElementArrayBuffer, buffers_[1]);
  buffer_data_(kElementArrayBuffer, static_cast<std::ptrdiff_t>(data_.indices.size() * sizeof(std::uint32_t)),
               data_.indices.data(), kStaticDraw);
  bind_buffer_(kElementArrayBuffer, 0);
  // Out of memory on the GL side, or no sub-data: vertex arrays instead.
  if (sub == nullptr || glGetError() != GL_NO_ERROR) {
    delete_buffers_(2, buffers_);
    buffers_[0] = buffers_[1] = 0;
  }
}

void TModelDrawing::Draw(const TModelPlacement& placement, const float colour[4]) const {
  const TMatrix4 m = ModelMatrix(placement);
  // GL_TRANSFORM_BIT brings back the caller's matrix mode, and GL_CURRENT_BIT the current colour,
  // which drawing with a colour array leaves undefined.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_TRANSFORM_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixd(m.data());
  // A scaled model's normals are unit length again before lighting.
  glEnable(GL_NORMALIZE);
  // Set before GL_COLOR_MATERIAL is enabled: enabling copies the current colour into the tracked
  // material at once, so the tracked parameters must already be chosen.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glColor4fv(colour);

  const std::size_t positions = data_.positions.size() * sizeof(float);
  const std::size_t normals = data_.normals.size() * sizeof(float);
  const char* base = nullptr;
  const void* indices = nullptr;
  if (UsesBuffers()) {
    bind_buffer_(kArrayBuffer, buffers_[0]);
    bind_buffer_(kElementArrayBuffer, buffers_[1]);
  } else {
    indices = data_.indices.data();
  }
  // With a buffer bound, GL reads a pointer argument as a byte offset into it, hence the null base
  // plus offset; otherwise it needs the vector's address.
  const auto at = [&](const void* own, std::size_t offset) -> const void* {
    return UsesBuffers() ? static_cast<const void*>(base + offset) : own;
  };
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, at(data_.positions.data(), 0));
  glEnableClientState(GL_NORMAL_ARRAY);
  glNormalPointer(GL_FLOAT, 0, at(data_.normals.data(), positions));
  if (data_.HasColours()) {
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, at(data_.colours.data(), positions + normals));
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(data_.indices.size()), GL_UNSIGNED_INT, indices);
  if (UsesBuffers()) {
    bind_buffer_(kArrayBuffer, 0);
    bind_buffer_(kElementArrayBuffer, 0);
  }
  // Popped while the mode is still GL_MODELVIEW; glPopAttrib may switch to another matrix stack.
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

// Supplies positions only, so the caller's current colour, lighting and other state decide the
// look. The matrix mode is left at GL_MODELVIEW.
void TModelDrawing::DrawFaces(const TModelPlacement& placement, const std::vector<std::uint32_t>& faces) const {
  if (faces.empty()) return;
  std::vector<std::uint32_t> indices;
  indices.reserve(3 * faces.size());
  for (const std::uint32_t f : faces) {
    // A model read again may have fewer faces than the selection names.
    if (f >= data_.FaceCount()) continue;
    for (int c = 0; c < 3; ++c) indices.push_back(data_.indices[3 * std::size_t(f) + c]);
  }
  if (indices.empty()) return;
  const TMatrix4 m = ModelMatrix(placement);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixd(m.data());
  if (UsesBuffers()) bind_buffer_(kArrayBuffer, buffers_[0]);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, UsesBuffers() ? nullptr : data_.positions.data());
  // These indices are built for this call and live in client memory, so no element buffer may be
  // bound here, even when the positions come from a buffer.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
  if (UsesBuffers()) bind_buffer_(kArrayBuffer, 0);
  glPopMatrix();
  glPopClientAttrib();
}

// An id is first_id plus the place in `faces`, not the face number: faces {7, 3} with first_id 10
// get 10 and 11. Every entry must be below data.FaceCount(), as none is skipped here.
void DrawFaceIds(const TModelData& data, const TModelPlacement& placement, const std::vector<std::uint32_t>& faces,
                 std::uint32_t first_id) {
  if (faces.empty()) return;
  // 3 MiB of arrays a slice, whatever the model's size.
  constexpr std::size_t kSlice = std::size_t{1} << 16;
  const std::size_t slice = std::min(kSlice, faces.size());
  std::vector<float> positions(9 * slice);
  std::vector<std::uint8_t> colours(12 * slice);
  const TMatrix4 m = ModelMatrix(placement);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_FOG_BIT | GL_TRANSFORM_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_1D);
  glDisable(GL_TEXTURE_2D);
  glShadeModel(GL_FLAT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixd(m.data());
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  // Set once for all slices: the vectors are not resized, and glDrawArrays has read client arrays
  // by the time it returns, so each slice may overwrite the last.
  glVertexPointer(3, GL_FLOAT, 0, positions.data());
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
  for (std::size_t start = 0; start < faces.size(); start += slice) {
    const std::size_t count = std::min(slice, faces.size() - start);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t face = faces[start + i];
      const auto id = static_cast<std::uint32_t>(first_id + start + i);
      for (int c = 0; c < 3; ++c) {
        const float* v = &data.positions[3 * std::size_t(data.indices[3 * std::size_t(face) + c])];
        std::copy(v, v + 3, &positions[9 * i + 3 * c]);
        std::uint8_t* rgba = &colours[12 * i + 4 * c];
        // Low byte first: id 65539 (0x010003) becomes 3, 0, 1. Only 24 bits fit, so colours repeat
        // from 2^24 on.
        rgba[0] = id & 0xFF;
        rgba[1] = (id >> 8) & 0xFF;
        rgba[2] = (id >> 16) & 0xFF;
        rgba[3] = 0xFF;
      }
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * count));
  }
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}
