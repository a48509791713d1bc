// Every single-text key of the text table, once. Each X(key) becomes a field of AllLanguages
// and a key of the text data.
#pragma once

// clang-format off
#define LANERUSH_TEXT_KEYS(X) \
  X(menuWaitMoment) \
  X(menuTapToPlay) \
  X(menuGetFree) \
  X(menuOn) \
  X(menuOff) \
  X(menuLow) \
  X(menuMedium) \
  X(menuHigh) \
  X(menuFriend) \
  X(menuCountry) \
  X(menuApply) \
  X(menuCancel) \
  X(menuUpVideo) \
  X(menuMissions) \
  X(menuChallenge) \
  X(menuTitleMissions) \
  X(menuTitleChallenge) \
  X(menuNoMissions) \
  X(menuNoChallenge) \
  X(menuNoteMissions) \
  X(menuNoteChallenge) \
  X(menuTopRun) \
  X(menuHero) \
  X(menuShop) \
  X(menuOnline) \
  X(menuPlay) \
  X(menuGetHoverboard) \
  X(menuGetKeys) \
  X(menuShare) \
  X(menuButtonShare) \
  X(menuNoteShare) \
  X(menuInvite) \
  X(menuButtonInvite) \
  X(menuFindOpponents) \
  X(menuRate) \
  X(menuButtonRate) \
  X(menuNoteRate) \
  X(menuNoteHoverboard) \
  X(menuNoteKeys) \
  X(menuPleaseWait) \
  X(menuClickView) \
  X(menuNoVideo) \
  X(menuSetting) \
  X(menuLanguage) \
  X(menuBGMusic) \
  X(menuActionSound) \
  X(menuLevelEffect) \
  X(menuSkyEffect) \
  X(menuSensitivity) \
  X(menuCompititor) \
  X(menuCurvedWorld) \
  X(menuPrivacyPolicy) \
  X(menuQuitGame) \
  X(menuInforStart) \
  X(playBonus) \
  X(playRoad) \
  X(playWinTop) \
  X(playLoseTop) \
  X(playWinDown) \
  X(playLoseDown) \
  X(playYouWin) \
  X(playYouLose) \
  X(playCoins) \
  X(playWinXTimes) \
  X(playBonusTitle) \
  X(playBonusButton) \
  X(playBonusContent) \
  X(playHighScore) \
  X(playSwipeLeft) \
  X(playSwipeRight) \
  X(playSwipeUp) \
  X(playSwipeDown) \
  X(playUseHoverboard) \
  X(playUseHoverbike) \
  X(playBeginMove) \
  X(playSaveMe) \
  X(playSetting) \
  X(playGoHome) \
  X(playStartIn) \
  X(playKeyNeed) \
  X(heroCharacters) \
  X(heroHoverboard) \
  X(heroNotEnough) \
  X(heroSelected) \
  X(heroUnlocked) \
  X(topScore) \
  X(topNoName) \
  X(topDoubleCoin) \
  X(topLoading) \
  X(topTopFriend) \
  X(topTopCountry) \
  X(topTopWorld) \
  X(topTopMultiplayer) \
  X(topLoginFacebook) \
  X(topNoteGetStart) \
  X(topNoteGetEnd) \
  X(shopButtonBuy) \
  X(shopBuyItem) \
  X(shopUpgrades) \
  X(shopBuyCoin) \
  X(shopBuyKey) \
  X(shopSingleUse) \
  X(shopTotal) \
  X(shopUseRight) \
  X(shopHoverboard) \
  X(shopChestBox) \
  X(shopHeadStart) \
  X(shopScoreBooster) \
  X(shopJetpack) \
  X(shopSneaker) \
  X(shopCoinMagnet) \
  X(shop2xMultiplier) \
  X(shopHoverbike) \
  X(shopDetailUpgrades) \
  X(shopDetailHoverboard) \
  X(shopDetailChestbox) \
  X(shopDetailHeadstart) \
  X(shopDetailScoreBooster) \
  X(shopNotEnough) \
  X(shopMaxNumber) \
  X(shopMaxLevel) \
  X(otherNewHighScore) \
  X(otherTapContinue) \
  X(otherTapOpen) \
  X(notifiContent)
// clang-format on

// Keys holding one list of texts per game thing (a character, a hoverboard, a reward).
#define LANERUSH_NESTED_TEXT_KEYS(X) \
  X(heroInfoHero) X(heroInfoHoverboard) X(otherNameItemBonus) X(otherInfoItemBonus)

// Texts composed from parts when the table is built (see AllLanguages::Build).
#define LANERUSH_COMPOSED_TEXT_KEYS(X) \
  X(menuNoteInvite) X(menuInforDetail) X(menuInforEnd) X(notifiTitle)
