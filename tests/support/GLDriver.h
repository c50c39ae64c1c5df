// Keeps Mesa's GL driver mapped until the process ends.
//
// Mesa loads its driver for each context attempt and unloads it when the
// attempt or the X connection ends, before the leak check at exit; what the
// driver keeps for itself then shows up as leaks in an unknown module that no
// suppression can name. Mapped for good, the suppression file recognises it.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <string_view>

inline void KeepGLDriverLoaded() {
#ifdef OGL_GL_DRIVER
  static void* const driver = dlopen(OGL_GL_DRIVER, RTLD_NOW | RTLD_NODELETE);
  (void)driver;
#endif
  // Any other driver that is loaded now gets the same treatment.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
