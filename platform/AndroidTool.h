// The bridge to the phone's native layer (adverts and platform actions). For now only the call
// the run lifecycle makes.
#pragma once

class AndroidTool {
 public:
  // The advert shown between pages (not built yet: does nothing).
  static void Ad2Func() {}
};
