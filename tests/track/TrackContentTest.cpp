// The track's content: enough blocks and scenes, every kind of barrier the game handles, coin
// lines in every lane, alternatives, substitutes and menu blocks; the ramp is climbable ground;
// and every block of every scene, substitutes included, leaves a lane a player can take at the
// top speed, whatever lane he enters it in.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "GameFixture.h"
#include "content/TrackContent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "floor/Modules.h"
#include "hero/ItemInformation.h"
#include "track/BarrierController.h"
#include "track/BonusRoadDown.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace {

using content::BlockSpec;
using content::TrackObjectSpec;
using content::TrackSpec;
using engine::GameObject;
using testing_support::GameFixture;

class TrackContent : public GameFixture {
 protected:
  TrackContent() : spec(content::LoadTrackSpec()) {}
  TrackSpec spec;
};

TEST_F(TrackContent, HasTheBlocksAndScenesTheGameNeeds) {
  EXPECT_GE(spec.blocks.size(), 30u);
  int normal = 0, bonus = 0;
  for (const content::SceneSpec& s : spec.scenes) {
    (s.bonus ? bonus : normal) += 1;
    // A rebuild lays one block more than the chain holds before a position comes round again.
    EXPECT_GE(s.blocks.size(), 12u) << s.name;
    for (const std::string& code : s.blocks) EXPECT_TRUE(spec.Find(code)) << s.name << " " << code;
  }
  EXPECT_GE(normal, 3);
  EXPECT_GE(bonus, 1);
  std::set<std::string> codes;
  for (const BlockSpec& b : spec.blocks) EXPECT_TRUE(codes.insert(b.code).second) << b.code;
}

TEST_F(TrackContent, SubstitutesStandInTheScenesOfTheirBlocks) {
  int substitutable = 0, menu = 0, noMenu = 0;
  for (const BlockSpec& b : spec.blocks) {
    (b.menu ? menu : noMenu) += 1;
    if (b.ran.empty()) continue;
    EXPECT_GT(b.percentRan, 0) << b.code;
    ++substitutable;
    for (const content::SceneSpec& s : spec.scenes) {
      if (std::find(s.blocks.begin(), s.blocks.end(), b.code) == s.blocks.end()) continue;
      for (const std::string& sub : b.ran)
        EXPECT_NE(std::find(s.blocks.begin(), s.blocks.end(), sub), s.blocks.end())
            << b.code << " -> " << sub << " in " << s.name;
    }
  }
  EXPECT_GE(substitutable, 4);
  EXPECT_GE(menu, 10);
  EXPECT_GE(noMenu, 3);
  // The tutorial loops over the first blocks of a scene and shows no barriers: none of them may
  // have a sinking platform's hole.
  for (const content::SceneSpec& s : spec.scenes)
    for (size_t i = 0; i < 4 && i < s.blocks.size(); ++i)
      for (const TrackObjectSpec& o : spec.Find(s.blocks[i])->objects)
        EXPECT_NE(o.kind, "platform") << s.name << " " << i;
  // The first block of the first scene is where a new player's menu stands.
  EXPECT_TRUE(spec.Find(spec.scenes[0].blocks[0])->menu);
}

