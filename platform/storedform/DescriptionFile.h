/// @file
/// Description files: read whole without ever waiting on them, and replaced
/// so that a failure, a full disk or a power cut leaves either the old file
/// or the new one, whole.
///
///   std::string data = ReadDescriptionFile("settings.dfm");
///   WriteDescriptionFile("settings.bin", TDescriptionFormat::Binary,
///                        [&](TDescriptionSink& out) { ParseDescription(data, out); });
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/model/Exception.h"
#include "platform/model/Export.h"
#include "platform/storedform/Description.h"
#include "platform/storedform/DescriptionSink.h"
#include "platform/storedform/StoredForm.h"

/// A file that cannot be read or written. what() is "<path>: <problem>", one
/// line; Problem() is the part after the path ("cannot write: No space left on device").
class OGL_EXPORT EFileError : public Exception {
 public:
  /// The error `problem` with the file `path`.
  EFileError(const std::string& path, const std::string& problem)
      : Exception(path + ": " + problem), path_(path), problem_(problem) {}
  /// The file, as the caller named it.
  const std::string& Path() const { return path_; }
  /// What went wrong, without the path.
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

/// The whole of `path`, at most `limit` bytes; more is an EReadError
/// (TooLarge) at the offset of the limit. Opening never waits: a FIFO is read
/// as far as its writer writes, one with no writer is refused at once, and a
/// pipe or device that gives nothing for `idle` is refused too. A directory,
/// a missing or an unreadable file is an EFileError.
OGL_EXPORT std::string ReadDescriptionFile(const std::string& path, std::size_t limit = description_limits::kMaxInput,
                                           std::chrono::milliseconds idle = std::chrono::seconds(10));

/// Replaces the regular file `path` (or makes it) with new contents, written
/// into a temporary beside it, ".<name>.oglform-XXXXXX", with the old file's
/// permissions. Only once every byte is on disk does the temporary take the
/// old file's place, and the directory is flushed after; a failure on the way
/// removes the temporary, leaves the old file as it was and throws EFileError.
/// A path that names a device or a pipe (/dev/stdout) is written straight.
class OGL_EXPORT TFileReplacement {
 public:
  /// Starts replacing `path`: opens its temporary (or `path` itself, for a device or a pipe).
  explicit TFileReplacement(const std::string& path);
  /// Without Commit(), removes the temporary and leaves the old file as it was.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  /// Appends `data` to the new contents.
  void Write(std::string_view data);
  /// Flushes, puts the new file in place and flushes its directory.
  void Commit();
  /// The file being written: the temporary, or the path itself when written straight.
  const std::string& WritingPath() const { return writing_; }

 private:
  [[noreturn]] void Fail(const std::string& what);
  void Abandon() noexcept;

  std::string path_;     ///< as the caller named it, for messages
  std::string target_;   ///< the file replaced (symbolic links followed)
  std::string writing_;  ///< the temporary, or target_ when written straight
  int fd_ = -1;
  bool straight_ = false;
  bool marked_ = false;  ///< what a stop signal removes
  bool committed_ = false;
};

/// Replaces `path` with `data`, as a TFileReplacement does.
OGL_EXPORT void ReplaceFile(const std::string& path, std::string_view data);

/// Writes the description that `describe` hands to its sink into `path`, in
/// `format`, as it comes: the whole text need not fit in memory beside the
/// input. `path` is replaced only when `describe` returns; anything it throws
/// leaves the old file and goes on to the caller.
OGL_EXPORT void WriteDescriptionFile(const std::string& path, TDescriptionFormat format,
                                     const std::function<void(TDescriptionSink&)>& describe);

/// For a program that owns its signals (a command-line tool): from now on
/// SIGTERM and SIGINT first remove the temporary of a replacement under way,
/// then stop the process as they would have. A signal the program ignores
/// stays ignored. Nothing removes a temporary after SIGKILL; its name says whose it is.
OGL_EXPORT void RemoveTemporaryOnStop();
