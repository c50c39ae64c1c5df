#include "platform/storedform/DescriptionFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/storedform/BinaryFormat.h"
#include "platform/storedform/ReadError.h"
#include "platform/storedform/TextFormat.h"

namespace {

std::string Reason() { return std::strerror(errno); }

// Closes the descriptor it holds.
class TDescriptor {
 public:
  explicit TDescriptor(int fd) : fd_(fd) {}
  ~TDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

// Waits at most `idle` for a pipe or device to have something; false when nothing came.
bool WaitForData(int fd, std::chrono::milliseconds idle) {
  pollfd p{fd, POLLIN, 0};
  while (true) {
    const int n = poll(&p, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(idle.count(), INT_MAX)));
    if (n >= 0) return n > 0;
    if (errno != EINTR) return true;  // the read that follows says what is wrong
  }
}

std::string Duration(std::chrono::milliseconds t) {
  return t.count() % 1000 == 0 ? std::to_string(t.count() / 1000) + " s" : std::to_string(t.count()) + " ms";
}

// ---- The temporary a signal removes ----
// Only what a signal handler may touch: a path in a fixed buffer, set whole
// before it is marked, and a mark.
char g_pending[PATH_MAX + 1];
volatile sig_atomic_t g_pending_marked = 0;
std::atomic<bool> g_pending_taken{false};  // one replacement at a time holds the buffer

extern "C" void RemovePendingAndStop(int signal_number) {
  if (g_pending_marked) unlink(g_pending);
  // The handler was reset on entry (SA_RESETHAND): raised again, the signal
  // stops the process as it would have, once this handler returns.
  raise(signal_number);
}

// Holds the stop signals back on this thread while a temporary is made or
// removed, so that none is left between its making and its marking.
class TStopSignalsHeld {
 public:
  TStopSignalsHeld() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, &before_);
  }
  ~TStopSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  TStopSignalsHeld(const TStopSignalsHeld&) = delete;
  TStopSignalsHeld& operator=(const TStopSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

bool MarkPending(const std::string& path) {
  if (path.size() >= sizeof g_pending || g_pending_taken.exchange(true)) return false;
  std::memcpy(g_pending, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_pending_marked = 1;
  return true;
}

void UnmarkPending() {
  g_pending_marked = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_pending_taken.store(false);
}

// Six letters or digits, different for every temporary.
std::string RandomSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static std::atomic<unsigned> counter{0};
    const unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u + counter++ * 40503u;
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (4 * i));
  }
  std::string out;
  for (const unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
  return out;
}

}  // namespace

std::string ReadDescriptionFile(const std::string& path, std::size_t limit, std::chrono::milliseconds idle) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, and a device may wait for its line.
  const TDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Fd() < 0) throw EFileError(path, "cannot open: " + Reason());
  struct stat st {};
  if (fstat(file.Fd(), &st) != 0) throw EFileError(path, "cannot read: " + Reason());
  if (S_ISDIR(st.st_mode)) throw EFileError(path, "is a directory, not a description");
  const auto too_large = [&] {
    return EReadError(TReadErrorCode::TooLarge, TSourcePos::InBinary(limit),
                      "Description too large (the limit is " + std::to_string(limit >> 20) + " MiB)");
  };
  std::string data;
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
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A pipe whose writer is there, or a device: it may give more, but not forever.
        if (!WaitForData(file.Fd(), idle))
          throw EFileError(path, "nothing to read for " + Duration(idle) + "; a pipe's writer must write or close it");
        continue;
      }
      throw EFileError(path, "cannot read: " + Reason());
    }
    if (got == 0) {
      // A FIFO with no writer reads as empty at once: no one is waited for.
      if (data.empty() && S_ISFIFO(st.st_mode)) throw EFileError(path, "nothing to read: a pipe with no writer");
      return data;
    }
    if (room == 0) data.append(piece, static_cast<std::size_t>(got));
    // Checked while reading: /dev/zero or an endless pipe ends here.
    if (data.size() > limit) throw too_large();
  }
}