TEST_F(TrackContent, TheTemplatesHoldEveryKindOfBarrierAndCoinsInAllLanes) {
  std::map<std::string, int> found;
  std::set<float> coinLanes;
  for (const BlockSpec& b : spec.blocks) {
    GameObject* t = content::MakeBlockTemplate(world(), b);
    auto* info = t->GetComponent<TerrainInformation>();
    ASSERT_TRUE(info->coinDisplays && info->coinInsteads) << b.code;
    for (auto* barrier : t->GetComponentsInChildren<BarrierController>(true)) {
      if (barrier->speedMove < 0 && barrier->listLights && barrier->audioHorn) ++found["moving"];
      if (barrier->objectOther) ++found["alternative"];
    }
    for (auto* data : t->GetComponentsInChildren<BarrierInformation>(true)) {
      if (data->supportSkis && (data->isWallLeft || data->isWallRight)) ++found["wall"];
      if (data->typeBarrier == TypeBarrier::slowSpeed) ++found["slow"];
      if (data->typeBarrier == TypeBarrier::neverFall) ++found["ramp"];
      EXPECT_TRUE(data->parentBarrier) << b.code;
    }
    for (auto* item : t->GetComponentsInChildren<ItemInformation>(true)) {
      if (item->typeItem == TypeItems::startTunner) ++found["tunnelEntry"];
      if (item->typeItem == TypeItems::endTunner) ++found["tunnelExit"];
      if (item->objectOther) ++found["alternative"];
    }
    for (auto* down : t->GetComponentsInChildren<BonusRoadDown>(true))
      if (down->parentTran) ++found["platform"];
    for (size_t i = 0; i < info->coinDisplays->childCount(); ++i)
      coinLanes.insert(info->coinDisplays->GetChild(i)->transform().localPosition().x);
    for (const TrackObjectSpec& o : b.objects) ++found[o.kind];
  }
  for (const char* kind :
       {"low", "high", "train", "movingTrain", "moving", "wall", "tunnel", "tunnelEntry",
        "tunnelExit", "slow", "platform", "ramp", "alternative", "coins", "item"})
    EXPECT_GT(found[kind], 0) << kind;
  EXPECT_EQ(coinLanes, (std::set<float>{-5, 0, 5}));
}

TEST_F(TrackContent, ATrainRampIsGroundRisingToTheRoof) {
  BlockSpec b;
  b.code = "RampTest";
  b.length = 40;
  TrackObjectSpec train;
  train.kind = "train";
  train.ramp = true;
  train.length = 20;
  b.objects.push_back(train);
  GameObject* t = content::MakeBlockTemplate(world(), b);
  GameObject* block = world().Instantiate(*t);
  block->GetComponent<TerrainInformation>()->GetStart();
  Modules::gameGuide = "NO";
  Modules::statusGame = StatusGame::play;
  block->GetComponent<TerrainInformation>()->Restart(false);
  StepFrames(1, 0.02);
  auto& physics = engine::PhysicsWorld::Of(world());
  // The ramp runs from z -18 (ground) to z -10 (the roof, 3.7 up).
  struct Probe {
    float z, y;
  } probes[] = {{-17, 0.55f}, {-14, 1.9f}, {-11, 3.25f}, {0, 3.7f}};
  for (const Probe& p : probes) {
    auto hit = physics.Raycast({0, 20, p.z}, engine::Vector3::Down());
    ASSERT_TRUE(hit) << p.z;
    EXPECT_NEAR(hit->point.y, p.y, 0.35f) << p.z;
  }
}

TEST_F(TrackContent, TheControllerTakesItsTuningAndScenesFromTheData) {
  auto* track = world().CreateObject("MainCamera")->AddComponent<TerrainController>();
  content::ConfigureTrackController(*track);
  EXPECT_EQ(track->numEditSpeed, spec.controller.numEditSpeed);
  EXPECT_EQ(track->listIndexScenesNormal.size() + track->listIndexScenesBonus.size(),
            spec.scenes.size());
  for (int s : track->listIndexScenesBonus) EXPECT_TRUE(spec.scenes[static_cast<size_t>(s)].bonus);
  // A scene change to a random other normal scene needs at least two of them.
  EXPECT_GE(track->listIndexScenesNormal.size(), 2u);
}

// ---- fairness ----
//
// A block becomes a grid of one-unit cells per lane. What a cell asks of a player:
enum Cell { kFree = 0, kRamp = 1, kRoof = 2, kHazard = 3, kBlocked = 4 };

struct Rules {
  float speed;  // top speed, units per second
  int change;   // cells a lane change takes at that speed
  int gap;      // cells between two jumps or rolls in a row
  int endGap;   // no jump or roll this close to a block's end, so blocks chain
};

class Grid {
 public:
  Grid(const BlockSpec& b, const Rules& r) : length_(static_cast<int>(std::ceil(b.length))) {
    for (auto& lane : cells_) lane.assign(static_cast<size_t>(length_), kFree);
    for (const TrackObjectSpec& o : b.objects) Add(o, r, b);
  }
  int length() const { return length_; }
  Cell at(int lane, int i) const {
    return i >= length_ ? kFree : cells_[static_cast<size_t>(lane + 1)][static_cast<size_t>(i)];
  }
  std::string problem;

