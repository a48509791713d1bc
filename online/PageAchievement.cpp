/*
 * Fills the achievement page with the figures of the last run or the totals, a standing copy of
 * the chosen hero, and three score boards. CallStart begins the score post and a timed check;
 * PostScoreWorld repeats that check each second until statusPost is set, and then fetches the
 * boards. Each answer ends in BuildList, which swaps the old list for a new one. Timed calls share
 * the script's Invoke queue, which OnDisable empties, so nothing keeps ticking behind a hidden
 * page.
 */
#include "online/PageAchievement.h"

#include "floor/HeroShowcase.h"
#include "online/BoardList.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/EffectUpScore.h"
#include "floor/RoofLinks.h"
#include "floor/TextLoading.h"
#include "online/GhostRaceButton.h"
#include "platform/AndroidTool.h"

using engine::GameObject;

namespace {

void Show(const ObjectRef& object, bool on) {
  if (object) object->SetActive(on);
}

// The number appears through the text's EffectUpScore component; a text without one is left
// unchanged.
void CountUp(const TextRef& text, float to) {
  if (!text) return;
  if (auto* effect = text->gameObject().GetComponent<EffectUpScore>()) effect->StartEffect(to);
}

// Halves go to the even neighbour: 2.5 gives "2" and 3.5 gives "4".
std::string Whole(float value) {
  return std::to_string(
      static_cast<long long>(engine::Mathf::RoundHalfEven(static_cast<double>(value))));
}

void StartLoading(const ObjectRef& panel) {
  if (!panel) return;
  // The panel is switched on first, so that the loading text starts on an active object.
  panel->SetActive(true);
  if (GameObject* found = panel->FindDeep("TextLoading"))
    if (auto* loading = found->GetComponent<TextLoading>()) loading->CallStart();
}

engine::ui::Text* ChildText(GameObject& row, const char* name) {
  GameObject* child = row.Find(name);
  return child ? child->GetComponent<engine::ui::Text>() : nullptr;
}

// Requests and rewards can finish after the player has left, so the code that starts routines or
// grants coins asks this first.
bool PageShows() {
  return Modules::containAchievement && Modules::containAchievement->activeSelf();
}

}  // namespace

void PageAchievement::CallStart() {
  ChangeAllLanguage();
  // BlinkDoubleCoin schedules itself again, so a chain left from an earlier opening would run
  // beside the new one and upset the rhythm.
  CancelInvoke("BlinkDoubleCoin");
  // Remembered for LateUpdate, which ignores a Back key pressed in this same frame.
  frameShown_ = world().time().frameCount();
  // Read here and cleared further down, so the run's own figures are shown once and a later
  // opening shows the totals.
  const bool afterRun = Modules::showScorePlay;
  const float shownScore = afterRun ? Modules::scorePlayer : Modules::totalScore;
  const int shownCoins = afterRun ? Modules::coinPlayer : Modules::totalCoin;
  if (afterRun) {
    if (doubleCoin) doubleCoin->SetInteractable(true);
    Invoke("BlinkDoubleCoin", 0.0f);
  } else {
    PaintDoubleCoin(colorBlinkCoinA, colorBlinkTextA);
    // Coins can be doubled only right after a run. DoubleCoins tests this same flag, so switching
    // it off blocks the reward as well as the button.
    if (doubleCoin) doubleCoin->SetInteractable(false);
  }
  if (textKey) textKey->SetText(std::to_string(Modules::totalKey));
  if (textCoin) textCoin->SetText(std::to_string(Modules::totalCoin));
  CountUp(textHighScore, shownScore);
  CountUp(textHighCoin, static_cast<float>(shownCoins));
  if (fbScore) fbScore->SetText(Whole(Modules::totalScore));
  if (textNoVideo) textNoVideo->gameObject().SetActive(false);

  ShowShowcase();
  Modules::showScorePlay = false;

  const std::pair<const ObjectRef*, const ObjectRef*> boards[] = {
      {&panelTopCountry, &panelLoadingC},
      {&panelTopWorld, &panelLoadingB},
      {&panelTopMultiplayer, &panelLoadingD}};
  // A board built earlier stays visible while newer rows are fetched; the loading text is only for
  // a board that has no list yet.
  for (auto [list, loading] : boards) {
    if (!*list)
      StartLoading(*loading);
    else
      Show(*loading, false);
  }

  // Reset before the post and the check begin. A true left from an earlier opening would let the
  // boards be fetched before the new score is in.
  statusPost = false;
  CancelInvoke("PostScoreWorld");
  if (PageShows()) StartRoutine(PostScore());
  Invoke("PostScoreWorld", 0.0f);
}

