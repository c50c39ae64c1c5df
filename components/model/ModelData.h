// One model's geometry as the library keeps it: triangles over shared
// vertices, in the smallest types that draw directly (float positions and
// normals, RGBA bytes, 32-bit indices). Face i is indices[3i .. 3i+2].
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TVec3f = std::array<float, 3>;

struct TModelBounds {
  TVec3f min{0.0f, 0.0f, 0.0f};
  TVec3f max{0.0f, 0.0f, 0.0f};
  TVec3f center{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
};

struct TModelData {
  std::vector<float> positions;        // 3 per vertex
  std::vector<float> normals;          // 3 per vertex, unit length
  std::vector<std::uint8_t> colours;   // 4 per vertex, or empty: the model's own colour
  std::vector<std::uint32_t> indices;  // 3 per face
  TModelBounds bounds;

  std::size_t VertexCount() const { return positions.size() / 3; }
  std::size_t FaceCount() const { return indices.size() / 3; }
  bool HasColours() const { return !colours.empty(); }
  // The bytes the arrays hold, without the vectors' spare capacity.
  std::size_t ArrayBytes() const {
    return (positions.size() + normals.size()) * sizeof(float) + colours.size() +
           indices.size() * sizeof(std::uint32_t);
  }
};

// Why `data` is not a model, or empty when it is: array sizes agree, every
// index names a vertex, every coordinate and normal is finite.
std::string ModelDataProblem(const TModelData& data);

// The axis-aligned box of the vertices that faces use, and a sphere about the
// box's centre holding all of them. A model without faces has empty bounds.
TModelBounds ComputeModelBounds(const TModelData& data);