 private:
  // Cells overlapping [a, b] in block coordinates; an alternative only ever adds demands.
  void Mark(int lane, float a, float b, Cell c, float half) {
    const int from = std::max(0, static_cast<int>(std::floor(a + half)));
    const int to = std::min(length_ - 1, static_cast<int>(std::ceil(b + half)) - 1);
    for (int i = from; i <= to; ++i) {
      Cell& cell = cells_[static_cast<size_t>(lane + 1)][static_cast<size_t>(i)];
      cell = std::max(cell, c);
    }
  }
  void Add(const TrackObjectSpec& o, const Rules& r, const BlockSpec& b) {
    const float half = 0.5f * b.length;
    const float len = o.Length();
    const float nearEnd = o.z - 0.5f * len, farEnd = o.z + 0.5f * len;
    if (o.kind == "low" || o.kind == "high" || o.kind == "slow") {
      Mark(o.lane, nearEnd, farEnd, kHazard, half);
      if (farEnd > half - static_cast<float>(r.endGap))
        problem += " " + o.kind + " too near the block's end;";
    } else if (o.kind == "train") {
      if (o.ramp) Mark(o.lane, nearEnd - 8, nearEnd, kRamp, half);
      Mark(o.lane, nearEnd, farEnd, o.ramp ? kRoof : kBlocked, half);
    } else if (o.kind == "movingTrain") {
      // It starts to move when its near end is rangeRunObj ahead; meeting the hero at the top
      // speed, it has come this much closer in track coordinates.
      const float own = std::fabs(o.speedMove) * Modules::maxSpeedGame / 0.02f;
      const float shift = Modules::rangeRunObj * own / (r.speed + own);
      if (nearEnd - shift < -half + static_cast<float>(r.change) + 1)
        problem += " a moving train reaches into the block before;";
      Mark(o.lane, nearEnd - shift, farEnd, kBlocked, half);
    }
    for (const TrackObjectSpec& other : o.other) Add(other, r, b);
  }
  int length_;
  std::vector<Cell> cells_[3];
};

// Whether a player entering the block in `entry` lane can reach its end: along a lane, over
// hazards no closer together than the gap, up ramps onto roofs, and across lanes where both
// lanes are clear for a whole lane change.
bool Passable(const Grid& g, int entry, const Rules& r) {
  struct State {
    int lane, cool;
    bool up;  // on a ramp or a roof
    bool operator<(const State& o) const {
      return std::tie(lane, cool, up) < std::tie(o.lane, o.cool, o.up);
    }
  };
  std::vector<std::set<State>> at(static_cast<size_t>(g.length() + r.change + 2));
  at[0].insert({entry, r.endGap, false});
  for (int i = 0; i < g.length(); ++i) {
    for (const State& s : at[static_cast<size_t>(i)]) {
      // Straight on.
      const Cell next = g.at(s.lane, i + 1);
      const Cell here = g.at(s.lane, i);
      bool ok = next != kBlocked;
      if (next == kRoof && !s.up) ok = false;
      if (next == kHazard && here != kHazard && s.cool < r.gap) ok = false;
      if (ok) {
        const int cool = next == kHazard ? 0 : std::min(s.cool + 1, r.gap);
        at[static_cast<size_t>(i + 1)].insert(
            {s.lane, cool, next == kRamp || (next == kRoof && s.up)});
      }
      // A lane change: both lanes clear for its whole length.
      for (int to : {s.lane - 1, s.lane + 1}) {
        if (to < -1 || to > 1) continue;
        bool clear = true;
        for (int j = 1; j <= r.change && clear; ++j) {
          const Cell a = g.at(s.lane, i + j), b = g.at(to, i + j);
          clear = a != kHazard && a != kBlocked && b != kHazard && b != kBlocked && b != kRamp &&
                  (b != kRoof || s.up) && (a != kRoof || s.up);
        }
        if (!clear) continue;
        const int end = std::min(i + r.change, g.length());
        at[static_cast<size_t>(end)].insert(
            {to, std::min(s.cool + r.change, r.gap), g.at(to, end) == kRoof});
      }
    }
  }
  return !at[static_cast<size_t>(g.length())].empty();
}