void PageAchievement::ShowShowcase() {
  // The earlier copy goes first, even when no hero can be shown afterwards, so two never stand on
  // the page together.
  RemoveHeroCopy(mainCharacter);
  const GameObject* chosen = ChosenHeroTemplate();
  if (!chosen) return;
  GameObject* copy = world().Instantiate(*chosen, pointShowHero, engine::Quaternion::Identity());
  mainCharacter = copy;
  copy->SetParent(Modules::containAchievement.get(), true);
  // Scale and rotation are set after the copy has its parent, so the values given here are the
  // ones that remain.
  copy->transform().SetLocalScale(scaleShowHero);
  copy->transform().SetRotation(engine::Quaternion::Euler({0, 180, 0}));
  // After a run as from the menu the hero stands idle: the characters have no stunned model.
  Roof().ShowHeroIdle(*copy);
}

void PageAchievement::ChangeAllLanguage() {
  using L = AllLanguages;
  L::SetText(textPlay.get(), L::menuPlay);
  L::SetText(textScore.get(), L::topScore);
  L::SetText(textDoubleCoin.get(), L::topDoubleCoin);
  L::SetText(textNoName.get(), L::topNoName);
  for (const TextRef* t : {&textTopFriendA, &textTopFriendB, &textTopFriendC})
    L::SetText(t->get(), L::topTopFriend);
  for (const TextRef* t : {&textTopCountryA, &textTopCountryB, &textTopCountryC})
    L::SetText(t->get(), L::topTopCountry);
  for (const TextRef* t : {&textTopWorldA, &textTopWorldB, &textTopWorldC})
    L::SetText(t->get(), L::topTopWorld);
  for (const TextRef* t : {&textTopMultiplayerA, &textTopMultiplayerB, &textTopMultiplayerC})
    L::SetText(t->get(), L::topTopMultiplayer);
  for (const TextRef* t : {&textLoadingA, &textLoadingB, &textLoadingC, &textLoadingD})
    L::SetText(t->get(), L::topLoading);
  L::SetText(textLoginFB.get(), L::topLoginFacebook);
  L::SetText(textNoVideo.get(), L::menuNoVideo);
  // This text is put together from two translated halves around a number, so it bypasses SetText
  // and has to be given its font by hand.
  if (textNoteBonus) {
    textNoteBonus->SetFont(L::FontA());
    textNoteBonus->SetText(L::Text(L::topNoteGetStart) + " 10000 " + L::Text(L::topNoteGetEnd));
  }
}

void PageAchievement::LateUpdate() {
  // The Back key that closed the page before this one, in the same frame, is not for this one.
  if (world().input().GetKeyDown(engine::Key::Back) && world().time().frameCount() != frameShown_)
    ButtonGoHomeClick();
}

void PageAchievement::OnDisable() {
  // Ends the blinking, the wait for the score post and the delayed hiding of the no-video text.
  // CallStart schedules the first two again when it next runs.
  CancelInvoke();
}

// ---- tabs ----

void PageAchievement::ShowTab(const ObjectRef& shown) {
  // The tab to show is recognised by address, not by the object it refers to. Callers must pass
  // the member itself; a local copy of it would match none of the four and hide them all.
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // One board at a time: the world board is fetched too, so its tab hides the others as they
  // hide it.
  for (const ObjectRef* tab :
       {&parentListFriend, &parentListCountry, &parentListWorld, &parentListMultiplayer})
    Show(*tab, tab == &shown);
}

void PageAchievement::ButtonTopFacebookClick() {
  ShowTab(parentListFriend);
}
void PageAchievement::ButtonTopCountryClick() {
  AndroidTool::single().Ad2Func();
  ShowTab(parentListCountry);
}
void PageAchievement::ButtonTopWorldClick() {
  AndroidTool::single().Ad2Func();
  ShowTab(parentListWorld);
}
void PageAchievement::ButtonTopMultiplayerClick() {
  AndroidTool::single().Ad2Func();
  ShowTab(parentListMultiplayer);
}

// ---- leaving ----

void PageAchievement::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  // Raised before either call on Roof below, so that it is already set when they run.
  Modules::autoTapPlay = true;
  Show(Modules::containMainGame, true);
  Show(Modules::containAchievement, false);
  if (Modules::statusGame == StatusGame::over)
    Roof().ResetMainPage();
  else
    Roof().CheckTapNow();
}

