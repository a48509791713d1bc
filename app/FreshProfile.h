// A fresh profile folder for a headless run given no --data-dir, so that its runs start the
// same way every time and the player's own profile is left alone; removed when the run ends.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Options.h"

namespace app {

class FreshProfile {
 public:
  explicit FreshProfile(const Options& options) : fresh_(options.dataDir.empty()) {
    if (!fresh_) {
      folder_ = options.dataDir;
      return;
    }
    std::error_code ec;
    folder_ = std::filesystem::temp_directory_path(ec) /
              ("lanerush-headless-" + std::to_string(options.seed) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::remove_all(folder_, ec);
    std::printf("profile: a fresh temporary one in %s, removed at exit (--data-dir keeps one)\n",
                folder_.string().c_str());
  }
  ~FreshProfile() {
    if (!fresh_) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  FreshProfile(const FreshProfile&) = delete;
  FreshProfile& operator=(const FreshProfile&) = delete;
  bool fresh() const { return fresh_; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  bool fresh_;
  std::filesystem::path folder_;
};

}  // namespace app
