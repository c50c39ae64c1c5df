/*
 * Probes for a compositor by making one short-lived connection to its Unix socket. An inherited
 * WAYLAND_SOCKET settles the answer at once, without being tried; otherwise the path is worked out
 * first, and an empty one means failure without opening a socket.
 */
#include "platform/wayland/DisplayConnection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// The socket's path, empty when there is none to try.
std::string SocketPath(const char* name) {
  const std::string display = name ? name : "wayland-0";
  if (display.empty()) return {};
  if (display.front() == '/') return display;
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime_dir || !*runtime_dir) return {};
  return std::string(runtime_dir) + "/" + display;
}

}  // namespace

bool CanOpenWaylandDisplay(const char* name) {
  const char* handed_down = std::getenv("WAYLAND_SOCKET");
  if (handed_down && *handed_down) return true;
  const std::string path = SocketPath(name);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path as long as the array is refused too: one byte must stay for the terminating zero, which
  // the zeroed address supplies because copy() adds none.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  path.copy(address.sun_path, path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool accepted = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return accepted;
}
