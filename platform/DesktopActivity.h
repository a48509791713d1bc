// The desktop's native layer, reached by the advert bridge by method name: the adverts are the
// game's own house cards (AdvertCard.h) and a banner strip, the platform actions open the
// operator's addresses in the browser or quit. With adverts switched off (the setting "adverts"
// = "off") no card and no banner ever shows and no rewarded video is available.
#pragma once

#include "AdvertCard.h"
#include "NativeActivity.h"

class DesktopActivity : public NativeActivity {
 public:
  explicit DesktopActivity(engine::GameObject& bridge) : bridge_(&bridge) {}

  // Makes the bridge reach this layer (the desktop front-end calls it at start-up).
  static void Install();
  static bool AdvertsSwitchedOn();

  void Call(const std::string& method, const std::vector<std::string>& args) override;
  bool CanShowVideo() const override { return AdvertsSwitchedOn(); }

  // The card, made on first use.
  AdvertCard& card();

 private:
  void SetBanner(bool shown);

  engine::Ref<engine::GameObject> bridge_;
  engine::Ref<AdvertCard> card_;
  engine::Ref<engine::GameObject> banner_;
};
