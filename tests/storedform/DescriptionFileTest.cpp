// Description files on real file systems: a full one and a read-only one
// (tmpfs mounts of the test's own, see tests/support/with-private-mounts),
// FIFOs with and without a writer, devices, and a description that fails
// half-way while it is written out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/storedform/DescriptionFile.h"
#include "tests/support/ScratchMount.h"
#include "tests/support/WithoutWaiting.h"

namespace {

using namespace std::chrono_literals;

// Drives reading, replacing and streaming of description files against real paths in a scratch
// folder. The failing saves share one course: kOld is put at the path, the save breaks off, and
// then the path must still hold kOld and the folder must list no extra name. Reads return the raw
// bytes unparsed, so they are compared directly with what was written. Trouble with the file
// itself is expected as EFileError, while an input past the size limit or a failing producer is
// expected as EReadError.
const std::string kOld = "object Cam: TOGLCamera\n  ViewFar = 50.0\nend\n";
const std::string kNew = "object Cam: TOGLCamera\n  ViewFar = 70.0\nend\n";

// Gives an empty string when the file cannot be opened, so a lost file fails the comparison with
// kOld.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }

TEST(DescriptionFileRead, AFifoWithNoWriterIsRefusedAtOnce) {
  TScratchMount dir(64);
  const std::string fifo = dir.Path("settings.dfm");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A plain blocking open of a FIFO for reading waits until a writer comes, and here none does.
  WithoutWaiting(fifo, [&] {
    try {
      ReadDescriptionFile(fifo);
      ADD_FAILURE() << "read";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.what(), fifo + ": nothing to read: a pipe with no writer");
    }
  });
}

TEST(DescriptionFileRead, AFifoIsReadAsItsWriterWritesAndASilentOneOnlyForAWhile) {
  TScratchMount dir(64);
  const std::string fifo = dir.Path("settings.dfm");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A writer that is there before the read: a read end held open lets it open.
  const int held = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // Opening a FIFO for writing blocks until it has a reader; `held` is that reader, and takes no
  // bytes itself.
  const int fd = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // It writes in two parts, late, and closes: the reader waits for them.
  std::thread writer([&] {
    std::this_thread::sleep_for(50ms);
    // Ten bytes are just "object Cam", so a reader that stopped after the first part would return
    // that and fail the comparison.
    EXPECT_EQ(write(fd, kOld.data(), 10), 10);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(write(fd, kOld.data() + 10, kOld.size() - 10), static_cast<ssize_t>(kOld.size() - 10));
    // This is the last write end, so closing it is what gives the reader its end of file.
    close(fd);
  });
  std::string read;
  // An exception is caught here rather than leaving the test, because destroying a thread that is
  // still joinable ends the program.
  EXPECT_NO_THROW(read = ReadDescriptionFile(fifo, description_limits::kMaxInput, 2000ms));
  EXPECT_EQ(read, kOld);
  writer.join();

  // A writer that holds the FIFO open and writes nothing.
  const int silent = open(fifo.c_str(), O_WRONLY);
  const auto start = std::chrono::steady_clock::now();
  try {
    ReadDescriptionFile(fifo, description_limits::kMaxInput, 200ms);
    ADD_FAILURE() << "read";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Problem(), "nothing to read for 200 ms; a pipe's writer must write or close it");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  // Kept open until now: closed earlier, the pipe would show an end of file instead of silence.
  close(silent);
  close(held);
}

TEST(DescriptionFileRead, WhatIsNoFileOrEndsNeverIsOneError) {
  try {
    ReadDescriptionFile("/dev/zero", 1 << 20);
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Code(), TReadErrorCode::TooLarge);
    EXPECT_EQ(e.Position().Offset, 1u << 20);
  }
  EXPECT_THROW(ReadDescriptionFile("/tmp"), EFileError);
  EXPECT_THROW(ReadDescriptionFile("/tmp/no/such/file.dfm"), EFileError);
  EXPECT_EQ(ReadDescriptionFile("/dev/null"), "");
}

// What a save may meet: each leaves the old file as it was and no temporary.
struct SaveCase {
  const char* what;
  std::function<void(const std::string& path)> save;
};

