// Streaming the track: laying, wrapping and substituting blocks, the replay queue, the score,
// the two speed chains, the bonus road, scene changes, the menu checkpoint and the push-back.
#include <cmath>

#include "TrackTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using track_test::BlockDef;
using track_test::Codes;
using track_test::Plain;
using track_test::TrackFixture;

class Streaming : public TrackFixture {};

TEST_F(Streaming, BlocksAreLaidEndToEndAndTheSequenceWraps) {
  std::vector<BlockDef> blocks = Plain(6);
  blocks[1].length = 20;
  Build(blocks, {Codes(blocks)});
  ResetAt(0, 0, 2.0f);
  ASSERT_EQ(LivePositions(), (std::vector<int>{0, 1, 2, 3}));
  // Centre to centre: half of each neighbour's length.
  const float z[] = {2, 17, 32, 42};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(track->listShowTerrain[i]->transform().position().z, z[i]) << i;
  std::vector<int> laid;
  for (int i = 0; i < 6; ++i) {
    RetireAndLay();
    laid.push_back(PositionOf(track->listShowTerrain.back().get()));
  }
  EXPECT_EQ(laid, (std::vector<int>{4, 5, 0, 1, 2, 3}));
}

TEST_F(Streaming, TheTutorialLoopsOverTheFirstBlocks) {
  std::vector<BlockDef> blocks = Plain(9);
  Build(blocks, {Codes(blocks)});
  Modules::gameGuide = "YES";
  ResetAt(0, 0);
  std::vector<int> laid = LivePositions();
  for (int i = 0; i < 6; ++i) {
    RetireAndLay();
    laid.push_back(PositionOf(track->listShowTerrain.back().get()));
  }
  EXPECT_EQ(laid, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1}));
}

// The block at position 1 ("A1") may be replaced by "B0"; where the pool holds B0 and whether
// that instance is free decides.
struct SubstituteCase {
  int percent;
  int positionOfB;  // in the sequence
  bool bIsLive;
  bool substituted;
};

class Substitutes : public TrackFixture, public ::testing::WithParamInterface<SubstituteCase> {};

