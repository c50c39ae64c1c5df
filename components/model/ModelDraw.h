// A model's geometry in the current GL context: vertex buffer objects where
// the context has them (OpenGL 1.5 or ARB_vertex_buffer_object), OpenGL 1.1
// client vertex arrays over the model's own arrays where it does not.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "components/model/ModelData.h"
#include "components/model/ModelTransform.h"

enum class TModelDrawPath { Automatic, VertexArrays };

class TModelDrawing {
 public:
  // Uploads `data` with its context current. `data` must outlive the
  // drawing and keep its arrays: vertex arrays draw from them.
  TModelDrawing(const TModelData& data, TModelDrawPath path);
  // Frees the buffers when a context is current; without one they go with their context.
  ~TModelDrawing();
  TModelDrawing(const TModelDrawing&) = delete;
  TModelDrawing& operator=(const TModelDrawing&) = delete;

  bool UsesBuffers() const { return buffers_[0] != 0; }
  // Draws the triangles placed by `placement`, coloured by the model's
  // colours or else by `colour` (RGBA), through GL_COLOR_MATERIAL so the
  // lighting set up before lights them. GL state is left as found.
  void Draw(const TModelPlacement& placement, const float colour[4]) const;
  // Draws only `faces` (each below the face count) from the same vertices,
  // so their depths are the first run's, in the current colour; the rest of
  // GL's state is the caller's.
  void DrawFaces(const TModelPlacement& placement, const std::vector<std::uint32_t>& faces) const;

 private:
  using TGenBuffers = void (*)(GLsizei, GLuint*);
  using TDeleteBuffers = void (*)(GLsizei, const GLuint*);
  using TBindBuffer = void (*)(GLenum, GLuint);
  using TBufferData = void (*)(GLenum, std::ptrdiff_t, const void*, GLenum);

  bool ResolveBuffers();
  void Upload();

  const TModelData& data_;
  TDeleteBuffers delete_buffers_ = nullptr;
  TBindBuffer bind_buffer_ = nullptr;
  TGenBuffers gen_buffers_ = nullptr;
  TBufferData buffer_data_ = nullptr;
  // Vertices (positions, normals, colours one after another) and indices.
  GLuint buffers_[2] = {0, 0};
};

// Draws `faces` of `data` (each below its face count) placed by `placement`,
// face faces[i] in the flat colour of ID first_id + i (red the low byte),
// unlit, from vertices of their own: a face's three corners one colour.
// Memory stays bounded: a slice of faces at a time.
void DrawFaceIds(const TModelData& data, const TModelPlacement& placement, const std::vector<std::uint32_t>& faces,
                 std::uint32_t first_id);
