// The bridge to the native layer: adverts (a rewarded video, an interstitial, a banner) and the
// platform actions (customer service, more games, hide, quit). Each call writes its debug line
// (engine::Log::Debug, shown when the log level is Debug) and calls the native method of its
// table on the current activity (NativeActivity.h); a watched rewarded video comes back as the
// message AdSuccessCallBack on the bridge object "AndroidObj", which calls the callback
// registered for the request's type.
//
// A rewarded request pays once: the completion of a video that was not asked for, or a second
// completion for the same request, is ignored with a warning, so a repeated message can never
// grant a reward twice.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "NativeActivity.h"
#include "engine/Engine.h"

enum class AndroidToolEnum { None = 0, AddCoin = 1, video = 2 };

// A method called by name on a component (the component may be gone by the time the video ends).
struct AdCallBack {
  engine::Ref<engine::Component> target;
  std::string method;
  bool operator==(const AdCallBack& o) const {
    return target.get() == o.target.get() && method == o.method;
  }
};

class AndroidTool : public engine::Script<AndroidTool> {
 public:
  static void RegisterMethods(engine::MethodRegistry<AndroidTool>& r) {
    r.Add("AdSuccessCallBack", &AndroidTool::AdSuccessCallBack);
  }

  static constexpr const char* objName = "AndroidObj";
  static constexpr const char* gameVideo1 = "GameVideo1";
  static constexpr const char* gameVideo2 = "ChaPing";
  static constexpr const char* gameShowBanner = "ShowBanner";
  static constexpr const char* gameHideBanner = "HideBanner";

  // The bridge of the current world, made with its object "AndroidObj" on first use; the object
  // survives scene loads.
  static AndroidTool& single();

  // The native side's name of a request type ("video").
  static const char* TypeName(AndroidToolEnum type);

  void Awake() override;

  void Ad1Func(AndroidToolEnum type);
  void Ad2Func();
  void ShowBanner();
  void HideBanner();
  void KeFu();
  void MoreGame();
  void Hide();
  void QuitGame();

  // Registers `callBack` in the slot of `type` (replacing what was there) and asks for the
  // rewarded video.
  void CallAdEvent(AndroidToolEnum type, AdCallBack callBack);
  void RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack);
  void AdSuccessCallBack(const std::string& iStr);

  // Whether a rewarded video can be shown: there is a native side and adverts are on.
  bool CanShowVideo() const { return jo && jo->CanShowVideo(); }

  // The current activity (null without a native side).
  std::shared_ptr<NativeActivity> jo;
  // One callback chain per request type, each empty at first.
  std::map<int, std::vector<AdCallBack>> actions;

 private:
  void CallNative(const char* method, std::vector<std::string> args = {});
  // Types with a rewarded request that has not been paid yet.
  std::map<int, bool> awaiting_;
};
