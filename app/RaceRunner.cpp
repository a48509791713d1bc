/*
 * Runs one online race from a single loop. After the main scene loads and the page's online button
 * is clicked, each pass lets the bot or the planned crash act, steps the world once, then reads
 * the game's shared state. The flags inRoom, racing, decided and banked only go from false to
 * true, so their events are printed once and in order. The exit status is 0 only when the menu
 * returns after the result box was handled, otherwise 1.
 */
#include "RaceRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "AutoPlayer.h"
#include "FreshProfile.h"
#include "GameSetup.h"
#include "engine/Engine.h"
#include "engine/rooms/RoomClient.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "online/MessageResultOnline.h"
#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "online/ScoreRequests.h"
#include "online/SendViewEnemyNew.h"
#include "roof/PageMainGame.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Wall time rather than simulated time; the steady clock keeps the limits right when the system's
// clock is set.
double Since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// A small picture of one's own for --race-avatar: a target of rings, so that the rival's copy
// is plainly a picture and not the stand-in.
std::shared_ptr<const engine::Texture> MadeUpAvatar() {
  auto picture = std::make_shared<engine::Texture>(64, 64, engine::PixelFormat::RGB8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The middle of 64 pixels lies at 31.5. Rings are 6 pixels wide and odd ones are red: pixel
      // (31, 31) is 0.7 away, ring 0, white; pixel (38, 31) is 6.5 away, ring 1, red.
      const int ring = static_cast<int>(std::hypot(x - 31.5, y - 31.5)) / 6;
      picture->SetPixel(x, y,
                        ring % 2 ? engine::Color(0.9f, 0.2f, 0.2f, 1) : engine::Color::White());
    }
  return picture;
}

// The first field of that name wins. A missing one gives "?", so the printed line tells it from a
// field that is there but empty.
std::string Field(const std::vector<engine::web::FormField>& form, const std::string& name) {
  for (const auto& f : form)
    if (f.name == name) return f.value;
  return "?";
}

}  // namespace

