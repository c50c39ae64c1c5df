/*
 * Gathers small pieces into blocks and writes them whole despite short or interrupted writes. A
 * failure sticks in ok_ and stops later writes; Flush reports it and must come last, or the
 * buffered tail is never sent.
 */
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

void TModelWireWriter::Put(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const char*>(bytes);
  if (buffer_.size() + size > kBlock) {
    ok_ = ok_ && WriteAll(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
  }
  // The buffer was emptied just above, so the order of bytes is kept.
  if (size > kBlock) {
    ok_ = ok_ && WriteAll(fd_, p, size);
    return;
  }
  buffer_.insert(buffer_.end(), p, p + size);
}

bool TModelWireWriter::Flush() {
  ok_ = ok_ && WriteAll(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
  return ok_;
}
