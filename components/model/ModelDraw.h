// A model's geometry in the current GL context: vertex buffer objects where
// the context has them (OpenGL 1.5 or ARB_vertex_buffer_object), OpenGL 1.1
// client vertex arrays over the model's own arrays where it does not.
#pragma once

#include <GL/gl.h>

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
