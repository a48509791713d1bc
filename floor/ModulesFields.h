// Every field of the game state record, each declared once with its initial value:
//   MODULES_FIELD(type, name, initial value...)
// Modules.h turns each line into a static member initialised with that value, and
// Modules::ResetToInitial() assigns the same value again, so the list is the one place where a
// field and its initial value are written. Values that depend on the operator settings read
// them when they are assigned (GameSettings are installed before the start-up reset).
//
// No include guard: the file is read once per use of MODULES_FIELD.
// clang-format off
// ---- profile totals and caps ----
MODULES_FIELD(int, versionCode, 2)
MODULES_FIELD(int, totalKey, 0)  // a fresh profile owns no keys
MODULES_FIELD(int, totalCoin, 0)
MODULES_FIELD(float, totalScore, 100)
MODULES_FIELD(int, totalSkis, 5)
MODULES_FIELD(int, totalScoreBooster, 0)
MODULES_FIELD(int, totalHeadStart, 0)
MODULES_FIELD(int, maxHoverboard, 9999)
MODULES_FIELD(int, maxHeadstart, 10)
MODULES_FIELD(int, maxScorebooster, 7)

// ---- current run ----
// The speed group comes from the track data (GameTuning): zero until the content installs it.
MODULES_FIELD(StatusGame, statusGame, StatusGame::menu)
MODULES_FIELD(int, coinPlayer)
// What a run picked up and how far it went, for its replay's end state (reset with the run).
MODULES_FIELD(int, keyPlayer)
MODULES_FIELD(int, pickupPlayer)
MODULES_FIELD(int, skisCrashPlayer)  // crashes a running hoverboard took instead of the hero
MODULES_FIELD(float, distancePlayer)
MODULES_FIELD(float, scorePlayer)
MODULES_FIELD(float, totalScoreNow)
MODULES_FIELD(int, xPointPlayer, 1)
MODULES_FIELD(int, numberXpoint, 1)
MODULES_FIELD(int, timeSaveMe)
MODULES_FIELD(int, totalMysteryBox)
MODULES_FIELD(float, speedGame, GameTuning::Get().speedGame)
MODULES_FIELD(float, maxSpeedGame, GameTuning::Get().maxSpeedGame)
MODULES_FIELD(float, maxSpeedAni, GameTuning::Get().maxSpeedAni)
// Added to the hero's and the chaser's run-loop speed (0: none).
MODULES_FIELD(float, moreSpeedAni, 0)
MODULES_FIELD(float, speedAddMoreUse, 1.0f)
MODULES_FIELD(float, speedAddUseRocket, GameTuning::Get().speedAddUseRocket)
MODULES_FIELD(float, speedSlowCollider, 0.0f)
MODULES_FIELD(int, distanceEnemy, 1)
MODULES_FIELD(int, timeFarEnemy, 5)
MODULES_FIELD(bool, showScorePlay)
MODULES_FIELD(bool, autoTapPlay)
MODULES_FIELD(std::string, nextPageOpenBox, "ShowAchievement")
MODULES_FIELD(bool, startBonusRoad)
MODULES_FIELD(bool, runAffterDownBonus)
MODULES_FIELD(bool, runGameOverEffect)
MODULES_FIELD(bool, getPointFirst)
MODULES_FIELD(int, oldTypeMessage, 2)

// ---- power-ups ----
MODULES_FIELD(bool, useSkis)
MODULES_FIELD(bool, usePower)
MODULES_FIELD(bool, useMagnet)
MODULES_FIELD(bool, useRocket)
MODULES_FIELD(bool, useJumper)
MODULES_FIELD(bool, useXPoint)
MODULES_FIELD(bool, useCable)
MODULES_FIELD(bool, useBonus)
MODULES_FIELD(bool, allowUseHoverbike, true)
MODULES_FIELD(FloatPair, timeUseSkis, 10, 12)
MODULES_FIELD(FloatPair, timeUsePower, 5, 10)
MODULES_FIELD(FloatPair, timeUseMagnet, 5, 10)
MODULES_FIELD(FloatPair, timeUseRocket, 5, 10)
MODULES_FIELD(FloatPair, timeUseXPoint, 5, 10)
MODULES_FIELD(FloatPair, timeUseCable, 5, 10)
MODULES_FIELD(int, levelUpgradePower)
MODULES_FIELD(int, levelUpgradeMagnet)
MODULES_FIELD(int, levelUpgradeRocket)
MODULES_FIELD(int, levelUpgradeXPoint)
MODULES_FIELD(int, levelUpgradeCable)
MODULES_FIELD(int, levelUpgradeSkis)
MODULES_FIELD(int, maxLevelItem, 10)
MODULES_FIELD(float, timeAddPerLevel, 3.0f)