TEST_P(Substitutes, OnlyAFreeInstanceOutsideTheComingBlocksIsTaken) {
  const SubstituteCase c = GetParam();
  std::vector<BlockDef> blocks = Plain(8);
  blocks[1].ran = {"B0"};
  blocks[1].percent = c.percent;
  blocks.emplace_back("B0");
  std::vector<std::string> sequence = Codes(Plain(8));
  sequence[static_cast<size_t>(c.positionOfB)] = "B0";
  Build(blocks, {sequence});
  if (c.bIsLive) Pooled(0, c.positionOfB)->SetActive(true);
  for (int round = 0; round < 20; ++round) {  // 20 draws: a percent of 0 or 100 never varies
    ClearLive();
    track->runCodeTerrain = 1;
    track->AddNewTerrain(false);
    ASSERT_EQ(track->listShowTerrain.size(), 1u);
    EXPECT_EQ(CodeOf(track->listShowTerrain[0].get()), c.substituted ? "B0" : "A1") << round;
    EXPECT_EQ(track->runCodeTerrain, 2);  // the sequence goes on either way
    if (c.bIsLive) Pooled(0, c.positionOfB)->SetActive(true);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Track, Substitutes,
    ::testing::Values(SubstituteCase{100, 6, false, true}, SubstituteCase{100, 0, false, true},
                      SubstituteCase{0, 6, false, false}, SubstituteCase{100, 6, true, false},
                      // Positions 1 to 4 are the blocks laid next.
                      SubstituteCase{100, 3, false, false}, SubstituteCase{100, 4, false, false},
                      SubstituteCase{100, 5, false, true}));

TEST_F(Streaming, AReplayQueueFixesTheNextSubstitutionsThenDrawsAgain) {
  std::vector<BlockDef> blocks = Plain(8);
  blocks[1].ran = {"C0", "B0"};
  blocks[2].ran = {"A7"};  // a percent of 0: only the replay lays it
  blocks[3].ran = {"B0"};
  blocks.emplace_back("B0");
  blocks.emplace_back("C0");
  Build(blocks, {{"A0", "A1", "A2", "A3", "A4", "A5", "B0", "A7", "C0"}});
  track->runCodeTerrain = 1;
  track->listCodeTerrain = "B0;A7;Q9";
  for (int i = 0; i < 4; ++i) track->AddNewTerrain(true);
  std::vector<std::string> codes;
  for (const auto& b : track->listShowTerrain) codes.push_back(CodeOf(b.get()));
  EXPECT_EQ(codes, (std::vector<std::string>{"B0", "A7", "A3", "A4"}));
  EXPECT_EQ(track->listCodeTerrain, "");
}

TEST_F(Streaming, TheLiveCodesAreJoinedWithoutATrailingSeparator) {
  std::vector<BlockDef> blocks = Plain(8);
  Build(blocks, {{"A1", "A2", "A7", "A0", "A3"}});
  track->originMaxShowFront = 3;
  ResetAt(0, 0);
  track->listCodeTerrain.clear();
  track->GetListCodeTerrainNow();
  EXPECT_EQ(track->listCodeTerrain, "A1;A2;A7");
}

TEST(TrackScore, TheLabelShowsTheNearestIntegerWithSevenDigitsAtLeast) {
  struct Case {
    float score;
    const char* text;
  } cases[] = {{123, "0000123"},   {1234567, "1234567"}, {12345678, "12345678"},
               {2.5f, "0000002"},  {3.5f, "0000004"},    {0, "0000000"},
               {99.4f, "0000099"}, {-5, "-000005"},      {-1234567, "-1234567"}};
  for (const Case& c : cases) EXPECT_EQ(TerrainController::FormatScore(c.score), c.text) << c.score;
}

TEST_F(Streaming, RunningMovesTheTrackRetiresBehindTheHeroAndCountsTheScore) {
  std::vector<BlockDef> blocks = Plain(6);
  Build(blocks, {Codes(blocks)});
  auto* label = world().CreateObject("Score")->AddComponent<engine::ui::Text>();
  Modules::textScorePlay = label;
  ResetAt(0, 0);
  Modules::speedGame = 1.0f;
  Modules::xPointPlayer = 2;
  track->numEditSpeed = 30;  // 30 units per second
  StepFrames(10, 0.02);      // menu: nothing moves
  EXPECT_FLOAT_EQ(track->listShowTerrain[0]->transform().position().z, 0);
  Modules::statusGame = StatusGame::play;
  StepFrames(40, 0.02);  // 0.8 s: 24 units, twice the points
  EXPECT_NEAR(Modules::scorePlayer, 48, 1e-3);
  EXPECT_EQ(label->text(), "0000048");
  // The block at 0 retired once its far end was 15 behind the hero (z -20), and one was laid.
  EXPECT_EQ(LivePositions(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_NEAR(track->listShowTerrain[0]->transform().position().z, -14, 1e-3);
  EXPECT_NEAR(track->listShowTerrain[3]->transform().position().z, 16, 1e-3);
  EXPECT_FALSE(Pooled(0, 0)->activeSelf());

  // No score while the tutorial guide runs.
  Modules::gameGuide = "YES";
  StepFrames(10, 0.02);
  EXPECT_NEAR(Modules::scorePlayer, 48, 1e-3);
}

TEST_F(Streaming, TheScoreLabelFollowsTheScoreWhoeverElseWritesEither) {
  Build(Plain(6), {Codes(Plain(6))});
  auto* label = world().CreateObject("Score")->AddComponent<engine::ui::Text>();
  Modules::textScorePlay = label;
  ResetAt(0, 0);
  Modules::xPointPlayer = 1;
  track->numEditSpeed = 30;
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.0f;
  StepFrames(10, 0.02);  // 6 units
  ASSERT_EQ(label->text(), "0000006");
  // Standing still from here: only what others write changes the score or the label.
  Modules::speedGame = 0;
  struct Case {
    const char* written;  // into the label by someone else, or null
    float score;          // set by someone else, or negative to keep it
    const char* shown;
  };
  const Case cases[] = {
      {"0000000", -1, "0000006"}, {nullptr, -1, "0000006"},     {nullptr, 0, "0000000"},
      {"9", 0, "0000000"},        {nullptr, 123.4f, "0000123"}, {nullptr, 123.6f, "0000124"},
      {"", 123.6f, "0000124"},    {nullptr, 6, "0000006"},
  };
  for (const Case& c : cases) {
    if (c.written) label->SetText(c.written);
    if (c.score >= 0) Modules::scorePlayer = c.score;
    StepFrames(1, 0.02);
    EXPECT_EQ(label->text(), c.shown) << (c.written ? c.written : "-") << " " << c.score;
  }
}

TEST_F(Streaming, TheSpeedRisesByStepsAndSettlesExactlyAtTheMaximum) {
  Build(Plain(6), {Codes(Plain(6))});
  ResetAt(0, 0);
  Modules::speedGame = 1.4955f;
  StepSeconds(9.1, 0.02);  // three ticks outside play: no change, still scheduled
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.4955f);
  EXPECT_TRUE(track->IsInvoking("UpdateSpeedMap"));
  Modules::statusGame = StatusGame::play;
  StepSeconds(3.0, 0.02);
  EXPECT_NEAR(Modules::speedGame, 1.4965f, 1e-5);
  StepSeconds(30.0, 0.02);
  EXPECT_EQ(Modules::speedGame, Modules::maxSpeedGame);
  EXPECT_FALSE(track->IsInvoking("UpdateSpeedMap"));
}

class BonusRoad : public TrackFixture {
 protected:
  void SetUp() override {
    std::vector<BlockDef> blocks = Plain(8);
    // Scenes 0 and 2 are normal, 1 is the bonus road.
    Build(blocks, {Codes(blocks), {"A0", "A1", "A2", "A3", "A4", "A5", "A6"}, Codes(blocks)},
          {0, 2}, {1});
  }
};

TEST_F(BonusRoad, StandsStillThenRampsTo10AndAHalfWithoutScore) {
  ResetAt(2, 3);
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.2f;
  // The slow rise would cut a ramped speed down to the maximum: kept out of this case.
  track->CancelInvoke("UpdateSpeedMap");
  track->SetBonusScene();
  EXPECT_EQ(track->indexScenesNow, 1);
  EXPECT_EQ(track->runFront, -1);
  EXPECT_EQ(track->maxShowTerrainFront, 5);
  EXPECT_EQ(LivePositions(), (std::vector<int>{6, 5, 4, 3, 2}));
  EXPECT_FLOAT_EQ(track->listShowTerrain[0]->transform().position().z, 0);
  EXPECT_FLOAT_EQ(track->listShowTerrain[4]->transform().position().z, -40);
  EXPECT_EQ(Modules::speedGame, 0);
  StepSeconds(1.48, 0.02);
  EXPECT_EQ(Modules::speedGame, 0);
  std::vector<float> steps;
  for (int f = 0; f < 250; ++f) {
    const float before = Modules::speedGame;
    StepFrames(1, 0.02);
    if (Modules::speedGame != before) steps.push_back(Modules::speedGame);
  }
  ASSERT_EQ(steps.size(), 14u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 0.75f * (i + 1), 1e-4) << i;
  EXPECT_FALSE(track->IsInvoking("UpdateSpeedBack"));
  EXPECT_EQ(Modules::scorePlayer, 0);  // the road runs backwards: no score
}

TEST_F(BonusRoad, AtItsEndTheRoadFlipsForwardsWithTheOldSpeed) {
  ResetAt(2, 3);
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.2f;
  Modules::useBonus = true;
  track->SetBonusScene();
  // The backward retirement drops the block at the highest z.
  auto retireBackwards = [&] {
    track->listShowTerrain.front()->SetActive(false);
    track->listShowTerrain.erase(track->listShowTerrain.begin());
    track->AddNewTerrain(true);
  };
  retireBackwards();
  retireBackwards();  // positions 1 and 0 laid; the next lay finds the road used up
  EXPECT_EQ(LivePositions(), (std::vector<int>{4, 3, 2, 1, 0}));
  retireBackwards();
  EXPECT_EQ(track->runFront, 1);
  EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
  EXPECT_TRUE(Modules::startBonusRoad);
  // Reversed, then one block laid forwards beyond the frontmost: position 4 after 0..3.
  EXPECT_EQ(LivePositions(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(track->runCodeTerrain, 5);
  EXPECT_GT(track->listShowTerrain[4]->transform().position().z,
            track->listShowTerrain[3]->transform().position().z);
  // At the end of the sequence nothing is laid while the bonus lasts: the chain shrinks.
  RetireAndLay();
  RetireAndLay();
  EXPECT_EQ(LivePositions(), (std::vector<int>{2, 3, 4, 5, 6}));
  RetireAndLay();
  EXPECT_EQ(LivePositions(), (std::vector<int>{3, 4, 5, 6}));
}

TEST_F(BonusRoad, LeavingItReturnsToTheSceneThatWasLeft) {
  ResetAt(2, 3);
  Modules::statusGame = StatusGame::play;
  track->SetBonusScene();
  track->SetNewScene(-1);
  EXPECT_EQ(track->indexScenesNow, 2);
  EXPECT_EQ(track->runFront, 1);
  EXPECT_EQ(track->maxShowTerrainFront, 4);
  EXPECT_EQ(track->oldIndexScenesNow, -1);
  EXPECT_EQ(track->listShowTerrain.size(), 4u);
  // Without a bonus road to return from, a random other normal scene: never the current one.
  for (int i = 0; i < 20; ++i) {
    const int before = track->indexScenesNow;
    track->SetNewScene(-1);
    EXPECT_NE(track->indexScenesNow, before);
    EXPECT_TRUE(track->indexScenesNow == 0 || track->indexScenesNow == 2);
  }
}

TEST_F(BonusRoad, TheCheckpointDuringABonusRoadIsAllZeros) {
  ResetAt(2, 3);
  Modules::statusGame = StatusGame::play;
  track->SetBonusScene();
  track->listCodeTerrain = "kept";
  PointRunTerrain v = track->GetPointRunTerrain();
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, 0);
  EXPECT_EQ(v.w, 0);
  EXPECT_EQ(track->listCodeTerrain, "kept");
}

// The menu checkpoint: where the menu may stand, by the live blocks' supportMenu flags.
struct CheckpointCase {
  const char* name;
  std::vector<bool> menu;  // supportMenu of positions 0..7
  int start;               // position of the first live block
  float firstZ;
  PointRunTerrain expected;
  const char* codes;
};

class Checkpoint : public TrackFixture, public ::testing::WithParamInterface<CheckpointCase> {};

TEST_P(Checkpoint, FindsAPlaceTheMenuCanStandOn) {
  const CheckpointCase& c = GetParam();
  std::vector<BlockDef> blocks = Plain(8);
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i].menu = c.menu[i];
  Build(blocks, {Codes(blocks)});
  ResetAt(0, c.start, c.firstZ);
  const PointRunTerrain v = track->GetPointRunTerrain();
  EXPECT_EQ(v.x, c.expected.x);
  EXPECT_EQ(v.y, c.expected.y);
  EXPECT_FLOAT_EQ(v.z, c.expected.z);
  EXPECT_EQ(v.w, c.expected.w);
  EXPECT_EQ(track->listCodeTerrain, c.codes);
}

const std::vector<bool> kAll(8, true);
INSTANTIATE_TEST_SUITE_P(
    Track, Checkpoint,
    ::testing::Values(
        CheckpointCase{"plain", kAll, 2, -3.5f, {0, 2, -3.5f, 0}, "A2;A3;A4;A5"},
        // The first block cannot hold the menu: the nearest earlier one that can.
        CheckpointCase{"earlier",
                       {true, true, false, false, false, true, true, true},
                       3,
                       -3,
                       {0, 1, 0, 0},
                       ""},
        CheckpointCase{
            "none", {false, false, false, false, true, true, true, true}, 3, -3, {0, -1, 0, 0}, ""},
        // The second block cannot be passed in the menu and starts less than 15 ahead.
        CheckpointCase{"centred",
                       {true, true, true, false, true, true, true, true},
                       2,
                       4,
                       {0, 2, 0, 0},
                       "A2;A3;A4;A5"},
        // ... but far enough ahead it does not matter.
        CheckpointCase{"far",
                       {true, true, true, false, true, true, true, true},
                       2,
                       10.5f,
                       {0, 2, 10.5f, 0},
                       "A2;A3;A4;A5"},
        // The first live block at the end of the sequence: positions wrap.
        CheckpointCase{"wrapped", kAll, 6, 1, {0, 6, 1, 0}, "A6;A7;A0;A1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Streaming, ARunEndingWhereTheMenuCannotStandKeepsTheSavedCheckpoint) {
  std::vector<BlockDef> blocks = Plain(8);
  for (size_t i = 0; i < 5; ++i) blocks[i].menu = false;
  Build(blocks, {Codes(blocks)});
  ResetAt(0, 3, 0);
  Modules::indexRunTerrain = 6;
  Modules::UpdateIndexRunTerrain();
  EXPECT_EQ(Modules::indexRunTerrain, 6);
  EXPECT_FALSE(world().prefs().HasKey("SaveIndexRunTerrain"));

  // Where it can stand, all five entries are saved.
  ResetAt(0, 5, -2.5f);
  Modules::UpdateIndexRunTerrain();
  EXPECT_EQ(Modules::indexRunTerrain, 5);
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -2.5f);
  EXPECT_EQ(Modules::listCodeTerrain, "A5;A6;A7;A0");
  EXPECT_TRUE(world().prefs().HasKey("SaveIndexRunTerrain"));
  EXPECT_TRUE(world().prefs().HasKey("SaveCodeRunTerrain"));
}

TEST_F(Streaming, TheGameOverPushBackSlidesTheTrackBackOnce) {
  Build(Plain(6), {Codes(Plain(6))});
  ResetAt(0, 0, 0);
  Modules::statusGame = StatusGame::over;
  StepFrames(12, 0.02);
  EXPECT_FLOAT_EQ(track->listShowTerrain[0]->transform().position().z, 3.0f);
  EXPECT_FALSE(Modules::runGameOverEffect);  // 3.0 is not beyond 0 + 3
  StepFrames(1, 0.02);
  EXPECT_TRUE(Modules::runGameOverEffect);
  StepFrames(10, 0.02);
  EXPECT_FLOAT_EQ(track->listShowTerrain[0]->transform().position().z, 3.25f);
  EXPECT_FLOAT_EQ(track->listShowTerrain[1]->transform().position().z, 13.25f);
}

TEST_F(Streaming, TheHighScorePanelCountsDownToEachRivalInTurn) {
  Build(Plain(6), {Codes(Plain(6))});
  GameObject* panel = world().CreateObject("PanelHighScoreNow");
  world().CreateObject("Avatar", panel)->AddComponent<engine::ui::Image>();
  auto* name = world().CreateObject("TextHighScore", panel)->AddComponent<engine::ui::Text>();
  name->SetText("AMY");
  Modules::panelHighScoreNow = panel;
  Modules::textHighScore = world().CreateObject("Gap")->AddComponent<engine::ui::Text>();
  GameObject* effect = world().CreateTemplate("EffectAvatar");
  world().CreateObject("Avatar", effect)->AddComponent<engine::ui::Image>();
  world().CreateObject("TextHighScore", effect)->AddComponent<engine::ui::Text>();
  GameObject* effects = world().CreateObject("Effects");
  track->effectAvatar = effect;
  track->containEffectAvatar = effects;
  // The last entries are the rival being chased; the ones before come next.
  Modules::fbHighScore = {300, 100};
  Modules::fbNameEnemy = {"bob", "amy"};
  Modules::fbAvatarEnemy = {"Null", "Null"};
  Modules::totalScoreNow = 100;
  ResetAt(0, 0);
  track->CancelInvoke("UpdateSpeedMap");
  Modules::speedGame = 1.0f;
  track->numEditSpeed = 50;  // one point per frame of 20 ms
  Modules::statusGame = StatusGame::play;

  StepFrames(40, 0.02);
  EXPECT_EQ(Modules::textHighScore->text(), "60");
  StepFrames(60, 0.02);  // the score passes 100
  EXPECT_EQ(effects->childCount(), 1u);
  EXPECT_EQ(effects->GetChild(0)->Find("TextHighScore")->GetComponent<engine::ui::Text>()->text(),
            "AMY");
  EXPECT_EQ(name->text(), "BOB");
  EXPECT_EQ(Modules::totalScoreNow, 300);
  EXPECT_EQ(Modules::fbHighScore.size(), 1u);
  StepSeconds(1.1, 0.02);  // the effect goes after a second
  EXPECT_EQ(effects->childCount(), 0u);
  StepFrames(150, 0.02);  // past the last rival: the panel goes
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(Modules::fbHighScore.empty());
  EXPECT_TRUE(Modules::fbNameEnemy.empty());
}

}  // namespace
