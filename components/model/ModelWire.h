// What the importer process sends its parent on its standard output: a fixed
// header, then positions, normals, colours (when it has them) and indices,
// each in the host's byte order (both ends are the same machine). The parent
// trusts none of it: the counts must match the bytes that follow, and the
// data must pass ModelDataProblem.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "components/model/ModelData.h"

struct TModelWireHeader {
  char magic[8];
  std::uint64_t vertices;
  std::uint64_t indices;
  std::uint32_t has_colours;
  std::uint32_t reserved;
};

inline constexpr char kModelWireMagic[8] = {'O', 'G', 'L', 'M', 'O', 'D', 'L', '1'};

// The bytes after the header that a header announces.
inline std::uint64_t ModelWireBodyBytes(const TModelWireHeader& h) {
  return h.vertices * (2 * 3 * sizeof(float) + (h.has_colours ? 4 : 0)) + h.indices * sizeof(std::uint32_t);
}

// Writes the wire to a file descriptor in large blocks, so that the parent
// reads while the importer still converts, and neither holds a second copy.
class TModelWireWriter {
 public:
  explicit TModelWireWriter(int fd) : fd_(fd) { buffer_.reserve(kBlock); }
  void Put(const void* bytes, std::size_t size);
  template <class T>
  void Put(const T& value) {
    Put(&value, sizeof value);
  }
  // Writes what is buffered; false when any write failed.
  bool Flush();

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  int fd_;
  std::vector<char> buffer_;
  bool ok_ = true;
};