int RunRace(const Options& options) {
  // Declared before the world, so it is destroyed after the world that works in its folder.
  const FreshProfile profile(options);
  engine::WorldOptions wo;
  wo.seed = options.seed;
  wo.dataFolder = profile.folder();
  engine::World world(wo);
  RegisterGameScenes(world);
  world.LoadScene(kFirstScene);
  // At most 4000 steps of 0.02 s, 80 s of game time, and it stops as soon as the main scene is
  // there.
  for (int i = 0; i < 4000 && world.sceneName() != content::kMainScene; ++i) world.Step(0.02);
  for (int i = 0; i < 3; ++i) world.Step(kFrameSeconds);
  PageMainGame* page = PageMainGame::Main();
  if (world.sceneName() != content::kMainScene || !page || !NetworkMagnager::Main()) {
    std::printf("race: the main scene did not load\n");
    return 1;
  }
  // Name and picture are set before the online button is clicked. An empty option leaves the name
  // as it was.
  if (!options.raceName.empty()) Modules::namePlayOnline = options.raceName;
  if (options.raceAvatar) Modules::fbMyAvatar = MadeUpAvatar();
  std::printf("race: looking for an opponent on %s as %s\n",
              GameSettings::Get("roomServer").c_str(), Modules::namePlayOnline.c_str());
  std::fflush(stdout);
  page->ButtonOnlineClick();

  AutoPlayer bot(world, false, 600, 0);
  bot.StayInMenu();
  auto& rooms = engine::rooms::RoomClient::Of(world);
  const Clock::time_point begin = Clock::now();
  Clock::time_point started{};
  bool inRoom = false, racing = false, crashed = false, decided = false, banked = false;
  int picturesShown = 0;
  double nextPictureLine = 0;
  long frame = 0;
  // The limit counts from before the search for an opponent, so waiting for a rival uses it up
  // too.
  while (Since(begin) < options.raceSeconds) {
    // Acting comes before the step, so the step already sees it. With a crash time set the bot
    // never steers: at 5 the hero runs on alone for 5 s of wall time and is then thrown into the
    // barrier once.
    if (racing && !decided && Modules::statusGame == StatusGame::play) {
      HeroController* hero = HeroController::Main();
      if (options.raceCrash > 0 && !crashed && Since(started) >= options.raceCrash && hero) {
        hero->ColliderWithBarrier(TypeFalling::front);
        crashed = true;
        std::printf("race: crashed on purpose\n");
      } else if (options.raceCrash == 0) {
        bot.Act();
      }
    }
    world.Step(kFrameSeconds);
    ++frame;

    if (!inRoom && rooms.inRoom()) {
      inRoom = true;
      std::printf("race: in room %s as %s\n", rooms.room().name.c_str(),
                  rooms.isMaster() ? "master" : "client");
    }
    if (!racing && Modules::startViewOnline) {
      racing = true;
      started = Clock::now();
      if (Modules::fbEnemyAvatar)
        std::printf("race: rival avatar %dx%d\n", Modules::fbEnemyAvatar->width(),
                    Modules::fbEnemyAvatar->height());
      else
        std::printf("race: rival avatar none\n");
      std::printf("race: started\n");
    }
    // The count outlives the reader: when the manager or its reader is gone, the last number seen
    // is still there for the result line.
    if (NetworkMagnager* manager = NetworkMagnager::Main(); manager && manager->syncRead)
      if (auto* reader = manager->syncRead->GetComponent<SendViewEnemyNew>())
        picturesShown = reader->picturesShown;
    // The first line comes in the very frame the race starts, since the next time is still 0;
    // after that at least a second passes between lines.
    if (racing && Since(begin) >= nextPictureLine) {
      nextPictureLine = Since(begin) + 1.0;
      std::printf("race: live pictures %d\n", picturesShown);
    }
    auto* effect = Modules::panelViewEnemy
                       ? Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>()
                       : nullptr;
    // statusRun is what marks the race as decided, and mesWin then holds the outcome. Setting
    // decided also stops the bot and the planned crash.
    if (racing && !decided && effect && effect->statusRun) {
      decided = true;
      std::printf("race: live pictures %d\n", picturesShown);
      std::printf("race: result %s\n", effect->mesWin ? "win" : "lose");
      std::printf("race: tallies win %d lose %d fail %d\n", Modules::winNow, Modules::loseNow,
                  Modules::failNow);
      const auto form = score_requests::ScorePostForm("race");
      std::printf("race: next score post win=%s lose=%s fail=%s\n", Field(form, "win").c_str(),
                  Field(form, "lose").c_str(), Field(form, "fail").c_str());
    }
    // The box may show some frames after the result, so it is looked for in every pass and its
    // button pressed once.
    if (decided && !banked && Modules::resultOnlineBox && Modules::resultOnlineBox->activeSelf()) {
      banked = true;
      if (auto* box = Modules::resultOnlineBox->GetComponent<MessageResultOnline>())
        box->ButtonOkayClick();
    }
    // Asking for banked first keeps a menu status from before the race from being taken for its
    // end.
    if (banked && Modules::statusGame == StatusGame::menu) {
      std::printf("race: back in the menu\n");
      return 0;
    }
    // Into a pipe stdout is held back in blocks; flushing each pass lets a waiting test read the
    // events as they happen.
    std::fflush(stdout);
    // Real time: the rival and the room server keep the wall's clock.
    const auto due = begin + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(frame * kFrameSeconds));
    // Due times count from the beginning, not from the last frame, so small delays do not add up:
    // frame 600 is due at 10 s. After a slow frame the due time has passed, the sleep returns at
    // once and the loop catches up.
    std::this_thread::sleep_until(due);
  }
  std::printf("race: gave up after %.0f s\n", options.raceSeconds);
  return 1;
}

}  // namespace app
