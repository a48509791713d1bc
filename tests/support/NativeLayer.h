// Puts the desktop's native layer (house adverts, the operator's addresses) behind the advert
// bridge of the current world for one test; without it the bridge's calls do nothing, as in a
// headless run.
#pragma once

#include "platform/AndroidTool.h"
#include "platform/DesktopActivity.h"

namespace testing_support {

class ScopedNativeLayer {
 public:
  ScopedNativeLayer() {
    DesktopActivity::Install();
    AndroidTool& bridge = AndroidTool::single();
    bridge.jo = NativePlayer::currentActivity(bridge.gameObject());
  }
  ~ScopedNativeLayer() { NativePlayer::Uninstall(); }
  ScopedNativeLayer(const ScopedNativeLayer&) = delete;
  ScopedNativeLayer& operator=(const ScopedNativeLayer&) = delete;
};

}  // namespace testing_support
