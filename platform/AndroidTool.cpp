/*
 * Turns advert and platform requests into calls by method name on the current activity, and turns
 * a finished rewarded video back into method calls on components. CallAdEvent stores the callback,
 * and Ad1Func marks the type as awaiting before it calls the native side. AdSuccessCallBack later
 * receives the type's number as text, checks it against both maps and runs the callbacks.
 */
#include "AndroidTool.h"

#include <charconv>

// Needs a current world. It searches that world by name at each call instead of keeping a pointer,
// so a new world gets its own bridge.
AndroidTool& AndroidTool::single() {
  engine::World& world = *engine::World::Current();
  if (engine::GameObject* object = world.Find(objName))
    if (auto* tool = object->GetComponent<AndroidTool>()) return *tool;
  engine::GameObject* object = world.CreateObject(objName);
  auto* tool = object->AddComponent<AndroidTool>();
  world.DontDestroyOnLoad(object);
  return *tool;
}

const char* AndroidTool::TypeName(AndroidToolEnum type) {
  switch (type) {
    case AndroidToolEnum::None:
      return "None";
    case AndroidToolEnum::AddCoin:
      return "AddCoin";
    case AndroidToolEnum::video:
      return "video";
  }
  return "?";
}

void AndroidTool::Awake() {
  // Indexing creates an empty chain for each type, which lets AdSuccessCallBack tell a known type
  // without callbacks from a number that names no type.
  for (AndroidToolEnum type :
       {AndroidToolEnum::None, AndroidToolEnum::AddCoin, AndroidToolEnum::video})
    actions[static_cast<int>(type)];
  jo = NativePlayer::currentActivity(gameObject());
}

void AndroidTool::CallNative(const char* method, std::vector<std::string> args) {
  if (jo) jo->Call(method, args);
}

void AndroidTool::Ad1Func(AndroidToolEnum type) {
  engine::Log::Debug(std::string("视频广告") + TypeName(type));
  // Set before the native call, so a completion sent from inside that call is accepted too. Two
  // requests of one type before a completion share this flag and pay once.
  awaiting_[static_cast<int>(type)] = true;
  CallNative(gameVideo1, {std::to_string(static_cast<int>(type))});
}

void AndroidTool::Ad2Func() {
  engine::Log::Debug("插屏广告");
  CallNative(gameVideo2);
}

void AndroidTool::ShowBanner() {
  CallNative(gameShowBanner);
}
void AndroidTool::HideBanner() {
  CallNative(gameHideBanner);
}

void AndroidTool::KeFu() {
  engine::Log::Debug("Kefu");
  CallNative("KeFu");
}

void AndroidTool::MoreGame() {
  engine::Log::Debug("MoreGame");
  CallNative("MoreGame");
}

void AndroidTool::Hide() {
  engine::Log::Debug("Hide");
  CallNative("Hide");
}

void AndroidTool::QuitGame() {
  engine::Log::Debug("QuitGame");
  CallNative("QuitGame");
}

void AndroidTool::CallAdEvent(AndroidToolEnum type, AdCallBack callBack) {
  actions[static_cast<int>(type)] = {std::move(callBack)};
  Ad1Func(type);
}

// Erases entries with the same target and method. The awaiting flag stays as it is; a completion
// that then finds the chain empty is logged and pays nothing.
void AndroidTool::RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack) {
  auto slot = actions.find(static_cast<int>(type));
  if (slot == actions.end()) return;
  std::erase(slot->second, callBack);
}

void AndroidTool::AdSuccessCallBack(const std::string& iStr) {
  int n = 0;
  const char* end = iStr.data() + iStr.size();
  auto [last, error] = std::from_chars(iStr.data(), end, n);
  // The whole text must be the number: "1" passes, while "1x", " 1" and an empty text do not.
  const bool number = !iStr.empty() && error == std::errc() && last == end;
  auto slot = number ? actions.find(n) : actions.end();
  if (slot == actions.end()) {
    engine::Log::Error("advert: the completion message '" + iStr + "' names no request type");
    return;
  }
  const char* name = TypeName(static_cast<AndroidToolEnum>(n));
  if (slot->second.empty()) {
    engine::Log::Error(std::string("此委托没有数据") + name);
    return;
  }
  // A completion pays the one request before it; a repeated message has nothing to pay.
  bool& awaiting = awaiting_[n];
  if (!awaiting) {
    engine::Log::Warning(std::string("advert: a second completion of the ") + name +
                         " request was ignored");
    return;
  }
  // Cleared before the callbacks run, so one that asks for another video of this type can set it
  // again without losing it.
  awaiting = false;
  // A callback may register or remove callbacks: call a copy of the chain.
  const std::vector<AdCallBack> chain = slot->second;
  for (const AdCallBack& callBack : chain)
    if (engine::Component* target = callBack.target.get()) target->CallMethod(callBack.method);
}
