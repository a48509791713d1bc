#include "LeakReports.h"

#include <dlfcn.h>
#include <link.h>

#if defined(__SANITIZE_ADDRESS__)
#define LANERUSH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LANERUSH_ASAN 1
#endif
#endif

namespace app {

void KeepLibrariesForLeakReports() {
#ifdef LANERUSH_ASAN
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // Opening a loaded library again with RTLD_NODELETE only marks it as never unloaded.
        if (info->dlpi_name && info->dlpi_name[0])
          if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(handle);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace app
