// Hands the scene's configured assets to the text table and the game state when it starts:
// flags and fonts per language, icons, mission and challenge layouts, the audio pool and every
// sound clip. Lists are shared, not copied.
#pragma once

#include <vector>

#include "MissionRecords.h"
#include "Modules.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"

class ListResourcesGame : public engine::Script<ListResourcesGame> {
 public:
  std::vector<engine::Sprite> listIconLang;
  std::vector<engine::ui::FontHandle> listFontLangA;
  std::vector<engine::ui::FontHandle> listFontLangB;

  std::vector<engine::Sprite> listIconItem;
  std::vector<engine::Sprite> listIconBonus;
  std::vector<ListMissionsClass> listMissions;
  std::vector<ListChallengeClass> listChallenge;
  engine::Sprite iconHeadStart, iconScoreBooster, iconAvatarNull;

  std::vector<engine::Ref<engine::AudioSource>> audioSource;
  ClipRef audioBackgrond = nullptr, audioRoadBonus = nullptr, audioButton = nullptr,
          audioTapPlay = nullptr, audioOpenBox = nullptr, audioSwipeMove = nullptr,
          audioSwipeUp = nullptr, audioSwipeDown = nullptr, audioUpSkis = nullptr,
          audioCollider = nullptr, audioSurprise = nullptr, audioShowMessage = nullptr,
          audioRocket = nullptr, audioCable = nullptr, audioTrapoline = nullptr,
          audioBrokenGlass = nullptr, audioParReborn = nullptr, audioParColSkis = nullptr,
          audioBonusText = nullptr, audioEatBonusBox = nullptr, audioPoStart = nullptr,
          audioPoNear = nullptr, audioPoFar = nullptr, audioColliderDie = nullptr;

  engine::Ref<engine::ui::Text> textWaitAMoment;

  void Start() override;
  void OnDestroy() override;
};