TFileReplacement::TFileReplacement(const std::string& path) : path_(path), target_(path) {
  mode_t keep_mode = 0;
  struct stat st {};
  const bool exists = stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw EFileError(path, "cannot write: " + Reason());
  if (exists && S_ISDIR(st.st_mode)) throw EFileError(path, "cannot write: is a directory");
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe cannot be replaced: it is written as it is, never waited on.
    straight_ = true;
    writing_ = path;
    fd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw EFileError(path, "cannot write: " + Reason());
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return;
  }
  if (exists) {
    // The file a symbolic link names is replaced, not the link.
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (real) target_ = real.get();
    keep_mode = st.st_mode & 07777;
  }
  const std::size_t slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  // Short enough that the temporary's name fits where the target's does.
  const std::string name = target_.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 200);
  {
    const TStopSignalsHeld held;
    for (int attempt = 0; fd_ < 0; ++attempt) {
      writing_ = dir + "/." + name + ".oglform-" + RandomSuffix();
      fd_ = open(writing_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && (errno != EEXIST || attempt == 100)) throw EFileError(path, "cannot write: " + Reason());
    }
    marked_ = MarkPending(writing_);
  }
  if (exists) {
    // Its owner, where this process may give it (else the saver's), and its permissions.
    if (fchown(fd_, st.st_uid, st.st_gid) != 0 && errno != EPERM && errno != EINVAL) Fail("cannot write");
    if (fchmod(fd_, keep_mode) != 0) Fail("cannot write");
  }
}

TFileReplacement::~TFileReplacement() {
  if (!committed_) Abandon();
}

void TFileReplacement::Write(std::string_view data) {
  for (std::size_t done = 0; done < data.size();) {
    const ssize_t n = write(fd_, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) Fail("cannot write");
    done += static_cast<std::size_t>(n);
  }
}

void TFileReplacement::Commit() {
  // Every byte on disk before the new file takes the old one's place: after a
  // crash the name holds one of them, whole. (A pipe or terminal has nothing to flush.)
  if (fsync(fd_) != 0 && !(straight_ && errno == EINVAL)) Fail("cannot write");
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail("cannot write");
  if (straight_) {
    committed_ = true;
    return;
  }
  {
    const TStopSignalsHeld held;
    if (rename(writing_.c_str(), target_.c_str()) != 0) Fail("cannot replace");
    committed_ = true;
    if (marked_) UnmarkPending();
    marked_ = false;
  }
  // The rename itself on disk.
  const std::size_t slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
  const TDescriptor folder(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Fd() < 0 || (fsync(folder.Fd()) != 0 && errno != EINVAL))
    throw EFileError(path_, "written, but its folder could not be flushed: " + Reason());
}

void TFileReplacement::Fail(const std::string& what) {
  const std::string reason = Reason();
  Abandon();
  committed_ = true;  // nothing left to undo
  throw EFileError(path_, what + ": " + reason);
}

void TFileReplacement::Abandon() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (straight_ || committed_) return;
  const TStopSignalsHeld held;
  unlink(writing_.c_str());
  if (marked_) UnmarkPending();
  marked_ = false;
}

void ReplaceFile(const std::string& path, std::string_view data) {
  TFileReplacement file(path);
  file.Write(data);
  file.Commit();
}

namespace {

// Hands each element on to the encoding's writer and passes what it wrote
// to the file in pieces, so that the output never waits whole in memory.
class TFileSink final : public TDescriptionSink {
 public:
  TFileSink(TDescriptionFormat format, TFileReplacement& file)
      : writer_(format == TDescriptionFormat::Binary ? BinaryWriter(buffer_) : TextWriter(buffer_)), file_(file) {}

  void BeginObject(std::string_view class_name, std::string_view name, const TSourcePos& pos) override {
    writer_->BeginObject(class_name, name, pos);
    Pass(kPiece);
  }
  void Value(std::string_view name, const TStoredValue& value, const TSourcePos& pos) override {
    writer_->Value(name, value, pos);
    Pass(kPiece);
  }
  void EndObject() override {
    writer_->EndObject();
    Pass(kPiece);
  }
  void Finish() { Pass(0); }

 private:
  static constexpr std::size_t kPiece = 1 << 20;
  void Pass(std::size_t at_least) {
    if (buffer_.size() < at_least || buffer_.empty()) return;
    file_.Write(buffer_);
    buffer_.clear();
  }
  std::string buffer_;  // before writer_, which appends to it
  std::unique_ptr<TDescriptionSink> writer_;
  TFileReplacement& file_;
};

}  // namespace

void WriteDescriptionFile(const std::string& path, TDescriptionFormat format,
                          const std::function<void(TDescriptionSink&)>& describe) {
  TFileReplacement file(path);
  TFileSink sink(format, file);
  describe(sink);
  sink.Finish();
  file.Commit();
}

void RemoveTemporaryOnStop() {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    struct sigaction old {};
    if (sigaction(signal_number, nullptr, &old) != 0) continue;
    // A program's own handler or its choice to ignore the signal stays.
    if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemovePendingAndStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal_number, &action, nullptr);
  }
}
