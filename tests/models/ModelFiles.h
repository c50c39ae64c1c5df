// Model files the tests write themselves, in a scratch folder of their own.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A fresh folder under the system's temporary one, removed with its files.
class TScratchFolder {
 public:
  TScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "oglmodel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
    path_ = pattern;
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes `bytes` to the file `name` and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

struct TTriangle {
  float v[3][3];
};

// A binary STL: an 80-byte header, the count it claims, then `triangles`
// with zero normals (the reader makes them) and no attributes.
inline std::string BinaryStl(const std::vector<TTriangle>& triangles, std::uint32_t claimed) {
  std::string bytes(80, ' ');
  bytes.append(reinterpret_cast<const char*>(&claimed), 4);
  for (const TTriangle& t : triangles) {
    const float zero[3] = {0, 0, 0};
    bytes.append(reinterpret_cast<const char*>(zero), 12);
    bytes.append(reinterpret_cast<const char*>(t.v), 36);
    bytes.append(2, '\0');
  }
  return bytes;
}

// The twelve triangles of the cube [lo, hi]^3, each wound outwards.
inline std::vector<TTriangle> CubeTriangles(float lo, float hi) {
  const float c[8][3] = {{lo, lo, lo}, {hi, lo, lo}, {hi, hi, lo}, {lo, hi, lo},
                         {lo, lo, hi}, {hi, lo, hi}, {hi, hi, hi}, {lo, hi, hi}};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
  std::vector<TTriangle> out;
  for (const auto& q : quads)
    for (const auto& tri : {std::array<int, 3>{q[0], q[1], q[2]}, std::array<int, 3>{q[0], q[2], q[3]}}) {
      TTriangle t;
      for (int k = 0; k < 3; ++k) std::memcpy(t.v[k], c[tri[k]], sizeof t.v[k]);
      out.push_back(t);
    }
  return out;
}

inline std::string AsciiStl(const std::vector<TTriangle>& triangles) {
  std::string text = "solid cube\n";
  for (const TTriangle& t : triangles) {
    text += " facet normal 0 0 0\n  outer loop\n";
    for (const auto& v : t.v)
      text += "   vertex " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + "\n";
    text += "  endloop\n endfacet\n";
  }
  return text + "endsolid cube\n";
}
