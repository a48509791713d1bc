// The leak checker of sanitizer builds can only name the library of a leak while the library is
// still loaded; the GL driver unloads its own at exit, and its leaks would read "unknown
// module", out of reach of the suppressions file (tests/lsan-suppressions.txt).
#pragma once

namespace app {

// In a build with AddressSanitizer, keeps every library loaded so far in memory until the
// process ends; elsewhere does nothing.
void KeepLibrariesForLeakReports();

}  // namespace app
