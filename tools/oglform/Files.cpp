#include "tools/oglform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/model/Exception.h"
#include "platform/storedform/ReadError.h"

namespace {

// Closes the descriptor it holds.
class TFile {
 public:
  explicit TFile(int fd) : fd_(fd) {}
  ~TFile() {
    if (fd_ >= 0) close(fd_);
  }
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  int Fd() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string Reason() { return std::strerror(errno); }

}  // namespace

std::string ReadFile(const std::string& path, std::size_t limit) {
  const TFile file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Fd() < 0) throw Exception("cannot open " + path + ": " + Reason());
  struct stat st {};
  if (fstat(file.Fd(), &st) != 0) throw Exception("cannot read " + path + ": " + Reason());
  if (S_ISDIR(st.st_mode)) throw Exception(path + " is a directory, not a description");
  std::string data;
  const auto too_large = [&] {
    return EReadError(TReadErrorCode::TooLarge, TSourcePos::InBinary(limit),
                      "Description too large (the limit is " + std::to_string(limit >> 20) + " MiB)");
  };
  // A regular file's size is known: one buffer of that size, and one byte more
  // to see it grow. Anything else is read in pieces as it comes.
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size > limit) throw too_large();
    data.reserve(size + 1);
  }
  char piece[64 << 10];
  while (true) {
    // Into the room the buffer has, else into `piece`, so that no read grows it needlessly.
    const std::size_t before = data.size();
    const std::size_t room = data.capacity() - before;
    if (room > 0) data.resize(data.capacity());
    char* into = room > 0 ? data.data() + before : piece;
    const std::size_t want = std::min(room > 0 ? room : sizeof piece, limit + 1 - before);
    const ssize_t got = read(file.Fd(), into, want);
    // Shrinking keeps what was read into the room; growing again would overwrite it.
    data.resize(before + static_cast<std::size_t>(std::max<ssize_t>(got, 0) * (room > 0)));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw Exception("cannot read " + path + ": " + Reason());
    }
    if (got == 0) return data;
    if (room == 0) data.append(piece, static_cast<std::size_t>(got));
    // Checked while reading: /dev/zero or an endless pipe ends here.
    if (data.size() > limit) throw too_large();
  }
}

void ReplaceFile(const std::string& path, const std::string& data) {
  std::string temp = path + ".XXXXXX";
  TFile file(mkstemp(temp.data()));
  if (file.Fd() < 0) throw Exception("cannot write " + path + ": " + Reason());
  const auto fail = [&](const std::string& what) {
    const std::string reason = Reason();
    unlink(temp.c_str());
    throw Exception(what + " " + path + ": " + reason);
  };
  // As a file made by open() would be: 0666 less the umask.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(file.Fd(), 0666 & ~mask) != 0) fail("cannot write");
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t n = write(file.Fd(), data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write");
    done += static_cast<std::size_t>(n);
  }
  if (fsync(file.Fd()) != 0) fail("cannot write");
  if (close(file.Release()) != 0) fail("cannot write");
  if (rename(temp.c_str(), path.c_str()) != 0) fail("cannot replace");
}
