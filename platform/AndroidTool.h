// The bridge to the phone's native layer (adverts and platform actions). A desktop build has no
// native layer: the calls the game makes do nothing, and a rewarded video is never available.
#pragma once

#include <string>

#include "engine/Engine.h"

// The kinds of advert the native side serves.
enum class AndroidToolEnum { video };

class AndroidTool {
 public:
  // The advert shown between pages (none on a desktop: does nothing).
  static void Ad2Func() {}
  // Asks for a rewarded video; when it has been watched to the end, `method` of `target` is
  // called by name. Returns whether a video is on its way: with no advert service, never, and
  // nothing is called back, so no reward is ever granted without a watched video.
  static bool CallAdEvent(AndroidToolEnum type, engine::Component& target,
                          const std::string& method) {
    (void)type, (void)target, (void)method;
    return false;
  }
};