void PageAchievement::ButtonGoHomeClick() {
  AndroidTool::single().Ad2Func();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Show(Modules::containMainGame, true);
  Show(Modules::containAchievement, false);
  // Only a finished game has its main page reset; in any other state the page comes back as it was
  // left.
  if (Modules::statusGame == StatusGame::over) Roof().ResetMainPage();
}

void PageAchievement::ButtonShopClick() {
  AndroidTool::single().Ad2Func();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Show(Modules::containShopItem, true);
  Show(Modules::containAchievement, false);
  // The shop is started after it has been switched on, and only if it exists.
  if (Modules::containShopItem) Roof().StartPage(*Modules::containShopItem);
}

// ---- double coins ----

void PageAchievement::DoubleCoins() {
  // A button that cannot be pressed also means the coins were doubled already or there was no run,
  // so a repeated call stops here.
  if (doubleCoin && !doubleCoin->interactable()) return;
  Modules::itemBonusViewAds = "DoubleCoins";
  AndroidTool& bridge = AndroidTool::single();
  if (!bridge.CanShowVideo()) {
    // The player is told so and nothing is granted.
    if (textNoVideo) {
      textNoVideo->gameObject().SetActive(true);
      // Two seconds later the notice is hidden again; leaving the page cancels that call, and
      // CallStart hides the text on the next opening.
      Invoke("HideNoVideo", 2.0f);
    }
    CallReward(false);
    return;
  }
  // The coins double once the video has been watched to its end.
  bridge.CallAdEvent(AndroidToolEnum::video, {this, "DoubleCoinsWatched"});
}

// Reached by its name, given as a string in DoubleCoins, so renaming one means renaming the other.
void PageAchievement::DoubleCoinsWatched() {
  CallReward(true);
}

void PageAchievement::HideNoVideo() {
  if (textNoVideo) textNoVideo->gameObject().SetActive(false);
}

void PageAchievement::CallReward(bool obj) {
  // Nothing is granted without a completed video, nor when the page has been left by the time the
  // answer comes.
  if (!PageShows() || !obj) return;
  // Adds the run's coins one more time. With 120 from the run and a total of 1000, the total
  // becomes 1120 and the run's figure counts up to 240.
  Modules::totalCoin += Modules::coinPlayer;
  if (textCoin) textCoin->SetText(std::to_string(Modules::totalCoin));
  CountUp(textHighCoin, 2.0f * static_cast<float>(Modules::coinPlayer));
  PaintDoubleCoin(colorBlinkCoinA, colorBlinkTextA);
  if (doubleCoin) doubleCoin->SetInteractable(false);
  // Without this the pending call would repaint the button and carry on blinking after the reward.
  CancelInvoke("BlinkDoubleCoin");
}

void PageAchievement::PaintDoubleCoin(engine::Color image, engine::Color text) {
  if (!doubleCoin) return;
  if (auto* face = doubleCoin->gameObject().GetComponent<engine::ui::Image>())
    face->SetColor(image);
  // The label is found by the child name "Text"; a button without such a child still gets its face
  // colour.
  if (engine::ui::Text* label = ChildText(doubleCoin->gameObject(), "Text")) label->SetColor(text);
}

void PageAchievement::BlinkDoubleCoin() {
  if (!doubleCoin) return;
  auto* face = doubleCoin->gameObject().GetComponent<engine::ui::Image>();
  // The current colour serves as the blink's memory: A turns to B, and anything else returns to A.
  if (face && face->color() == colorBlinkCoinA)
    PaintDoubleCoin(colorBlinkCoinB, colorBlinkTextB);
  else
    PaintDoubleCoin(colorBlinkCoinA, colorBlinkTextA);
  // Schedules itself again every half second, so one full A-B-A cycle takes a second and lasts
  // until the call is cancelled.
  Invoke("BlinkDoubleCoin", 0.5f);
}

// ---- the server ----

engine::Routine PageAchievement::PostScore() {
  // statusPost goes along with the request, and PostScoreWorld waits for it to become true.
  return score_requests::PostScore(world(), statusPost);
}

void PageAchievement::PostScoreWorld() {
  // The boards wait for the post, so that they can already include the score just sent.
  if (!statusPost) {
    Invoke("PostScoreWorld", 1.0f);
    return;
  }
  // If the page was closed during the wait, the boards are not fetched and the check is not
  // scheduled again.
  if (!PageShows()) return;
  StartRoutine(GetScoreCountry());
  StartRoutine(GetScore());
  StartRoutine(GetDataMultiplayer());
}