const SaveCase kSaves[] = {
    {"whole", [](const std::string& path) { ReplaceFile(path, kNew + std::string(256 << 10, '\n')); }},
    {"streamed",
     [](const std::string& path) {
       WriteDescriptionFile(path, TDescriptionFormat::Binary, [](TDescriptionSink& out) {
         out.BeginObject("TOGLCamera", "Cam", {});
         // In binary each value takes 5 bytes for its name and tag plus 1, 2 or 4 for the number,
         // about 830 KB in all.
         for (int i = 0; i < 100000; ++i) out.Value("Tag", TStoredValue::Integer(i), {});
         out.EndObject();
       });
     }},
};

TEST(DescriptionFileSave, AFullFileSystemKeepsTheOldFileAndNoTemporary) {
  TScratchMount dir(128);
  if (!dir.Mounted()) GTEST_SKIP() << "no mount allowed here; /dev/full stands in below, where it is safe";
  const std::string path = dir.Path("settings.dfm");
  Put(path, kOld);
  dir.FillUp();
  for (const SaveCase& c : kSaves) {
    try {
      c.save(path);
      ADD_FAILURE() << c.what << ": saved on a full disk";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.what(), path + ": cannot write: No space left on device") << c.what;
    }
    EXPECT_EQ(Contents(path), kOld) << c.what;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.dfm"}) << c.what;
  }
}

TEST(DescriptionFileSave, AReadOnlyFileSystemKeepsTheOldFile) {
  TScratchMount dir(128);
  const std::string path = dir.Path("settings.dfm");
  Put(path, kOld);
  // Without a mount, a folder with no write permission stands in: no file can be created in it.
  // Root ignores that permission, hence the skip.
  if (!dir.MakeReadOnly()) {
    if (geteuid() == 0) GTEST_SKIP() << "no mount allowed here, and root writes any folder";
    chmod(dir.Path("").c_str(), 0555);
  }
  for (const SaveCase& c : kSaves) {
    try {
      c.save(path);
      ADD_FAILURE() << c.what << ": saved on a read-only file system";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Path(), path) << c.what;
      // Just the start is compared, as the system's reason differs between a read-only mount and a
      // folder without write permission.
      EXPECT_EQ(e.Problem().rfind("cannot write: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(Contents(path), kOld) << c.what;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.dfm"}) << c.what;
  }
  // Deleting a file needs write permission on its folder, so the mode is put back at the end.
  chmod(dir.Path("").c_str(), 0755);
}

TEST(DescriptionFileSave, ADeviceIsWrittenStraightAndItsFailureSaid) {
  TScratchMount dir(64);
  const std::string full = dir.Device("full");
  const std::string null = dir.Device("null");
  if (full.empty() || null.empty()) GTEST_SKIP() << "no device here that a faulty save could not replace";
  try {
    ReplaceFile(full, kNew);
    ADD_FAILURE() << "wrote " << full;
  } catch (const EFileError& e) {
    EXPECT_EQ(e.what(), full + ": cannot write: No space left on device");
  }
  ReplaceFile(null, kNew);
  struct stat st {};
  ASSERT_EQ(stat(null.c_str(), &st), 0);
  // A save that renamed a new file over the path would leave a regular file here instead of the
  // character device.
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(DescriptionFileSave, ADescriptionThatFailsHalfWayLeavesTheOldFile) {
  TScratchMount dir(64 << 10);
  const std::string path = dir.Path("settings.bin");
  Put(path, kOld);
  EXPECT_THROW(WriteDescriptionFile(path, TDescriptionFormat::Text,
                                    [](TDescriptionSink& out) {
                                      out.BeginObject("TOGLCamera", "Cam", {});
                                      // Several MiB out before the failure.
                                      for (int i = 0; i < 1000000; ++i) out.Value("Tag", TStoredValue::Integer(i), {});
                                      // EndObject is not reached, and the callback's own exception
                                      // has to come through as EReadError.
                                      throw EReadError(TReadErrorCode::Syntax, TSourcePos::InText(9, 9), "stop");
                                    }),
               EReadError);
  EXPECT_EQ(Contents(path), kOld);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.bin"});
}

TEST(DescriptionFileSave, TheNewFileKeepsTheOldOnesPermissionsAndTheLinkToIt) {
  TScratchMount dir(64);
  const std::string path = dir.Path("settings.dfm");
  Put(path, kOld);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const std::string link = dir.Path("link.dfm");
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  ReplaceFile(link, kNew);
  EXPECT_EQ(Contents(path), kNew);
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  // lstat looks at the link itself, stat below at its target: a save that replaced the link would
  // show a regular file here.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.dfm", "settings.dfm"}));
}

}  // namespace
