// The native side of the advert bridge: the object that AndroidTool's calls reach by method name
// (the application's current activity, on a phone). It answers a watched rewarded video by
// sending AdSuccessCallBack to the bridge object "AndroidObj"; the other methods need no reply.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

class NativeActivity {
 public:
  virtual ~NativeActivity() = default;
  // Runs the native method `method` with its text arguments.
  virtual void Call(const std::string& method, const std::vector<std::string>& args) = 0;
  // Whether a rewarded video can be shown now (adverts may be switched off).
  virtual bool CanShowVideo() const = 0;
};

// The platform's native player class, from which the bridge reads its current activity. A build
// without a native side has none (every call then does nothing); the desktop front-end installs
// ours, so headless runs and tests show no adverts unless they ask for them.
class NativePlayer {
 public:
  using Factory = std::unique_ptr<NativeActivity> (*)(engine::GameObject& bridge);
  static void Install(Factory factory) { factory_() = factory; }
  static void Uninstall() { factory_() = nullptr; }
  // The activity for the bridge object `bridge`, or null without a native side.
  static std::shared_ptr<NativeActivity> currentActivity(engine::GameObject& bridge) {
    return factory_() ? std::shared_ptr<NativeActivity>(factory_()(bridge)) : nullptr;
  }

 private:
  static Factory& factory_() {
    static Factory f = nullptr;
    return f;
  }
};
