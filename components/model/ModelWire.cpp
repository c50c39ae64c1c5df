#include "components/model/ModelWire.h"

#include <unistd.h>

#include <cerrno>

namespace {

bool WriteAll(int fd, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool WriteModelWire(int fd, const TModelData& data) {
  TModelWireHeader header{};
  std::memcpy(header.magic, kModelWireMagic, sizeof header.magic);
  header.vertices = data.VertexCount();
  header.indices = data.indices.size();
  header.has_colours = data.HasColours() ? 1 : 0;
  return WriteAll(fd, &header, sizeof header) &&
         WriteAll(fd, data.positions.data(), data.positions.size() * sizeof(float)) &&
         WriteAll(fd, data.normals.data(), data.normals.size() * sizeof(float)) &&
         WriteAll(fd, data.colours.data(), data.colours.size()) &&
         WriteAll(fd, data.indices.data(), data.indices.size() * sizeof(std::uint32_t));
}
