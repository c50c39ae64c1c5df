// Keeps the GL driver loaded until the process ends.
//
// Mesa unloads its DRI driver when the X connection closes, before the leak
// checker runs; what the driver keeps for itself then shows up as leaks in an
// unknown module, which no suppression can name. Pinned, the driver stays
// mapped and the suppression file matches it.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

inline void PinGLDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "/dri/")) {
          // NOLOAD: only takes another reference, with NODELETE, on what is already there.
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}
