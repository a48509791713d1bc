// The player's profile in the browser: the data folder is a folder of the in-memory file system
// mounted on the page's IndexedDB. It is read from there once before the game starts, and written
// back after every save of the preference store (the browser offers no synchronous write, so each
// save schedules one; saves that come while one is running are folded into one more).
#pragma once

#include <functional>

namespace web {

inline constexpr const char* kProfileFolder = "/profile";

// Mounts the folder, reads what IndexedDB holds and then calls `ready` (once, from the browser's
// event loop).
void MountProfile(std::function<void()> ready);
// Writes the folder back to IndexedDB soon.
void KeepProfile();

}  // namespace web