TEST_F(TrackContent, EveryBlockOfEverySceneLeavesALaneAtTheTopSpeed) {
  Rules r;
  r.speed = spec.controller.numEditSpeed * Modules::maxSpeedGame;
  r.change = static_cast<int>(std::ceil(r.speed * 0.22f));
  r.gap = static_cast<int>(std::ceil(r.speed * 0.4f));
  r.endGap = 8;
  int checked = 0;
  for (const content::SceneSpec& scene : spec.scenes) {
    for (size_t pos = 0; pos < scene.blocks.size(); ++pos) {
      // The block of the sequence, and every substitute the scene can lay in its place.
      std::vector<std::string> laid{scene.blocks[pos]};
      for (const std::string& sub : spec.Find(scene.blocks[pos])->ran)
        if (std::find(scene.blocks.begin(), scene.blocks.end(), sub) != scene.blocks.end())
          laid.push_back(sub);
      for (const std::string& code : laid) {
        const Grid g(*spec.Find(code), r);
        EXPECT_EQ(g.problem, "") << scene.name << " " << pos << " " << code;
        for (int entry = -1; entry <= 1; ++entry) {
          EXPECT_TRUE(Passable(g, entry, r)) << scene.name << " position " << pos << " block "
                                             << code << " entered in lane " << entry;
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 150);
}

TEST_F(TrackContent, EveryBlockHasASideWallAlongBothEdges) {
  for (const BlockSpec& b : spec.blocks) {
    SCOPED_TRACE(b.code);
    GameObject* t = content::MakeBlockTemplate(world(), b);
    bool left = false, right = false;
    for (size_t i = 0; i < t->childCount(); ++i) {
      GameObject* o = t->GetChild(i);
      auto* wall = o->GetComponent<BarrierInformation>();
      auto* box = o->GetComponent<engine::BoxCollider>();
      if (!wall || !box || !(wall->isWallLeft || wall->isWallRight)) continue;
      // Beyond the outer lane, reaching from one end of the block to the other, taller than
      // the hero.
      const float x = o->transform().localPosition().x;
      const float z = o->transform().localPosition().z;
      if (box->size().z < b.length - 0.01f || std::fabs(z) > 0.01f || box->size().y < 3) continue;
      if (wall->isWallLeft && x < -5.5f && x > -10) left = true;
      if (wall->isWallRight && x > 5.5f && x < 10) right = true;
      EXPECT_TRUE(wall->neverDestroy);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
  }
}

TEST_F(TrackContent, TheFairnessCheckRejectsAWallOfBarriers) {
  Rules r{36, 8, 15, 8};
  BlockSpec b;
  b.length = 30;
  auto add = [&](const char* kind, int lane, float z, bool ramp = false) {
    TrackObjectSpec o;
    o.kind = kind;
    o.lane = lane;
    o.z = z;
    o.ramp = ramp;
    b.objects.push_back(o);
  };
  for (int lane = -1; lane <= 1; ++lane) add("train", lane, 2);
  EXPECT_FALSE(Passable(Grid(b, r), 0, r));
  b.objects.clear();
  // Two hazards 5 apart in the only open lane.
  add("train", -1, 0);
  add("train", 1, 0);
  add("low", 0, -3);
  add("high", 0, 3);
  EXPECT_FALSE(Passable(Grid(b, r), 0, r));
  b.objects.pop_back();
  EXPECT_TRUE(Passable(Grid(b, r), 0, r));
  // Entering in a lane that a train blocks too soon to leave it.
  b.objects.clear();
  add("train", -1, -6);
  EXPECT_FALSE(Passable(Grid(b, r), -1, r));
  EXPECT_TRUE(Passable(Grid(b, r), 0, r));
  // A ramp makes the same train a way on.
  b.objects.clear();
  add("train", -1, 2, true);
  add("train", 0, 2);
  add("train", 1, 2);
  EXPECT_TRUE(Passable(Grid(b, r), -1, r));
}

}  // namespace
