#include "PowerUpSoak.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "GameSetup.h"
#include "engine/Engine.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"

namespace app {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kPickupEverySeconds = 6.0;
// The bot gives up dodging after this long, so runs end and the menu comes back often.
constexpr double kGiveUpSeconds = 150;

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool InMenu() {
  return Modules::statusGame == StatusGame::menu;
}

// The result pages keep what they last showed until they show the next: the high-score page the
// copy of the hero that ran in on a new best, the box page the last reward with its aura, the
// leaderboard page its standing hero and its boards. Made in play and kept by design, one each,
// so the counts leave those pages out.
bool IsShowcase(const engine::GameObject& o) {
  return (Modules::containHighScore && &o == Modules::containHighScore.get()) ||
         (Modules::containOpenBox && &o == Modules::containOpenBox.get()) ||
         (Modules::containAchievement && &o == Modules::containAchievement.get());
}

size_t TreeObjects(const engine::GameObject& o) {
  size_t n = 1 + o.components().size();
  for (size_t i = 0; i < o.childCount(); ++i) n += TreeObjects(*o.GetChild(i));
  return n;
}

// Live engine objects (objects and components) but the result pages'.
size_t LiveOutsideShowcase() {
  size_t shown = 0;
  for (const ObjectRef* page :
       {&Modules::containHighScore, &Modules::containOpenBox, &Modules::containAchievement})
    if (*page) shown += TreeObjects(**page);
  return engine::Object::LiveCount() - shown;
}

// By name and the name of its parent: pooled objects move between blocks and pools, which a
// full path would count as changes. Each object counts with its components, as the live count
// does, so that a component added to an object for good shows at its object.
void CountPaths(const engine::GameObject& o, const std::string& parent,
                std::map<std::string, int>& counts) {
  if (IsShowcase(o)) return;
  counts[parent + "/" + o.name()] += 1 + static_cast<int>(o.components().size());
  for (size_t i = 0; i < o.childCount(); ++i) CountPaths(*o.GetChild(i), o.name(), counts);
}

std::map<std::string, int> Paths(const engine::World& world) {
  std::map<std::string, int> counts;
  for (const auto& root : world.roots()) CountPaths(*root, "", counts);
  return counts;
}

}  // namespace

SoakFigures RunPowerUpSoak(double minutes, uint64_t seed, const std::filesystem::path& folder) {
  SoakFigures out;
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  engine::WorldOptions wo;
  wo.seed = seed;
  wo.dataFolder = folder;
  engine::World world(wo);
  RegisterGameScenes(world);
  world.LoadScene(kFirstScene);
  AutoPlayer bot(world, false, kGiveUpSeconds);

  const TypeItems kinds[] = {TypeItems::magnet,     TypeItems::jetpack,      TypeItems::sneaker,
                             TypeItems::xpoint,     TypeItems::trampoline,   TypeItems::hoverbike,
                             TypeItems::key,        TypeItems::balloon,      TypeItems::hoverboard,
                             TypeItems::mysteryBox, TypeItems::scoreBooster, TypeItems::headStart};
  size_t nextKind = 0;
  double nextPickup = kPickupEverySeconds;
  std::map<std::string, int> pathsAfterLoad;
  int menuFrames = 0;
  bool wasBonus = false;
  auto step = [&](bool playing) {
    if (playing) bot.Act();
    world.Step(kFrameSeconds);
    if (playing) bot.Observe();
    ++out.frames;
    out.bonusRoads += Modules::useBonus && !wasBonus ? 1 : 0;
    wasBonus = Modules::useBonus;
    const bool menu = world.sceneName() == content::kMainScene && InMenu();
    menuFrames = menu ? menuFrames + 1 : 0;
    if (menuFrames == 10) {
      if (!out.loaded) {
        out.loaded = true;
        out.liveAfterLoad = LiveOutsideShowcase();
        out.residentAfterLoad = ResidentKiB();
        pathsAfterLoad = Paths(world);
      } else {
        if (out.rewards == 0) out.residentAfterFirstRun = ResidentKiB();
        // A mission done in the run pays out in the menu.
        Modules::BonusMissionsChallenge(out.rewards % 2 == 0 ? 3 : 4, "", 1, {});
        ++out.rewards;
      }
    }
  };

  const long frames = static_cast<long>(minutes * 60.0 / kFrameSeconds);
  while (out.frames < frames) {
    step(true);
    if (Modules::statusGame != StatusGame::play || !Modules::mainCharacter) continue;
    out.playSeconds += kFrameSeconds;
    if (out.playSeconds < nextPickup) continue;
    nextPickup += kPickupEverySeconds;
    auto* hero = Modules::mainCharacter->GetComponent<HeroController>();
    if (!hero) continue;
    const TypeItems kind = kinds[nextKind++ % std::size(kinds)];
    hero->RunFunctionItem(kind, hero->transform().position().x, false);
    ++out.pickups;
    if (kind == TypeItems::hoverboard) {
      hero->UseSkis();  // the board just taken goes under the hero's feet
      out.boards += Modules::useSkis ? 1 : 0;
    }
  }
  // Finish the run under way and come back to the menu, where the count was taken.
  const size_t runsDone = bot.runs().size();
  for (long extra = 0; extra < static_cast<long>(600 / kFrameSeconds) &&
                       (bot.runs().size() == runsDone || !InMenu());
       ++extra)
    step(true);
  // The bot lets go of its last tap but starts no further run: rewards in the menu, delayed
  // destroys. The menu's counters show a reward's gain at their next look (every 2 s) with a
  // "+N" that goes 0.3 s later, so the count waits out both.
  bot.StayInMenu();
  for (int i = 0; i < 300; ++i) step(true);
  out.inMenu = InMenu();
  out.liveEnd = LiveOutsideShowcase();
  out.residentEnd = ResidentKiB();
  const std::map<std::string, int> pathsEnd = Paths(world);
  for (const auto& [path, n] : pathsEnd) {
    const auto before = pathsAfterLoad.find(path);
    const int was = before == pathsAfterLoad.end() ? 0 : before->second;
    if (n != was) out.changedPaths[path] = n - was;
  }
  for (const auto& [path, n] : pathsAfterLoad)
    if (pathsEnd.count(path) == 0) out.changedPaths[path] = -n;
  out.runs = bot.runs();
  return out;
}

}  // namespace app
