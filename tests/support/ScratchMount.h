// A small file system of a test's own, mounted in its private mount namespace
// (tests/support/with-private-mounts): one to fill up, one to make read-only.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

class TScratchMount {
 public:
  // A tmpfs of `kib` KiB on a new directory; Mounted() is false where the
  // system allows no mount, and the directory is then an ordinary one.
  explicit TScratchMount(int kib) {
    char dir[] = "/tmp/scratch-mount-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    dir_ = dir;
    const std::string options = "size=" + std::to_string(kib) + "k";
    mounted_ = mount("tmpfs", dir, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~TScratchMount() {
    // MNT_DETACH takes the devices bound inside along.
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  TScratchMount(const TScratchMount&) = delete;
  TScratchMount& operator=(const TScratchMount&) = delete;

  bool Mounted() const { return mounted_; }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Writes a file until no byte more fits.
  void FillUp() const {
    const int fd = open(Path("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::vector<char> block(4096, 'x');
    while (fd >= 0 && write(fd, block.data(), block.size()) > 0) {
    }
    while (fd >= 0 && write(fd, block.data(), 1) > 0) {
    }
    if (fd >= 0) close(fd);
  }
  // The mount read-only from now on.
  bool MakeReadOnly() const {
    return mounted_ &&
           mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  // A name for the device /dev/NAME (full, null) that a faulty save cannot
  // replace: the device bound onto a file in this mount (a mount point is not
  // renamed over), or the device itself where this process may not write
  // /dev. Empty when neither is safe.
  std::string Device(const std::string& name) const {
    const std::string device = "/dev/" + name;
    if (mounted_) {
      const std::string bound = Path(name);
      const int fd = open(bound.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd >= 0) close(fd);
      if (mount(device.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) == 0) return bound;
    }
    return access("/dev", W_OK) == 0 ? std::string() : device;
  }
  // The names in it, hidden ones too, but the filler's; sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir_.c_str())) {
      while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && name != "filler") names.push_back(name);
      }
      closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string dir_;
  bool mounted_ = false;
};
