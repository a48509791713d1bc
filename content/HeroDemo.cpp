/*
 * Plays a timed script of moves in place of a player's swipes. AddHeroDemoIfAsked has Configure
 * parse the environment variable and puts a component in the scene only when that succeeds. Its
 * Update then works in two stages: it waits out the menu and starts the run, after which
 * `prepared` keeps that stage from coming back, and then it counts play time and plays each move
 * that has fallen due. That count stands still while the game is neither in play nor ended by
 * "over".
 */
#include "HeroDemo.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

#include "ItemContent.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "roof/PageMainGame.h"

namespace content {

namespace {

// PickupKind gives coin for a name it does not know, so the real coin is told apart by its full
// text.
bool KnownMove(const std::string& move) {
  for (const char* m : {"left", "right", "up", "down", "skis", "over", "tap"})
    if (move == m) return true;
  // "item:coin" is the coin; any other name has to be a pickup's.
  return move.rfind("item:", 0) == 0 &&
         (move == "item:coin" || PickupKind(move.substr(5)) != TypeItems::coin);
}

}  // namespace

bool HeroDemo::Configure(const std::string& value, std::string& error) {
  script.clear();
  loopSeconds = 0;
  if (value.empty()) {
    error = "no moves in it";
    return false;
  }
  if (value == "1") {
    script = {{1.0f, "right"}, {2.0f, "up"}, {3.2f, "left"}, {4.0f, "left"},
              {5.0f, "down"},  {6.0f, "up"}, {6.3f, "right"}};
    loopSeconds = 7.0f;
    return true;
  }
  std::stringstream in(value);
  std::string item;
  while (std::getline(in, item, ',')) {
    const size_t colon = item.find(':');
    float seconds = 0;
    const char* end = item.data() + (colon == std::string::npos ? item.size() : colon);
    auto [stop, ec] = std::from_chars(item.data(), end, seconds);
    const std::string move = colon == std::string::npos ? "" : item.substr(colon + 1);
    // The number has to fill everything before the colon: in "1.5x:up" the parse stops at the x,
    // short of `end`, and the item is refused. `!(seconds >= 0)` turns away NaN along with
    // negative times.
    if (colon == std::string::npos || ec != std::errc() || stop != end || !(seconds >= 0) ||
        !KnownMove(move)) {
      error = "'" + item +
              "' is not seconds:move (seconds from 0; moves: left right up down skis over tap item:KIND)";
      script.clear();
      return false;
    }
    script.emplace_back(seconds, move);
  }
  if (script.empty()) {
    error = "no moves in it";
    return false;
  }
  return true;
}

void HeroDemo::Update() {
  if (!prepared) {
    // After every Start of the scene the profile is loaded and the menu is built: the tap.
    menuTime += world().time().deltaTime();
    if (menuTime < menuSeconds || Modules::statusGame != StatusGame::menu) return;
    Modules::gameGuide = "NO";
    if (PageMainGame* page = PageMainGame::Main()) page->ClickPlayGame(false);
    prepared = true;
  }
  engine::Input& input = world().input();
  const engine::Vector2 centre{input.screenWidth() * 0.5f, input.screenHeight() * 0.5f};
  // Comes before the status check below, so a press is let go even when the tap has changed the
  // game's state.
  if (pointerDown) {
    input.QueuePointer(centre, false);
    pointerDown = false;
  }
  if (Modules::statusGame != StatusGame::play && !runEnded) return;
  HeroController* hero = HeroController::Main();
  if (script.empty() || (!hero && !runEnded)) return;
  playTime += world().time().deltaTime();
  // A long frame plays every move that has fallen due, in list order; an entry with an earlier
  // time than the one before it waits its turn.
  while (next < script.size() && script[next].first <= playTime) {
    const std::string& move = script[next++].second;
    if (move == "over") {
      runEnded = true;
      Modules::statusGame = StatusGame::over;
      Modules::HandleGameOver();
    }
    if (move == "tap") {
      input.QueuePointer(centre, true);
      pointerDown = true;
    }
    if (!hero) continue;
    if (move == "left") hero->MoveLeft(true);
    if (move == "right") hero->MoveRight(true);
    if (move == "up") hero->MoveUp(true);
    if (move == "down") hero->MoveDown(true);
    if (move == "skis") hero->UseSkis();
    if (move.rfind("item:", 0) == 0)
      hero->RunFunctionItem(PickupKind(move.substr(5)), hero->transform().position().x, false);
  }
  // Subtracting the period keeps the overshoot: with a period of 7, a round that ends at 7.02
  // starts the next at 0.02, so the loop does not drift.
  if (next >= script.size() && loopSeconds > 0) {
    playTime -= loopSeconds;
    next = 0;
  }
}

void AddHeroDemoIfAsked(engine::GameObject& host) {
  const char* value = std::getenv("LANERUSH_HERO_DEMO");
  if (!value || !*value) return;
  // Parsed apart from the scene, so a bad value leaves no object behind.
  HeroDemo parsed;
  std::string error;
  if (!parsed.Configure(value, error)) {
    engine::Log::Error("LANERUSH_HERO_DEMO: " + error + "; the game goes on without the demo");
    return;
  }
  // On an object of its own: the script goes on over the result pages, with the main page hidden.
  auto* demo = host.world().CreateObject("HeroDemo")->AddComponent<HeroDemo>();
  demo->script = std::move(parsed.script);
  demo->loopSeconds = parsed.loopSeconds;
}

}  // namespace content
