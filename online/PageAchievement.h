// The leaderboard page: after a run (or from the menu's ranking button) it shows the keys,
// coins and best score, the run's score and coins counting up, the chosen hero standing in a
// showcase, the double-coins button after a run, and four tabs of boards (friends, country,
// world, multiplayer) filled from the score server once the page's score post has gone
// through. It sits on "MainCamera" of the page root Modules::containAchievement.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "floor/Modules.h"
#include "online/ScoreRequests.h"

class PageAchievement : public engine::Script<PageAchievement> {
 public:
  static void RegisterMethods(engine::MethodRegistry<PageAchievement>& r) {
    r.Add("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick);
    r.Add("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick);
    r.Add("ButtonTopWorldClick", &PageAchievement::ButtonTopWorldClick);
    r.Add("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick);
    r.Add("ButtonPlayClick", &PageAchievement::ButtonPlayClick);
    r.Add("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick);
    r.Add("ButtonShopClick", &PageAchievement::ButtonShopClick);
    r.Add("DoubleCoins", &PageAchievement::DoubleCoins);
    r.Add("DoubleCoinsWatched", &PageAchievement::DoubleCoinsWatched);
    r.Add("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin);
    r.Add("PostScoreWorld", &PageAchievement::PostScoreWorld);
    r.Add("HideNoVideo", &PageAchievement::HideNoVideo);
  }

  TextRef textKey, textCoin, textHighScore, textHighCoin, fbScore;
  TextRef textPlay, textScore, textDoubleCoin, textNoName, textLoginFB, textNoteBonus;
  TextRef textTopFriendA, textTopFriendB, textTopFriendC, textTopCountryA, textTopCountryB,
      textTopCountryC, textTopWorldA, textTopWorldB, textTopWorldC, textTopMultiplayerA,
      textTopMultiplayerB, textTopMultiplayerC;
  TextRef textLoadingA, textLoadingB, textLoadingC, textLoadingD;
  // Shown for a moment when the double coins' advert cannot be played.
  TextRef textNoVideo;

  engine::Ref<engine::ui::Button> doubleCoin;
  engine::Color colorBlinkCoinA = engine::Color::White();
  engine::Color colorBlinkCoinB = engine::Color(0, 1, 0, 1);
  engine::Color colorBlinkTextA = engine::Color(0, 0, 0, 1);
  engine::Color colorBlinkTextB = engine::Color::White();

  engine::Vector3 pointShowHero{0, 0, 0};
  engine::Vector3 scaleShowHero{1, 1, 1};
  ObjectRef mainCharacter;

  // Per board: the template of a whole list (a child "Content" with one row "Item"), the tab's
  // container, where a built list goes, the list now shown and the board's loading panel.
  ObjectRef listTempFriend, listTempCountry, listTempWorld, listTempMultiplayer;
  ObjectRef parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
  engine::Vector3 pointListFriend{0, 0, 0}, pointListCountry{0, 0, 0}, pointListWorld{0, 0, 0},
      pointListMultiplayer{0, 0, 0};
  ObjectRef panelTopCountry, panelTopWorld, panelTopMultiplayer;
  ObjectRef panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
  std::shared_ptr<AvatarList> listAvatarCountry = std::make_shared<AvatarList>();
  std::shared_ptr<AvatarList> listAvatarWorld = std::make_shared<AvatarList>();
  std::shared_ptr<AvatarList> listAvatarMultiPlayer = std::make_shared<AvatarList>();

  bool statusPost = false;  // the post of this visit has succeeded

  void CallStart();
  void ChangeAllLanguage();
  void LateUpdate() override;
  void OnDisable() override;

  void ButtonTopFacebookClick();
  void ButtonTopCountryClick();
  void ButtonTopWorldClick();
  void ButtonTopMultiplayerClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonShopClick();
  void DoubleCoins();
  // The rewarded video of the double-coins button has been watched.
  void DoubleCoinsWatched();
  // Grants the double coins when `obj` (the advert was watched) and the page still shows.
  void CallReward(bool obj);
  void BlinkDoubleCoin();
  void PostScoreWorld();
  void HideNoVideo();

  engine::Routine PostScore();
  engine::Routine GetScoreCountry();
  engine::Routine GetScore();
  engine::Routine GetDataMultiplayer();
  // Row `index`'s avatar of each board, into that board's avatar list and onto `avatar`.
  engine::Routine LoadImageCountry(std::string url, int index,
                                   engine::Ref<engine::ui::Image> avatar);
  engine::Routine LoadImageWorld(std::string url, int index, engine::Ref<engine::ui::Image> avatar);
  engine::Routine LoadImageMultiplayer(std::string url, int index,
                                       engine::Ref<engine::ui::Image> avatar);
  // Rebuilds a board's list from its rows; none (no board) shows its loading panel again.
  void BuildList(ScoreBoard board, const std::optional<std::vector<BoardRow>>& rows);

 private:
  void ShowTab(const ObjectRef& shown);
  void PaintDoubleCoin(engine::Color image, engine::Color text);
  void ShowShowcase();
  int64_t frameShown_ = -1;
};
