/*
 * Checks that a path names a regular file of acceptable size, then spawns the importer on it and
 * rebuilds the model from the importer's standard output. LoadModelFile passes the file size on,
 * and TImport derives its memory, time and geometry limits from it. TImport::Run starts the
 * process and lets Pump drain its pipes: header bytes go through Received, Announce then sizes the
 * arrays, and Room lets later reads land in them directly. Once the pipes have closed and the
 * process is reaped, Run judges the exit status, the byte counts and the data. Failures come back
 * as a reason string.
 */
#include "components/model/ModelLoad.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "components/model/ModelWire.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

// A file descriptor, closed when dropped.
class TFd {
 public:
  TFd() = default;
  explicit TFd(int fd) : fd_(fd) {}
  TFd(TFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFd& operator=(TFd&& other) noexcept {
    // The source is left at -1, so a moved descriptor has one owner and is closed once.
    if (this != &other) Reset(std::exchange(other.fd_, -1));
    return *this;
  }
  ~TFd() { Reset(); }
  int Get() const { return fd_; }
  void Reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// The importer process, killed and reaped when dropped before it ended.
class TChild {
 public:
  explicit TChild(pid_t pid) : pid_(pid) {}
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  ~TChild() {
    // pid_ is positive only until the process is reaped. Wait and WaitUntil set it to -1, so the
    // destructor cannot signal a process that has since been given the same number.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  void Kill() { ::kill(pid_, SIGKILL); }
  // Its wait status; it is reaped.
  int Wait() {
    int status = 0;
    // A signal arriving in this process interrupts waitpid without the child having ended, hence
    // the retry.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }
  // Its wait status, killed first if it has not ended by `deadline` or the
  // cancel (it may close its pipes and still not end).
  int WaitUntil(TClock::time_point deadline, const std::atomic<bool>* cancel) {
    int status = 0;
    while (TClock::now() < deadline && !(cancel && cancel->load())) {
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      // With WNOHANG a result of 0 means the child still runs. An error other than EINTR ends the
      // wait as well, since asking again would not help.
      if (done == pid_ || (done < 0 && errno != EINTR)) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Kill();
    return Wait();
  }

 private:
  pid_t pid_;
};

std::string Errno(int error) { return std::strerror(error); }

// Where the bytes of the model go, in the order the importer sends them.
struct TSink {
  char* data;
  std::size_t size;
};

std::string InstalledImporter() {
  // dladdr, given a function of this very file, names the library or program that contains it. The
  // importer is looked for relative to that folder, whatever the working directory is.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ModelImporterPath), &info) == 0 || info.dli_fname == nullptr) return {};
  const std::filesystem::path here = std::filesystem::path(info.dli_fname).parent_path();
  // The library in the library folder, or a program linking it statically in the program folder.
  for (const char* relative : {OGL_MODEL_IMPORTER_FROM_LIBDIR, OGL_MODEL_IMPORTER_FROM_BINDIR}) {
    const std::filesystem::path candidate = here / relative;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal();
  }
  return {};
}

class TImport {
 public:
  TImport(const TModelLoadOptions& options, std::uint64_t file_size) : options_(options) {
    // Upper limit on the announced arrays: a 1 MiB file may become 64 MiB plus 64 KiB. The fixed
    // part leaves room for tiny files.
    budget_ = (64u << 10) + kModelBytesPerFileByte * file_size;
    deadline_ = TClock::now() + std::chrono::seconds(WallSeconds(file_size));
  }

  // One second per 2 MiB on top of ten: a 100 MiB file gets 10 + 50 = 60 CPU seconds, and so 125
  // seconds of wall time and 512 MiB + 12800 MiB = 13 GiB of memory.
  static std::uint64_t CpuSeconds(std::uint64_t file_size) { return 10 + file_size / (2u << 20); }
  static std::uint64_t WallSeconds(std::uint64_t file_size) { return 2 * CpuSeconds(file_size) + 5; }
  static std::uint64_t MemoryLimit(std::uint64_t file_size) { return (512ull << 20) + 128 * file_size; }

  // Runs the importer on `path` and reads what it sends.
  TModelLoadResult Run(const std::string& path, std::uint64_t file_size);

 private:
  // Reads the model's bytes and the importer's complaint until both pipes
  // close; false with the reason when the load must stop.
  bool Pump(int out, int err, TChild& child);
  bool Received(const char* bytes, std::size_t size);
  // Where the next bytes of the arrays go; empty before the header and after the arrays.
  TSink Room();
  bool Announce();

  // Held by reference, so the options must outlive the import; LoadModelFile keeps both within one
  // call.
  const TModelLoadOptions& options_;
  std::uint64_t budget_;
  TClock::time_point deadline_;
  std::string reason_;
  std::string complaint_;

  TModelWireHeader header_{};
  std::size_t header_got_ = 0;
  TModelData data_;
  std::vector<TSink> sinks_;
  std::size_t sink_ = 0;
  std::size_t sink_got_ = 0;
  std::uint64_t body_total_ = 0;
  std::uint64_t body_got_ = 0;
};

// Runs once, when the header is complete, and allocates nothing until the counts have passed the
// budget. On false, reason_ says why.
bool TImport::Announce() {
  if (std::memcmp(header_.magic, kModelWireMagic, sizeof header_.magic) != 0) {
    reason_ = "the importer sent something that is not a model";
    return false;
  }
  // Each count alone first, so that the product below cannot overflow.
  if (header_.vertices > budget_ || header_.indices > budget_ || ModelWireBodyBytes(header_) > budget_) {
    reason_ = "it claims more geometry than a file of its size can hold";
    return false;
  }
  // Indices are 32-bit, so a larger vertex count could not be addressed by them.
  if (header_.vertices > 0xFFFFFFFFull) {
    reason_ = "it has more vertices than a model may hold";
    return false;
  }
  const std::size_t v = header_.vertices;
  // The sinks below keep raw pointers into these vectors, so none of them may be resized again
  // until the last byte has arrived.
  data_.positions.resize(3 * v);
  data_.normals.resize(3 * v);
  data_.colours.resize(header_.has_colours ? 4 * v : 0);
  data_.indices.resize(header_.indices);
  // The order must match the order on the wire. Colours are single bytes, so their count is
  // already their size; without colours that sink has size 0 and is skipped.
  sinks_ = {{reinterpret_cast<char*>(data_.positions.data()), data_.positions.size() * sizeof(float)},
            {reinterpret_cast<char*>(data_.normals.data()), data_.normals.size() * sizeof(float)},
            {reinterpret_cast<char*>(data_.colours.data()), data_.colours.size()},
            {reinterpret_cast<char*>(data_.indices.data()), data_.indices.size() * sizeof(std::uint32_t)}};
  body_total_ = ModelWireBodyBytes(header_);
  return true;
}

// The room ends where the current array ends, so one read cannot run over into the next array; the
// following call moves on to it.
TSink TImport::Room() {
  if (header_got_ < sizeof header_) return {nullptr, 0};
  // A loop rather than a single step, because an empty sink may follow a full one.
  while (sink_ < sinks_.size() && sink_got_ == sinks_[sink_].size) {
    ++sink_;
    sink_got_ = 0;
  }
  if (sink_ == sinks_.size()) return {nullptr, 0};
  return {sinks_[sink_].data + sink_got_, sinks_[sink_].size - sink_got_};
}

// Copes with any split of the stream. The header has 32 bytes: if 20 arrive first, the next call
// takes 12 more, calls Announce, and copies whatever is left of its buffer into the arrays.
bool TImport::Received(const char* bytes, std::size_t size) {
  while (size > 0) {
    if (header_got_ < sizeof header_) {
      const std::size_t n = std::min(size, sizeof header_ - header_got_);
      std::memcpy(reinterpret_cast<char*>(&header_) + header_got_, bytes, n);
      header_got_ += n;
      bytes += n;
      size -= n;
      if (header_got_ == sizeof header_ && !Announce()) return false;
      continue;
    }
    while (sink_ < sinks_.size() && sink_got_ == sinks_[sink_].size) {
      ++sink_;
      sink_got_ = 0;
    }
    // Bytes remain but every array is full, so the counts in the header were too small.
    if (sink_ == sinks_.size()) {
      reason_ = "the importer sent more than it announced";
      return false;
    }
    const std::size_t n = std::min(size, sinks_[sink_].size - sink_got_);
    std::memcpy(sinks_[sink_].data + sink_got_, bytes, n);
    sink_got_ += n;
    body_got_ += n;
    bytes += n;
    size -= n;
  }
  return true;
}

// One loop serves both pipes, because an importer blocked on a full error pipe would stop sending
// the model, and the other way round.
bool TImport::Pump(int out, int err, TChild& child) {
  // poll ignores negative descriptors, so setting fd to -1 retires a pipe and, once both are
  // retired, ends the loop.
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::vector<char> buffer(1 << 16);
  // Below any real fraction, so the first progress value is told however small it is.
  double told = -1.0;
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    if (options_.cancel && options_.cancel->load()) {
      child.Kill();
      reason_ = "the load was cancelled";
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - TClock::now()).count();
    if (left <= 0) {
      child.Kill();
      reason_ = "it took too long to import";
      return false;
    }
    // Short waits, so a cancel is seen soon.
    const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 50)));
    if (ready < 0 && errno != EINTR) {
      reason_ = "waiting for the importer failed: " + Errno(errno);
      return false;
    }
    for (pollfd& p : fds) {
      if (p.fd < 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      // The arrays' bytes go straight where they belong; the header, and
      // anything beyond the announced arrays, through the buffer.
      TSink room = p.fd == out ? Room() : TSink{nullptr, 0};
      const ssize_t n = room.data ? ::read(p.fd, room.data, room.size) : ::read(p.fd, buffer.data(), buffer.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      // Zero is the end of the stream. A read error is treated the same way here, and a model cut
      // short by it is caught by the byte count in Run.
      if (n <= 0) {
        p.fd = -1;
        continue;
      }
      // The bytes are already in their array, so only the counters move; Received does the same
      // for bytes that came through the buffer.
      if (room.data) {
        sink_got_ += static_cast<std::size_t>(n);
        body_got_ += static_cast<std::size_t>(n);
      } else if (p.fd == err) {
        // Only the first line matters; the rest is not kept.
        if (complaint_.size() < 1024) complaint_.append(buffer.data(), std::min<std::size_t>(n, 1024));
        continue;
      } else if (!Received(buffer.data(), static_cast<std::size_t>(n))) {
        child.Kill();
        return false;
      }
      // The total is 0 until the header is in, and stays 0 for an empty model, so this also guards
      // the division.
      if (options_.progress && body_total_ > 0) {
        const double fraction = double(body_got_) / double(body_total_);
        // Told in steps of at least a hundredth: after 0.40, 0.405 is held back and 0.42 is told.
        // The exact 1.0 passes even if the last step was smaller.
        if (fraction - told >= 0.01 || fraction == 1.0) options_.progress(told = fraction);
      }
    }
  }
  return true;
}

std::string SignalName(int signal) {
  switch (signal) {
    // The kernel sends SIGXCPU to a process past its CPU limit, so it gets the same words as the
    // deadline in Pump.
    case SIGXCPU: return "it took too long to import";
    case SIGSEGV:
    case SIGBUS:
    case SIGABRT:
    case SIGILL:
    case SIGFPE: return std::string("the importer crashed on it (") + sigabbrev_np(signal) + ")";
    default:
      // sigabbrev_np returns null for signals it has no name for, such as real-time ones.
      return std::string("the importer was stopped by a signal (") +
             std::string(sigabbrev_np(signal) ? sigabbrev_np(signal) : "?") + ")";
  }
}

// The order of the steps matters: pipes before the spawn, the parent's write ends closed after it,
// both pipes drained before the wait, and the model examined only after a successful exit.
TModelLoadResult TImport::Run(const std::string& path, std::uint64_t file_size) {
  const std::string importer = ModelImporterPath();
  if (importer.empty()) return {std::nullopt, "the importer program is not installed (OGL_MODEL_IMPORTER names one)"};
  int out_pipe[2];
  int err_pipe[2];
  // With O_CLOEXEC the importer gets none of these descriptors as they are, only the copies dup2
  // makes on its standard output and error, which do not carry the flag.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) return {std::nullopt, "no pipe to the importer: " + Errno(errno)};
  TFd out_read(out_pipe[0]), out_write(out_pipe[1]);
  // A larger pipe: fewer turns between the two processes for a big model (may be refused; then the default).
  ::fcntl(out_pipe[1], F_SETPIPE_SZ, 1 << 20);
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) return {std::nullopt, "no pipe to the importer: " + Errno(errno)};
  TFd err_read(err_pipe[0]), err_write(err_pipe[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_write.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_write.Get(), STDERR_FILENO);
  // Signals the parent ignores or blocks (a GUI program may) are the child's defaults.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  const std::string memory = std::to_string(MemoryLimit(file_size));
  const std::string cpu = std::to_string(CpuSeconds(file_size));
  // These pointers borrow from the strings above, which must live until posix_spawn returns.
  char* argv[] = {const_cast<char*>(importer.c_str()), const_cast<char*>(memory.c_str()),
                  const_cast<char*>(cpu.c_str()), const_cast<char*>(path.c_str()), nullptr};
  // The importer's heap in transparent huge pages where the system grants
  // them on request: a fresh process faults in every page it touches, and a
  // big model touches hundreds of megabytes.
  std::vector<char*> environment;
  // Tunables already set in the environment win; ours are added only when the variable is absent.
  bool tuned = false;
  for (char** e = environ; *e; ++e) {
    tuned = tuned || std::strncmp(*e, "GLIBC_TUNABLES=", 15) == 0;
    environment.push_back(*e);
  }
  static char huge_pages[] = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1";
  if (!tuned) environment.push_back(huge_pages);
  environment.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, importer.c_str(), &actions, &attributes, argv, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (spawned != 0) return {std::nullopt, "the importer could not be started: " + Errno(spawned)};
  TChild child(pid);
  // While the parent held a write end open, its reads would never reach the end of the stream, and
  // Pump would run on to the deadline.
  out_write.Reset();
  err_write.Reset();

  const bool pumped = Pump(out_read.Get(), err_read.Get(), child);
  const int status = pumped ? child.WaitUntil(deadline_, options_.cancel) : child.Wait();
  // Looked at before the status: a child that Pump killed would otherwise be reported as stopped
  // by a signal.
  if (!pumped) return {std::nullopt, reason_};
  // The same holds for a cancel during WaitUntil, which ends the child by SIGKILL.
  if (options_.cancel && options_.cancel->load()) return {std::nullopt, "the load was cancelled"};
  if (WIFSIGNALED(status)) return {std::nullopt, SignalName(WTERMSIG(status))};
  // Exit status 3 means the importer explained itself on standard error; its first line becomes
  // the reason.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
    std::string line = complaint_.substr(0, complaint_.find('\n'));
    return {std::nullopt, line.empty() ? "the importer gave no reason" : line};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {std::nullopt, "the importer failed on it (exit status " + std::to_string(WEXITSTATUS(status)) + ")"};
  // Exit status 0 alone does not prove a whole model: arrays filled halfway would still hold zeros
  // from the resize.
  if (header_got_ < sizeof header_ || body_got_ != body_total_)
    return {std::nullopt, "the importer sent less than it announced"};
  // The bounds are computed only from data that has passed the check.
  if (std::string problem = ModelDataProblem(data_); !problem.empty()) return {std::nullopt, problem};
  data_.bounds = ComputeModelBounds(data_);
  return {std::move(data_), {}};
}

}  // namespace

std::string ModelImporterPath() {
  // A variable that is set but empty counts as unset.
  if (const char* overridden = std::getenv("OGL_MODEL_IMPORTER"); overridden && *overridden) return overridden;
  return InstalledImporter();
}

std::string ModelLoadMessage(const std::string& path, const std::string& reason) {
  return path + ": cannot read the model: " + reason;
}

TModelLoadResult LoadModelFile(const std::string& path, const TModelLoadOptions& options) {
  // Opened without blocking, so that a FIFO with no writer cannot hold the load.
  TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) return {std::nullopt, Errno(errno)};
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return {std::nullopt, Errno(errno)};
  if (S_ISDIR(st.st_mode)) return {std::nullopt, "it is a folder"};
  if (!S_ISREG(st.st_mode)) return {std::nullopt, "it is not a regular file"};
  if (st.st_size == 0) return {std::nullopt, "it is empty"};
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // The cap also keeps the derived limits far from 64-bit overflow: at 4 GiB the budget is 256 GiB
  // plus 64 KiB.
  if (size > kMaxModelFileBytes) return {std::nullopt, "it is larger than a model file may be"};
  TImport import(options, size);
  return import.Run(path, size);
}