// ---- distances and times of the track contents ----
MODULES_FIELD(float, rangeReborn, 100)
MODULES_FIELD(float, rangeRunObj, 100)
MODULES_FIELD(float, rangeShowCoin, 50)
MODULES_FIELD(float, rangeTakeOff, 30)
MODULES_FIELD(float, rangeHireBack, 10)
MODULES_FIELD(float, timeShowChest, 1.5f)

// ---- characters and hoverboards ----
MODULES_FIELD(std::string, codeHeroUse, "001")
MODULES_FIELD(std::string, codeSkisUse, "001")
MODULES_FIELD(std::vector<std::string>, listHeroUnlock, "001")
MODULES_FIELD(std::vector<std::string>, listSkisUnlock, "001")
MODULES_FIELD(std::string, codeHeroReward, "002")
MODULES_FIELD(std::string, codeSkisReward, "002")
// Shared with ListCharacterUse: these point at its own lists.
MODULES_FIELD(std::vector<ObjectRef>*, listHeroUse, nullptr)
MODULES_FIELD(std::vector<ObjectRef>*, listSkisUse, nullptr)
MODULES_FIELD(ObjectRef, mainCharacter, nullptr)

// ---- settings ----
MODULES_FIELD(int, indexLanguage)
MODULES_FIELD(int, volumeBackground, 1)
MODULES_FIELD(int, volumeAction, 1)
MODULES_FIELD(int, reducedEffect)
MODULES_FIELD(int, skyEffect)
MODULES_FIELD(int, valueSensitivity, 60)
MODULES_FIELD(int, countryEnemy, 1)
MODULES_FIELD(int, curvedWorld, 1)
MODULES_FIELD(int, clickRate)
MODULES_FIELD(int, totalUseGame)
MODULES_FIELD(int, autoCheckLang, 1)
MODULES_FIELD(std::string, gameGuide, "YES")
MODULES_FIELD(int, stepGuide)

// ---- saved track checkpoint ----
MODULES_FIELD(int, indexTypeTerrain)
MODULES_FIELD(int, indexRunTerrain)
MODULES_FIELD(float, pointRunTerrain)
MODULES_FIELD(float, pointHeroTerrain)
MODULES_FIELD(std::string, listCodeTerrain)

// ---- social and online ----
MODULES_FIELD(std::string, fbName, "Null")
MODULES_FIELD(std::string, fbLinkAvatar, "Null")
MODULES_FIELD(std::shared_ptr<const engine::Texture>, fbMyAvatar, nullptr)
MODULES_FIELD(std::shared_ptr<const engine::Texture>, fbEnemyAvatar, nullptr)
MODULES_FIELD(std::vector<std::string>, fbNameEnemy)
MODULES_FIELD(std::vector<std::string>, fbAvatarEnemy)
MODULES_FIELD(std::vector<float>, fbHighScore)
MODULES_FIELD(int, coinBonusInvite, 300)
MODULES_FIELD(int, coinMaxInvite, 5000)
MODULES_FIELD(engine::Color, colorListLine, 235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1)
MODULES_FIELD(std::string, namePlayOnline)
MODULES_FIELD(std::string, nameRoomOnline)
MODULES_FIELD(std::vector<std::string>, listNamePlayer)
MODULES_FIELD(bool, startViewOnline)
MODULES_FIELD(ObjectRef, networkManager, nullptr)
MODULES_FIELD(int, winNow)
MODULES_FIELD(int, loseNow)
MODULES_FIELD(int, failNow)
MODULES_FIELD(int, bonusFirst)
MODULES_FIELD(int, bonusWin)
MODULES_FIELD(int, totalWin)

// ---- score server (addresses come from the settings) ----
MODULES_FIELD(std::string, linkPost,
              GameSettings::Get("scoreServer") + "/PostScoreZV.php")
MODULES_FIELD(std::string, linkGet,
              GameSettings::Get("scoreServer") + "/GetScoreZV.php")
MODULES_FIELD(std::string, linkGetCountry,
              GameSettings::Get("scoreServer") + "/GetScoreCountryZV.php")