engine::Routine PageAchievement::LoadImageCountry(std::string url, int index,
                                                  engine::Ref<engine::ui::Image> avatar) {
  // Uses the avatar list that BuildList created for this board, so BuildList has to replace that
  // list before it starts any loads.
  return score_requests::LoadAvatar(world(), std::move(url), index, listAvatarCountry, avatar);
}

engine::Routine PageAchievement::LoadImageWorld(std::string url, int index,
                                                engine::Ref<engine::ui::Image> avatar) {
  return score_requests::LoadAvatar(world(), std::move(url), index, listAvatarWorld, avatar);
}

engine::Routine PageAchievement::LoadImageMultiplayer(std::string url, int index,
                                                      engine::Ref<engine::ui::Image> avatar) {
  return score_requests::LoadAvatar(world(), std::move(url), index, listAvatarMultiPlayer, avatar);
}

engine::Routine PageAchievement::GetScoreCountry() {
  return score_requests::FetchBoard(world(), ScoreBoard::country, [this](const auto& rows) {
    BuildList(ScoreBoard::country, rows);
  });
}

engine::Routine PageAchievement::GetScore() {
  return score_requests::FetchBoard(
      world(), ScoreBoard::world, [this](const auto& rows) { BuildList(ScoreBoard::world, rows); });
}

engine::Routine PageAchievement::GetDataMultiplayer() {
  return score_requests::FetchBoard(world(), ScoreBoard::multiplayer, [this](const auto& rows) {
    BuildList(ScoreBoard::multiplayer, rows);
  });
}

void PageAchievement::BuildList(ScoreBoard board,
                                const std::optional<std::vector<BoardRow>>& rows) {
  struct Slots {
    std::shared_ptr<AvatarList>* avatars;
    ObjectRef* shown;
    const ObjectRef* temp;
    const ObjectRef* parent;
    engine::Vector3 point;
    const ObjectRef* loading;
  };
  // The fields are filled by position, and several share one type. Swapping template, parent or
  // loading panel would still compile, so keep the order of the struct.
  const Slots s = board == ScoreBoard::country
                      ? Slots{&listAvatarCountry, &panelTopCountry, &listTempCountry,
                              &parentListCountry, pointListCountry, &panelLoadingC}
                  : board == ScoreBoard::world
                      ? Slots{&listAvatarWorld, &panelTopWorld, &listTempWorld,
                              &parentListWorld, pointListWorld, &panelLoadingB}
                      : Slots{&listAvatarMultiPlayer, &panelTopMultiplayer, &listTempMultiplayer,
                              &parentListMultiplayer, pointListMultiplayer, &panelLoadingD};
  if (!rows) {
    // No board: the loading text stays (the multiplayer board keeps what it showed).
    if (board != ScoreBoard::multiplayer) StartLoading(*s.loading);
    return;
  }
  // Without a row template nothing can be built, and whatever the board showed before stays.
  if (!*s.temp) return;
  *s.avatars = std::make_shared<AvatarList>((*rows).size());
  // The old list is removed only here, past both early returns, so a failed fetch or a missing
  // template does not take away a board that is already visible.
  if (*s.shown) world().Destroy(s.shown->get());
  // Stays empty when the page is hidden, so that no avatar downloads start for a page nobody sees.
  AvatarLoader load;
  if (PageShows())
    load = [this, board](int index, const std::string& url, engine::ui::Image& image) {
      // The image is handed over as a Ref because the row may be destroyed by a newer list before
      // its picture arrives.
      StartRoutine(board == ScoreBoard::country ? LoadImageCountry(url, index, &image)
                   : board == ScoreBoard::world ? LoadImageWorld(url, index, &image)
                                                : LoadImageMultiplayer(url, index, &image));
    };
  // The multiplayer board ranks races, not runs: it has no ghosts.
  RowHook ghostButton = [board](int index, GameObject& line) {
    GameObject* race = line.Find("ButtonRace");
    if (!race) return;
    // Set both ways, so the button's visibility does not depend on how the template was saved.
    race->SetActive(board != ScoreBoard::multiplayer);
    if (auto* button = race->GetComponent<GhostRaceButton>()) {
      button->board = board;
      // Rows count from 0 and ranks from 1, so the first row asks for the ghost of rank 1.
      button->rank = index + 1;
    }
  };
  GameObject* list = BuildBoardList(world(), **s.temp, *rows, load, ghostButton);
  *s.shown = list;
  list->transform().SetPosition(s.point);
  list->SetParent(s.parent->get(), false);
  Show(*s.loading, false);
}
