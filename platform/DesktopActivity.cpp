#include "DesktopActivity.h"

#include "OperatorAddress.h"
#include "engine/ui/Widgets.h"
#include "floor/AllLanguages.h"
#include "floor/GameSettings.h"
#include "floor/Modules.h"

namespace {
std::unique_ptr<NativeActivity> MakeDesktopActivity(engine::GameObject& bridge) {
  return std::make_unique<DesktopActivity>(bridge);
}
}  // namespace

namespace {
bool RunGoesOn() {
  switch (Modules::statusGame) {
    case StatusGame::start:
    case StatusGame::play:
    case StatusGame::pause:
    case StatusGame::flyScene:
    case StatusGame::bonusEffect:
      return true;
    default:
      return false;
  }
}
}  // namespace

void DesktopActivity::Install() {
  NativePlayer::Install(&MakeDesktopActivity);
}

bool DesktopActivity::AdvertsSwitchedOn() {
  return GameSettings::Get("adverts") != "off";
}

AdvertCard& DesktopActivity::card() {
  if (!card_) card_ = AdvertCard::Build(*bridge_);
  return *card_;
}

void DesktopActivity::SetBanner(bool shown) {
  if (!banner_ && shown) {
    engine::GameObject* canvas = card().gameObject().parent();
    engine::World& world = canvas->world();
    engine::GameObject* strip = world.CreateObject("AdvertBanner", canvas);
    auto* rt = strip->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, 56});
    rt->SetAnchoredPosition({0, 0});
    auto* face = strip->AddComponent<engine::ui::Image>();
    face->SetColor(engine::Color::Bytes(24, 28, 48, 220));
    face->SetRaycastTarget(false);  // the banner covers nothing the player must touch
    engine::GameObject* text = world.CreateObject("Text", strip);
    text->AddComponent<engine::ui::RectTransform>()->Stretch();
    auto* label = text->AddComponent<engine::ui::Text>();
    label->SetFont(AllLanguages::FontA());
    label->SetFontSize(26);
    label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    label->SetText(AllLanguages::gameName + " - " + AllLanguages::Text(AllLanguages::menuOnline));
    label->SetRaycastTarget(false);
    // Under the card: a card covers the banner while it shows.
    strip->SetAsFirstSibling();
    banner_ = strip;
  }
  if (banner_) banner_->SetActive(shown);
}

void DesktopActivity::Call(const std::string& method, const std::vector<std::string>& args) {
  engine::GameObject* bridge = bridge_.get();
  if (!bridge) return;
  engine::World& world = bridge->world();
  if (method == "GameVideo1") {
    if (!AdvertsSwitchedOn() || args.size() != 1) return;
    if (!card().showing()) card().PlayRewarded(*bridge, args[0]);
  } else if (method == "ChaPing") {
    // A card would hide a run that goes on under it (a phone's advert stops the whole game; ours
    // cannot): the interstitial asked for at a run's resume is left out.
    if (AdvertsSwitchedOn() && !card().showing() && !RunGoesOn()) card().PlayInterstitial();
  } else if (method == "ShowBanner") {
    SetBanner(AdvertsSwitchedOn());
  } else if (method == "HideBanner") {
    SetBanner(false);
  } else if (method == "KeFu") {
    OpenOperatorAddress(world, "customerService");
  } else if (method == "MoreGame") {
    OpenOperatorAddress(world, "moreGames");
  } else if (method == "Hide") {
    // The settings box's privacy button: the operator's privacy policy.
    OpenOperatorAddress(world, "privacyPolicy");
  } else if (method == "QuitGame") {
    world.device().Quit();
  } else {
    engine::Log::Warning("native layer: no method " + method);
  }
}