MODULES_FIELD(std::string, linkGetDataMultiplayer,
              GameSettings::Get("scoreServer") + "/GetDataMultiplayerZV.php")
MODULES_FIELD(std::string, linkGetReplay,
              GameSettings::Get("scoreServer") + "/GetReplayZV.php")
MODULES_FIELD(std::string, linkGetMissions,
              GameSettings::Get("scoreServer") + "/GetMissions.php")
MODULES_FIELD(std::string, linkGetChallenge,
              GameSettings::Get("scoreServer") + "/GetChallenge.php")
MODULES_FIELD(std::string, linkIconGame,
              GameSettings::Get("webServer") + "/Others/Icons/IconQuibbet.png")
MODULES_FIELD(float, requestTime, 0.1f)
MODULES_FIELD(float, maxTime, 10.0f)

// ---- rewarded adverts ----
MODULES_FIELD(std::string, itemBonusViewAds, "Skis")

// ---- missions and challenges ----
MODULES_FIELD(std::vector<ListMissionsClass>*, listMissions, nullptr)
MODULES_FIELD(std::vector<ListChallengeClass>*, listChallenge, nullptr)
MODULES_FIELD(bool, newMissions)
MODULES_FIELD(bool, newChallenge)
MODULES_FIELD(std::string, dataMissionsUse)
MODULES_FIELD(std::string, dataChallengeUse)
MODULES_FIELD(std::string, dataMissionsOld)
MODULES_FIELD(std::string, dataChallengeOld)
MODULES_FIELD(std::string, dataMissionsNew)
MODULES_FIELD(std::string, dataChallengeNew)
MODULES_FIELD(int, indexItemMissions)
MODULES_FIELD(int, totalItemMissions)
MODULES_FIELD(int, runItemMissions)
MODULES_FIELD(int, indexBonusMissions)
MODULES_FIELD(int, totalBonusMissions)
MODULES_FIELD(int, indexBonusChallenge)
MODULES_FIELD(int, totalBonusChallenge)
MODULES_FIELD(std::vector<std::string>, listTextRequire)
MODULES_FIELD(std::vector<std::string>, listTextColect)
MODULES_FIELD(bool, autoGetMissions, true)
MODULES_FIELD(bool, autoGetChallenge, true)

// ---- input ----
MODULES_FIELD(FloatPair, KTCScenes, 480, 800)

// ---- shared scene objects ----
MODULES_FIELD(ObjectRef, containMainGame, nullptr)
MODULES_FIELD(ObjectRef, containHeroConstruct, nullptr)
MODULES_FIELD(ObjectRef, containAchievement, nullptr)
MODULES_FIELD(ObjectRef, containShopItem, nullptr)
MODULES_FIELD(ObjectRef, containHighScore, nullptr)
MODULES_FIELD(ObjectRef, containOpenBox, nullptr)
MODULES_FIELD(ObjectRef, listResources, nullptr)
MODULES_FIELD(ObjectRef, poolTerrains, nullptr)
MODULES_FIELD(ObjectRef, poolOthers, nullptr)
MODULES_FIELD(TextRef, textCoinPlay, nullptr)
MODULES_FIELD(TextRef, textScorePlay, nullptr)
MODULES_FIELD(TextRef, textXPointPlay, nullptr)
MODULES_FIELD(TextRef, textHighScore, nullptr)
MODULES_FIELD(ObjectRef, itemShoeLeft, nullptr)
MODULES_FIELD(ObjectRef, itemShoeRight, nullptr)
MODULES_FIELD(ObjectRef, itemMagnet, nullptr)
MODULES_FIELD(ObjectRef, itemRocket, nullptr)
MODULES_FIELD(ObjectRef, itemCable, nullptr)
MODULES_FIELD(ObjectRef, panelEffectAddPoint, nullptr)
MODULES_FIELD(ObjectRef, containEffectAddPoint, nullptr)
MODULES_FIELD(ObjectRef, containMesItems, nullptr)
MODULES_FIELD(ObjectRef, containButtonBuy, nullptr)
// Timer panel templates of the left (even slots) and right (odd slots) columns.
MODULES_FIELD(ObjectRef, panelShowEatItemsLeft, nullptr)
MODULES_FIELD(ObjectRef, panelShowEatItemsRight, nullptr)
MODULES_FIELD(ObjectRef, panelHighScoreNow, nullptr)
MODULES_FIELD(ObjectRef, panelViewEnemy, nullptr)
MODULES_FIELD(ObjectRef, panelGameGuide, nullptr)
MODULES_FIELD(ObjectRef, panelMissions, nullptr)
MODULES_FIELD(ObjectRef, panelChallenge, nullptr)
MODULES_FIELD(ObjectRef, panelBonus, nullptr)
MODULES_FIELD(ObjectRef, panelCrackGlass, nullptr)
MODULES_FIELD(ObjectRef, panelBGEffectBonus, nullptr)
MODULES_FIELD(ObjectRef, panelTextEffectBonus, nullptr)
MODULES_FIELD(ObjectRef, panelTextEffectWinLose, nullptr)
MODULES_FIELD(ObjectRef, panelFakeCity, nullptr)
MODULES_FIELD(ObjectRef, mesSaveMeBox, nullptr)
MODULES_FIELD(ObjectRef, mesNotEnoughKey, nullptr)
MODULES_FIELD(ObjectRef, bonusFirstBox, nullptr)
MODULES_FIELD(ObjectRef, resultOnlineBox, nullptr)
MODULES_FIELD(ObjectRef, parentResultOnline, nullptr)
MODULES_FIELD(ObjectRef, parReborn, nullptr)
MODULES_FIELD(ObjectRef, parSkisCollider, nullptr)
MODULES_FIELD(ObjectRef, parSpeedFly, nullptr)
MODULES_FIELD(std::vector<engine::Sprite>*, listIconItem, nullptr)
MODULES_FIELD(std::vector<engine::Sprite>*, listIconBonus, nullptr)
MODULES_FIELD(engine::Sprite, iconHeadStart)
MODULES_FIELD(engine::Sprite, iconScoreBooster)
MODULES_FIELD(engine::Sprite, iconAvatarNull)
MODULES_FIELD(TextRef, textDebug, nullptr)

