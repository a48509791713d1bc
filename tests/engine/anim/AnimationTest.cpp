// The clip player: playing by name at a speed, once and looping, events, time modes, safety.
#include "AnimTestSupport.h"
#include "WorldFixture.h"
#include "engine/anim/Animation.h"

namespace {

using anim_test::EventLog;
using anim_test::Ramp;
using engine::Animation;
using engine::AnimationClip;
using engine::PlayFrom;
using engine::WrapMode;
using testing_support::WorldFixture;

constexpr double kFrame = 1.0 / 60.0;

struct Player {
  engine::GameObject* object;
  Animation* anim;
  EventLog* log;
};

// The log sits on the same object as the player, which is where clip events look for their
// methods. The pointers are plain ones into the world's objects, so they must not be used once the
// object is destroyed.
Player MakePlayer(engine::World& world, std::shared_ptr<const AnimationClip> clip) {
  engine::GameObject* o = world.CreateObject("Player");
  auto* anim = o->AddComponent<Animation>();
  anim->AddClip(std::move(clip));
  return {o, anim, o->AddComponent<EventLog>()};
}

TEST_F(WorldFixture, AOnceClipStopsAfterLengthOverSpeedAndHoldsItsLastPose) {
  for (float speed : {1.0f, 2.0f, 0.5f, 1.75f}) {
    Player p = MakePlayer(world(), Ramp("jump", 1.0f));
    ASSERT_TRUE(p.anim->Play("jump", speed));
    // A 1 s clip takes 1 / speed seconds of game time: 0.5 s at speed 2, 2 s at speed 0.5, about
    // 0.571 s at 1.75.
    const double playsFor = 1.0 / speed;
    // Stops two frames short of the end; the three frames that follow then cross it, with a frame
    // to spare for a length that is no whole number of frames, as at speed 1.75.
    StepSeconds(playsFor - 2 * kFrame, kFrame);
    EXPECT_TRUE(p.anim->isPlaying()) << speed;
    EXPECT_TRUE(p.anim->isPlaying("jump")) << speed;
    StepFrames(3, kFrame);
    EXPECT_FALSE(p.anim->isPlaying()) << speed;
    EXPECT_FLOAT_EQ(p.object->transform().localPosition().x, 1.0f) << speed;
    EXPECT_EQ((*p.anim)["jump"].time, 0.0f) << speed;  // rewound for the next play
    // The state now reads time 0, whose pose would be x = 0. Further frames must leave x at 1, so
    // a stopped clip may not be sampled again.
    StepFrames(5, kFrame);
    EXPECT_FLOAT_EQ(p.object->transform().localPosition().x, 1.0f) << speed;
  }
}

TEST_F(WorldFixture, ALoopingClipKeepsPlayingAndWraps) {
  Player p = MakePlayer(world(), Ramp("run", 1.0f, WrapMode::Loop));
  p.anim->Play("run");
  // 45 frames of 0.05 s: two full loops and 0.25 s of the third. The state's time is the wrapped
  // 0.25, not the running total of 2.25.
  StepSeconds(2.25, 0.05);
  EXPECT_TRUE(p.anim->isPlaying("run"));
  EXPECT_NEAR(p.anim->playingState()->time, 0.25f, 1e-4);
  EXPECT_NEAR(p.object->transform().localPosition().x, 0.25f, 1e-4);
  // The state's wrap mode overrides the clip's: the same clip played once now stops.
  (*p.anim)["run"].wrapMode = WrapMode::Once;
  p.anim->Play("run");
  StepSeconds(1.1, 0.05);
  EXPECT_FALSE(p.anim->isPlaying());
}

// Frame lengths from small to one step far past the end.
class EndEventTest : public WorldFixture, public ::testing::WithParamInterface<double> {};

TEST_P(EndEventTest, AnEventAtTheEndOfAClipCallsItsMethodExactlyOnce) {
  // Lifts the limit on a single frame's length, so that the 5 s parameter reaches the clip as one
  // whole step.
  world().time().SetMaximumDeltaTime(10.0f);
  auto clip = Ramp("close", 0.5f);
  clip->AddEvent(0.5f, "End");
  Player p = MakePlayer(world(), clip);
  p.anim->Play("close");
  // With frames of 0.5 and 5.0 s this single frame already reaches the end. The frames after it
  // run on a stopped clip and must not fire the event again.
  StepFrames(1, GetParam());
  StepSeconds(1.0, GetParam());
  EXPECT_EQ(p.log->Times("End"), 1);
  EXPECT_FALSE(p.anim->isPlaying());
  // A second play calls it once more.
  p.anim->Play("close");
  StepSeconds(1.0, GetParam());
  EXPECT_EQ(p.log->Times("End"), 2);
}
// 0.125 and 0.5 land exactly on the event at 0.5 s, 1/60 has no exact binary form and may sum to
// just beside it, and 5.0 jumps ten clip lengths at once.
INSTANTIATE_TEST_SUITE_P(FrameLengths, EndEventTest, ::testing::Values(1.0 / 60, 0.125, 0.5, 5.0));

class LoopEventTest : public WorldFixture, public ::testing::WithParamInterface<double> {};

TEST_P(LoopEventTest, LoopingClipEventsFireOncePerLoop) {
  world().time().SetMaximumDeltaTime(10.0f);
  auto clip = Ramp("run", 1.0f, WrapMode::Loop);
  clip->AddEvent(0.0f, "Start");
  clip->AddEvent(0.5f, "Middle");
  clip->AddEvent(1.0f, "End");
  Player p = MakePlayer(world(), clip);
  p.anim->Play("run");
  StepSeconds(3.3, GetParam());  // loops 0, 1, 2 complete, the fourth a third through
  // Starts fall at 0, 1, 2 and 3 s, middles at 0.5, 1.5 and 2.5 s, ends at 1, 2 and 3 s. The
  // middle at 3.5 s is not reached.
  EXPECT_EQ(p.log->Times("Start"), 4) << GetParam();
  EXPECT_EQ(p.log->Times("Middle"), 3) << GetParam();
  EXPECT_EQ(p.log->Times("End"), 3) << GetParam();
  // In time order: the end of one loop comes before the start of the next.
  ASSERT_GE(p.log->calls.size(), 4u);
  // The calls run Start, Middle, End, Start. End at 1.0 and the next Start at 0.0 fall on the same
  // instant, so only the firing order tells them apart.
  EXPECT_EQ(p.log->calls[2], "End");
  EXPECT_EQ(p.log->calls[3], "Start");
}
// At 3.3 the whole run is one frame, which has to pass three wraps and deliver all ten events; at
// 1.1 each frame is longer than a loop.
INSTANTIATE_TEST_SUITE_P(FrameLengths, LoopEventTest, ::testing::Values(1.0 / 60, 0.3, 1.1, 3.3));

TEST_F(WorldFixture, EventArgumentsReachTheirMethods) {
  auto clip = Ramp("talk", 0.2f);
  clip->AddEvent(0.05f, "Count", 3.0);
  clip->AddEvent(0.1f, "Say", std::string("hello"));
  Player p = MakePlayer(world(), clip);
  p.anim->Play("talk");
  StepSeconds(0.5, kFrame);
  EXPECT_EQ(p.log->calls, (std::vector<std::string>{"Count 3", "Say hello"}));
}

TEST_F(WorldFixture, EventsFireAfterUpdateAndRoutinesAndBeforeLateUpdate) {
  // Deriving from EventLog puts the frame callbacks and the clip's "Hit" into one list, so a
  // single comparison shows their order.
  class Recorder : public engine::Script<Recorder, EventLog> {
   public:
    void Start() override { StartRoutine(Tick()); }
    void Update() override { calls.push_back("Update"); }
    void LateUpdate() override { calls.push_back("LateUpdate"); }
    engine::Routine Tick() {
      while (true) {
        calls.push_back("Routine");
        co_await engine::WaitFrame();
      }
    }
  };
  auto clip = Ramp("a", 1.0f);
  clip->AddEvent(0.0f, "Hit");
  engine::GameObject* o = world().CreateObject("O");
  auto* rec = o->AddComponent<Recorder>();
  auto* anim = o->AddComponent<Animation>();
  anim->AddClip(clip);
  // This frame runs Start, which launches the routine. Its calls are cleared so that the measured
  // frame holds one pass of everything.
  StepFrames(1);
  rec->calls.clear();
  anim->Play("a");
  StepFrames(1);
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"Update", "Routine", "Hit", "LateUpdate"}));
}

