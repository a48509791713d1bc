/*
 * Syncs the profile folder with IndexedDB through asynchronous JavaScript. MountProfile parks its
 * callback in Ready(), and the script calls the exported function at the bottom once the read has
 * ended.
 */
#include "ProfileStorage.h"

#include <emscripten.h>

#include <utility>

namespace web {

namespace {

std::function<void()>& Ready() {
  static std::function<void()> ready;
  return ready;
}

// clang-format off
EM_JS(void, MountAndRead, (const char* folder), {
  var path = UTF8ToString(folder);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function(err) {
    // A failed read only warns: the callback still runs, with whatever the folder holds.
    if (err) console.warn("profile: IndexedDB could not be read: " + err);
    Module["_lanerush_profile_ready"]();
  });
});

// Module.lanerushProfileWrites counts the writes that finished, for the page and its tests.
EM_JS(void, WriteBack, (), {
  if (Module.lanerushProfileBusy) { Module.lanerushProfileAgain = true; return; }
  Module.lanerushProfileBusy = true;
  var run = function() {
    FS.syncfs(false, function(err) {
      if (err) console.warn("profile: IndexedDB could not be written: " + err);
      else Module.lanerushProfileWrites = (Module.lanerushProfileWrites || 0) + 1;
      // A save made during a sync may have missed it, so another run follows; three such saves
      // still cost one run.
      if (Module.lanerushProfileAgain) { Module.lanerushProfileAgain = false; run(); }
      else Module.lanerushProfileBusy = false;
    });
  };
  run();
});
// clang-format on

}  // namespace

void MountProfile(std::function<void()> ready) {
  Ready() = std::move(ready);
  MountAndRead(kProfileFolder);
}

void KeepProfile() {
  WriteBack();
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void lanerush_profile_ready() {
  // Emptied before the call, so a repeated call finds nothing to run.
  if (auto ready = std::exchange(web::Ready(), {})) ready();
}