// ---- audio ----
MODULES_FIELD(std::vector<engine::Ref<engine::AudioSource>>*, audioSource, nullptr)
MODULES_FIELD(ClipRef, audioBackgrond, nullptr)
MODULES_FIELD(ClipRef, audioRoadBonus, nullptr)
MODULES_FIELD(ClipRef, audioButton, nullptr)
MODULES_FIELD(ClipRef, audioTapPlay, nullptr)
MODULES_FIELD(ClipRef, audioOpenBox, nullptr)
MODULES_FIELD(ClipRef, audioSwipeMove, nullptr)
MODULES_FIELD(ClipRef, audioSwipeUp, nullptr)
MODULES_FIELD(ClipRef, audioSwipeDown, nullptr)
MODULES_FIELD(ClipRef, audioUpSkis, nullptr)
MODULES_FIELD(ClipRef, audioCollider, nullptr)
MODULES_FIELD(ClipRef, audioSurprise, nullptr)
MODULES_FIELD(ClipRef, audioShowMessage, nullptr)
MODULES_FIELD(ClipRef, audioRocket, nullptr)
MODULES_FIELD(ClipRef, audioCable, nullptr)
MODULES_FIELD(ClipRef, audioTrapoline, nullptr)
MODULES_FIELD(ClipRef, audioBrokenGlass, nullptr)
MODULES_FIELD(ClipRef, audioParReborn, nullptr)
MODULES_FIELD(ClipRef, audioParColSkis, nullptr)
MODULES_FIELD(ClipRef, audioBonusText, nullptr)
MODULES_FIELD(ClipRef, audioEatBonusBox, nullptr)
MODULES_FIELD(ClipRef, audioPoStart, nullptr)
MODULES_FIELD(ClipRef, audioPoNear, nullptr)
MODULES_FIELD(ClipRef, audioPoFar, nullptr)
MODULES_FIELD(ClipRef, audioColliderDie, nullptr)
// Coin pitch chain.
MODULES_FIELD(float, maxPitchCoin, 0.95f)
MODULES_FIELD(float, minPitchCoin, 0.75f)
MODULES_FIELD(float, pitchCoin, 0.95f)
MODULES_FIELD(float, numChangePith, 0.04f)
MODULES_FIELD(float, oldTime)
MODULES_FIELD(float, oldTimePlayCoin)

// ---- run lifecycle ----

// ---- shared utilities ----

// ---- profile (saved entries) ----
// clang-format on