TEST_F(WorldFixture, PlayStopsThePreviousClipAndStartsFromTheBeginning) {
  Player p = MakePlayer(world(), Ramp("a", 1.0f));
  p.anim->AddClip(Ramp("b", 2.0f));
  p.anim->Play("a");
  StepSeconds(0.5, 0.05);
  p.anim->Play("b");
  EXPECT_FALSE(p.anim->isPlaying("a"));
  EXPECT_TRUE(p.anim->isPlaying("b"));
  EXPECT_EQ((*p.anim)["a"].time, 0.0f);
  StepSeconds(0.25, 0.05);
  EXPECT_NEAR((*p.anim)["b"].time, 0.25f, 1e-4);
  // Playing the same clip again restarts it; PlayFrom::StateTime goes on where it stands.
  p.anim->Play("b");
  EXPECT_EQ((*p.anim)["b"].time, 0.0f);
  StepSeconds(0.25, 0.05);
  // The state stands at 0.25 after the restart above, so going on for 0.25 s gives 0.5; a play
  // from the beginning would give 0.25 again.
  p.anim->Play("b", PlayFrom::StateTime);
  StepSeconds(0.25, 0.05);
  EXPECT_NEAR((*p.anim)["b"].time, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(p.anim->ClipLength("b"), 2.0f);
  EXPECT_FLOAT_EQ(p.anim->ClipLength("missing"), 0.0f);
  p.anim->Stop();
  EXPECT_FALSE(p.anim->isPlaying());
}

TEST_F(WorldFixture, AMissingClipIsNotPlayedAndItsScratchStateChangesNothing) {
  Player p = MakePlayer(world(), Ramp("a", 1.0f));
  p.anim->Play("a");
  (*p.anim)["nothing"].speed = 10;
  // A failed Play must leave the running clip alone, and the speed written above through the
  // unknown name must not have created a state.
  EXPECT_FALSE(p.anim->Play("nothing"));
  EXPECT_TRUE(p.anim->isPlaying("a"));
  EXPECT_EQ(p.anim->state("nothing"), nullptr);
  EXPECT_TRUE(LoggedContaining("no clip 'nothing'"));
}

TEST_F(WorldFixture, SpeedAndTimeOfAStateCanBeChangedWhilePlaying) {
  Player p = MakePlayer(world(), Ramp("a", 4.0f));
  p.anim->Play("a");
  StepSeconds(0.5, 0.05);
  (*p.anim)["a"].speed = 2;
  StepSeconds(0.5, 0.05);
  // 0.5 s at speed 1 plus 0.5 s at speed 2 makes 1.5.
  EXPECT_NEAR((*p.anim)["a"].time, 1.5f, 1e-4);
  (*p.anim)["a"].time = 3.0f;
  StepSeconds(0.25, 0.05);
  // From the time set by hand, 3.0, 0.25 s at speed 2 leads to 3.5.
  EXPECT_NEAR(p.object->transform().localPosition().x, 3.5f, 1e-4);
  EXPECT_NEAR((*p.anim)["a"].normalizedTime(), 3.5f / 4, 1e-4);
}

TEST_F(WorldFixture, GameTimeStopsClipsWhenPausedAndUnscaledTimeDoesNot) {
  Player game = MakePlayer(world(), Ramp("a", 1.0f));
  Player menu = MakePlayer(world(), Ramp("a", 1.0f));
  menu.anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  game.anim->Play("a");
  menu.anim->Play("a");
  world().time().SetTimeScale(0);
  StepSeconds(0.5, 0.05);
  EXPECT_EQ((*game.anim)["a"].time, 0.0f);
  EXPECT_NEAR((*menu.anim)["a"].time, 0.5f, 1e-4);
  world().time().SetTimeScale(0.5f);
  StepSeconds(0.5, 0.05);
  // Half a second at half speed adds 0.25 to a clip that stood at exactly 0 through the pause.
  EXPECT_NEAR((*game.anim)["a"].time, 0.25f, 1e-4);
}

TEST_F(WorldFixture, TheDefaultClipPlaysAutomaticallyOnStartAndOnReactivation) {
  engine::GameObject* o = nullptr;
  {
    engine::World::BuildBatch batch(world());
    o = world().CreateObject("Lamp");
    auto* anim = o->AddComponent<Animation>();
    anim->AddClip(Ramp("glow", 0.5f));
    anim->defaultClip = "glow";
  }
  auto* anim = o->GetComponent<Animation>();
  StepFrames(1);
  EXPECT_TRUE(anim->isPlaying("glow"));
  StepSeconds(1.0);
  EXPECT_FALSE(anim->isPlaying());
  o->SetActive(false);
  // Switching the object back on starts the clip at once: no frame is stepped before the check.
  o->SetActive(true);
  EXPECT_TRUE(anim->isPlaying("glow"));
}

TEST_F(WorldFixture, AnEventThatStartsAnotherClipEndsTheFrameOfTheFirst) {
  // "Hit" on the receiver plays "b"; the event after it in the same frame must not fire.
  class Switcher : public engine::Script<Switcher> {
   public:
    static void RegisterMethods(engine::MethodRegistry<Switcher>& r) {
      r.Add("Hit", &Switcher::Hit);
    }
    void Hit() { GetComponent<Animation>()->Play("b"); }
  };
  auto a = Ramp("a", 1.0f);
  a->AddEvent(0.1f, "Hit");
  a->AddEvent(0.2f, "Middle");
  Player p = MakePlayer(world(), a);
  p.object->AddComponent<Switcher>();
  p.anim->AddClip(Ramp("b", 1.0f));
  p.anim->Play("a");
  // One frame of 0.5 s covers both events, at 0.1 and 0.2 s. "Hit" reaches the log and the
  // Switcher alike, and the Switcher's Play stops "a" while its events are still being delivered.
  StepFrames(1, 0.5);
  EXPECT_EQ(p.log->calls, (std::vector<std::string>{"Hit"}));
  EXPECT_TRUE(p.anim->isPlaying("b"));
  // The 0.4 s left of the frame after "Hit" is not carried over: "b" begins at 0.
  EXPECT_EQ((*p.anim)["b"].time, 0.0f);
}

TEST_F(WorldFixture, DestroyedTargetsAndObjectsDoNotBreakPlayback) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "wave";
  clip->length = 1.0f;
  clip->wrap = WrapMode::Loop;
  clip->AddTrack("Arm", engine::AnimatedProperty::RotationZ, {{0, 0}, {1, 90}});
  clip->AddTrack("Leg", engine::AnimatedProperty::PositionY, {{0, 0}, {1, 2}});
  // No child "Ghost" is made, so this track has no target. The other tracks must play regardless.
  clip->AddTrack("Ghost/Hand", engine::AnimatedProperty::ScaleX, {{0, 1}, {1, 2}});
  clip->AddEvent(0.5f, "Hit");
  Player p = MakePlayer(world(), clip);
  engine::GameObject* arm = world().CreateObject("Arm", p.object);
  engine::GameObject* leg = world().CreateObject("Leg", p.object);
  p.anim->Play("wave");
  StepSeconds(0.25, 0.05);
  EXPECT_NEAR(arm->transform().localEulerAngles().z, 22.5f, 1e-3);
  // The arm goes while the clip that turns it is playing. The leg must still reach y = 1 at 0.5 s,
  // halfway along its 0 to 2 track.
  world().DestroyImmediate(arm);
  StepSeconds(0.25, 0.05);
  EXPECT_NEAR(leg->transform().localPosition().y, 1.0f, 1e-4);
  // The whole object goes in the middle of a frame's events: nothing may touch it after.
  world().Destroy(p.object);
  StepSeconds(1.0, 0.05);
  EXPECT_EQ(world().Find("Player"), nullptr);
}

TEST_F(WorldFixture, ACopiedObjectAnimatesItsOwnChildren) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "nod";
  clip->length = 1.0f;
  clip->AddTrack("Head", engine::AnimatedProperty::PositionY, {{0, 0}, {1, 1}});
  Player p = MakePlayer(world(), clip);
  engine::GameObject* head = world().CreateObject("Head", p.object);
  p.anim->Play("nod");
  StepSeconds(0.5, 0.05);
  engine::GameObject* copy = world().Instantiate(*p.object);
  auto* copyAnim = copy->GetComponent<Animation>();
  ASSERT_TRUE(copyAnim->isPlaying("nod"));
  // Restarting the copy sets the two apart: 0.25 s later the copy is at 0.25 and the original at
  // 0.75. A copy still bound to the original's Head would show up in both heights.
  copyAnim->Play("nod");
  StepSeconds(0.25, 0.05);
  EXPECT_NEAR(copy->Find("Head")->transform().localPosition().y, 0.25f, 1e-4);
  EXPECT_NEAR(head->transform().localPosition().y, 0.75f, 1e-4);
}

}  // namespace
