// Animator state machines: triggers, exit times, play-a-state, enable flag, time modes, JSON.
#include "AnimTestSupport.h"
#include "WorldFixture.h"
#include "engine/anim/Animator.h"

namespace {

using anim_test::EventLog;
using anim_test::Ramp;
using engine::AnimatorController;
using engine::kAnyState;
using testing_support::WorldFixture;

// The message box shape: hidden, opening on "TriOpen", closing on "TriClose" from anywhere,
// and an intro that runs into a looping idle on its own.
std::shared_ptr<AnimatorController> BoxController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Box";
  auto open = Ramp("BoxOpen", 0.5f);
  // An event at time 0 fires on entry, so the count of "Start" tells how often Open was entered.
  open->AddEvent(0.0f, "Start");
  auto close = Ramp("BoxClose", 0.25f);
  close->AddEvent(0.25f, "End");
  // The order matters: no default state is named, so Hidden, being first, is where the animator
  // begins, and a later test replaces the clip of Close by its index, 2. Idle's clip is a plain
  // ramp; the true at the end of its row makes the state loop.
  c->states = {{"Hidden", nullptr},
               {"Open", open},
               {"Close", close},
               {"Idle", Ramp("Idle", 1.0f), 1.0f, true}};
  // Open may be entered again from itself. The last false in the Close row forbids that for Close,
  // and the Idle row has no trigger: it leaves Open once the clip has played through, at 1.0 of
  // its length.
  c->transitions = {{kAnyState, "Open", "TriOpen"},
                    {kAnyState, "Close", "TriClose", false, 1, false},
                    {"Open", "Idle", "", true, 1.0f}};
  return c;
}

struct Box {
  engine::GameObject* object;
  engine::Animator* animator;
  EventLog* log;
};

// Every box gets a controller of its own, so a test may change one without touching another. The
// log shares the object with the animator to receive the events of its clips.
Box MakeBox(engine::World& world) {
  engine::GameObject* o = world.CreateObject("Box");
  auto* animator = o->AddComponent<engine::Animator>();
  animator->controller = BoxController();
  return {o, animator, o->AddComponent<EventLog>()};
}

TEST_F(WorldFixture, ATriggerMovesTheAnimatorToTheNextStateAndIsUsedUp) {
  Box b = MakeBox(world());
  EXPECT_EQ(b.animator->currentStateName(), "Hidden");  // the default: the first state
  StepFrames(3);
  EXPECT_TRUE(b.animator->IsInState("Hidden"));
  b.animator->SetTrigger("TriOpen");
  // Setting a trigger only marks it. The transition is taken, and the mark removed, when the next
  // frame runs.
  EXPECT_TRUE(b.animator->IsTriggerSet("TriOpen"));
  StepFrames(1);
  EXPECT_TRUE(b.animator->IsInState("Open"));
  EXPECT_FALSE(b.animator->IsTriggerSet("TriOpen"));
  // The frame that enters Open also fires its event at time 0.
  EXPECT_EQ(b.log->Times("Start"), 1);
  StepFrames(3);
  EXPECT_TRUE(b.animator->IsInState("Open"));  // used up: no restart
  EXPECT_EQ(b.log->Times("Start"), 1);
}

TEST_F(WorldFixture, AnExitTimeTransitionFollowsTheEndOfTheClip) {
  Box b = MakeBox(world());
  b.animator->Play("Open");
  // Two frames short of the 0.5 s clip, then four more, so that the end is crossed with a margin
  // of two frames on both sides.
  StepSeconds(0.5 - 2.0 / 60);
  EXPECT_TRUE(b.animator->IsInState("Open"));
  StepSeconds(4.0 / 60);
  EXPECT_TRUE(b.animator->IsInState("Idle"));
  // The looping idle wraps and stays.
  StepSeconds(2.5);
  EXPECT_TRUE(b.animator->IsInState("Idle"));
  // Normalized time keeps counting loops while the state's time wraps: after about 2.5 s in the 1
  // s idle they read about 2.5 and 0.5.
  EXPECT_GT(b.animator->currentStateNormalizedTime(), 2.0f);
  EXPECT_LT(b.animator->currentStateTime(), 1.0f);
}

TEST_F(WorldFixture, AnEventAtTheEndOfAClipFiresBeforeItsExitTimeTransitionAtAnyFrameLength) {
  // Lengths and frame times whose sums round either way in floats.
  for (float length : {1.2f, 0.7f, 1.0f / 3.0f}) {
    for (double frame : {1.0 / 60, 1.0 / 30, 0.0125, 1.0 / 144}) {
      SCOPED_TRACE(testing::Message() << length << " s at " << frame << " s per frame");
      auto c = std::make_shared<AnimatorController>();
      auto move = Ramp("Move", length);
      // The event and the exit time of 1.0 fall on the same instant. If rounding let the
      // transition go first, the animator would leave Move with the event undelivered.
      move->AddEvent(length, "End");
      c->states = {{"Move", move}, {"Run", Ramp("Run", 1.0f), 1.0f, true}};
      c->transitions = {{"Move", "Run", "", true, 1.0f}};
      engine::GameObject* o = world().CreateObject("Camera");
      auto* animator = o->AddComponent<engine::Animator>();
      animator->controller = c;
      auto* log = o->AddComponent<EventLog>();
      // The extra 0.2 s is enough to cross the end at the longest frame, 1/30 s. For example, 1.2
      // s at 1/60 is 72 frames, whose float sum can land just under or over the length.
      StepSeconds(length + 0.2, frame);
      EXPECT_TRUE(animator->IsInState("Run"));
      EXPECT_EQ(log->Times("End"), 1);
      world().Destroy(o);
    }
  }
}

TEST_F(WorldFixture, PlayRestartsAStateFromItsStart) {
  Box b = MakeBox(world());
  b.animator->Play("Idle");
  StepSeconds(0.5, 0.05);
  EXPECT_NEAR(b.animator->currentStateTime(), 0.5f, 1e-4);
  ASSERT_TRUE(b.animator->Play("Idle"));
  // Play rewinds at once, before a frame has run.
  EXPECT_EQ(b.animator->currentStateTime(), 0.0f);
  StepSeconds(0.25, 0.05);
  EXPECT_NEAR(b.animator->currentStateTime(), 0.25f, 1e-4);
  EXPECT_NEAR(b.object->transform().localPosition().x, 0.25f, 1e-4);
  // Its events fire again from the start.
  b.animator->Play("Open");
  StepFrames(1);
  b.animator->Play("Open");
  StepFrames(1);
  // One "Start" for each of the two plays: the second began again at time 0 though Open was
  // already the current state.
  EXPECT_EQ(b.log->Times("Start"), 2);
  EXPECT_FALSE(b.animator->Play("Nowhere"));
  EXPECT_TRUE(LoggedContaining("no state 'Nowhere'"));
}

TEST_F(WorldFixture, TriggersWaitForATransitionThatCanUseThem) {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Menu";
  c->states = {{"Intro", Ramp("Intro", 0.5f)}, {"Ready", nullptr}, {"Play", Ramp("Play", 0.5f)}};
  c->transitions = {{"Intro", "Ready", "", true, 1.0f}, {"Ready", "Play", "TriPlay"}};
  auto* animator = world().CreateObject("Menu")->AddComponent<engine::Animator>();
  animator->controller = c;
  // The trigger must outlast the change of state. Intro leaves for Ready at 0.5 s by its exit
  // time, and only Ready has a transition that uses the trigger.
  animator->SetTrigger("TriPlay");  // nothing from Intro uses it yet
  StepSeconds(0.25);
  EXPECT_TRUE(animator->IsInState("Intro"));
  EXPECT_TRUE(animator->IsTriggerSet("TriPlay"));
  // Now 0.75 s in: Intro has ended, Ready has been passed through and Play has been entered on the
  // waiting trigger, which is then used up.
  StepSeconds(0.5);
  EXPECT_TRUE(animator->IsInState("Play"));
  EXPECT_FALSE(animator->IsTriggerSet("TriPlay"));
  // ResetTrigger takes one back before it is used.
  animator->Play("Ready");
  animator->SetTrigger("TriPlay");
  animator->ResetTrigger("TriPlay");
  StepFrames(2);
  EXPECT_TRUE(animator->IsInState("Ready"));
  // The controller knows a trigger by its use in a transition. This name appears in none, so a
  // warning is logged.
  animator->SetTrigger("TriNothing");
  EXPECT_TRUE(LoggedContaining("no trigger 'TriNothing'"));
}

TEST_F(WorldFixture, AnyStateTransitionsRestartTheirStateOnlyWhenAllowed) {
  Box b = MakeBox(world());
  b.animator->SetTrigger("TriOpen");
  // Well inside Open's 0.5 s, so its exit time does not interfere.
  StepSeconds(0.2, 0.05);
  b.animator->SetTrigger("TriOpen");  // allowed to restart itself
  StepFrames(1, 0.05);
  // The restart comes before the frame's time is added, which gives 0.05; without a restart the
  // state would read 0.25.
  EXPECT_NEAR(b.animator->currentStateTime(), 0.05f, 1e-4);
  b.animator->SetTrigger("TriClose");
  StepSeconds(0.1, 0.05);
  b.animator->SetTrigger("TriClose");  // not allowed: Close goes on
  StepFrames(1, 0.05);
  EXPECT_TRUE(b.animator->IsInState("Close"));
  // 0.1 + 0.05: the second trigger neither restarted Close nor held it up. A restart would read
  // 0.05.
  EXPECT_NEAR(b.animator->currentStateTime(), 0.15f, 1e-4);
  StepSeconds(0.5, 0.05);
  EXPECT_EQ(b.log->Times("End"), 1);
  // The trigger that could not be used is still waiting.
  EXPECT_TRUE(b.animator->IsTriggerSet("TriClose"));
}

TEST_F(WorldFixture, ADisabledAnimatorDoesNotAdvanceAndStartsAgainFromItsDefaultState) {
  Box b = MakeBox(world());
  b.animator->Play("Idle");
  StepSeconds(0.3, 0.05);
  b.animator->SetEnabled(false);
  StepSeconds(0.5, 0.05);
  // Ten frames passed while disabled, yet the state and the pose both stay where they stood at 0.3
  // s.
  EXPECT_NEAR(b.animator->currentStateTime(), 0.3f, 1e-4);
  EXPECT_NEAR(b.object->transform().localPosition().x, 0.3f, 1e-4);
  // A trigger set while disabled waits for it.
  b.animator->SetTrigger("TriOpen");
  b.animator->SetEnabled(true);
  // Enabling goes back to the default state at once but keeps the waiting trigger, which the next
  // frame uses to enter Open.
  EXPECT_TRUE(b.animator->IsInState("Hidden"));
  StepFrames(1);
  EXPECT_TRUE(b.animator->IsInState("Open"));
  // Deactivating the object counts as disabling; keepStateOnDisable keeps the state.
  b.object->SetActive(false);
  b.object->SetActive(true);
  EXPECT_TRUE(b.animator->IsInState("Hidden"));
  // With this set, the same off and on leaves Idle current instead of returning to Hidden.
  b.animator->keepStateOnDisable = true;
  b.animator->Play("Idle");
  b.object->SetActive(false);
  b.object->SetActive(true);
  EXPECT_TRUE(b.animator->IsInState("Idle"));
}

TEST_F(WorldFixture, AnUnscaledAnimatorRunsWhileTheGameIsPaused) {
  Box menu = MakeBox(world());
  Box game = MakeBox(world());
  menu.animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  menu.animator->Play("Idle");
  game.animator->Play("Idle");
  world().time().SetTimeScale(0);
  StepSeconds(0.4, 0.05);
  EXPECT_NEAR(menu.animator->currentStateTime(), 0.4f, 1e-4);
  // Exactly 0 and not merely near it: a time scale of 0 makes the scaled step zero.
  EXPECT_EQ(game.animator->currentStateTime(), 0.0f);
}

TEST_F(WorldFixture, AnEventThatDeactivatesItsObjectEndsTheClosingAnimation) {
  class Closer : public engine::Script<Closer> {
   public:
    static void RegisterMethods(engine::MethodRegistry<Closer>& r) {
      r.Add("DeactiveBox", &Closer::DeactiveBox);
    }
    void DeactiveBox() { gameObject().SetActive(false); }
  };
  auto c = BoxController();
  auto close = Ramp("BoxClose", 0.25f);
  // Both events lie at 0.25 s and are delivered in the order they were added, so the first
  // switches the object off before the second has its turn.
  close->AddEvent(0.25f, "DeactiveBox");
  close->AddEvent(0.25f, "End");  // after the object is off: not delivered
  c->states[2].clip = close;
  Box b = MakeBox(world());
  // Replaces the controller from MakeBox before a frame has run, so the box only ever plays the
  // changed Close clip.
  b.animator->controller = c;
  b.object->AddComponent<Closer>();
  b.animator->SetTrigger("TriClose");
  StepSeconds(0.5);
  EXPECT_FALSE(b.object->activeSelf());
  EXPECT_EQ(b.log->Times("End"), 0);
  // Opened again later, it starts from its default state and takes the trigger.
  b.object->SetActive(true);
  b.animator->SetTrigger("TriOpen");
  StepFrames(1);
  EXPECT_TRUE(b.animator->IsInState("Open"));
}

TEST_F(WorldFixture, AControllerFromJsonRunsLikeOneBuiltInCode) {
  // These clips are handed to the controller's parser as a second source: the controller names
  // "CamMenu" without defining it, while "Run" comes from its own list.
  auto clips = engine::ParseAnimationClips(R"([
    {"name": "CamMenu", "length": 1, "tracks": [{"property": "position.z", "keys": [[0, -5], [1, 0]]}]}
  ])");
  ASSERT_TRUE(clips) << clips.error;
  auto read = engine::ParseAnimatorController(R"({
    "name": "Camera",
    "defaultState": "CameraMenu",
    "clips": [{"name": "Run", "wrap": "loop", "length": 0.5,
               "tracks": [{"property": "position.y", "keys": [[0, 1], [0.5, 2]]}]}],
    "states": [
      {"name": "CameraIdle"},
      {"name": "CameraMenu", "clip": "CamMenu", "speed": 2},
      {"name": "CameraMenuRun", "clip": "Run"}
    ],
    "transitions": [
      {"from": "CameraMenu", "to": "CameraMenuRun", "exitTime": 1},
      {"from": "*", "to": "CameraIdle", "trigger": "TriReset", "toSelf": false}
    ],
    "triggers": ["TriSpare"]
  })",
                                              clips.clips);
  ASSERT_TRUE(read) << read.error;
  const AnimatorController& c = *read.value;
  ASSERT_EQ(c.states.size(), 3u);
  EXPECT_EQ(c.states[1].speed, 2.0f);
  EXPECT_FALSE(c.states[1].loop);
  EXPECT_TRUE(c.states[2].loop);  // from the clip's wrap
  EXPECT_EQ(c.states[0].clip, nullptr);
  auto* animator = world().CreateObject("Camera")->AddComponent<engine::Animator>();
  animator->controller = read.value;
  // The named default wins over the order of the states, in which CameraIdle comes first.
  EXPECT_TRUE(animator->IsInState("CameraMenu"));
  // The 1 s clip at speed 2 ends after 0.5 s, so 0.55 s is past the exit time.
  StepSeconds(0.55);
  EXPECT_TRUE(animator->IsInState("CameraMenuRun"));
  animator->SetTrigger("TriSpare");  // declared: no warning
  EXPECT_FALSE(LoggedContaining("TriSpare"));
  animator->SetTrigger("TriReset");
  StepFrames(1);
  EXPECT_TRUE(animator->IsInState("CameraIdle"));
}

TEST(AnimatorJson, BadControllersGiveAClearErrorAndNoController) {
  // The error is only a part of the expected message. Where it holds a path such as
  // "states[0].clip", the place of the mistake is checked too.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"states": []})", "non-empty array of states"},
      {R"({"name": "m", "states": [{"name": "A", "clip": "Missing"}]})",
       "states[0].clip: no clip 'Missing'"},
      {R"({"name": "m", "states": [{"name": "A"}, {"name": "A"}]})", "a second state 'A'"},
      {R"({"name": "m", "states": [{"name": "A"}], "transitions": [{"from": "*", "to": "B",
          "trigger": "T"}]})",
       "transitions[0]: no state 'B'"},
      {R"({"name": "m", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "needs a trigger or an exit time"},
      {R"({"name": "m", "defaultState": "Z", "states": [{"name": "A"}]})", "no default state 'Z'"},
      {R"({"name": "m", "states": [{"name": "A", "loop": 1}]})", "loop: expected true or false"},
      {R"({"name": "m", "states": [{"name": "A", "clip": {"name": "c", "wrap": 3}}]})",
       "clip.wrap: expected a text"},
  };
  for (const Case& c : cases) {
    // No clip list is passed, so a clip given by name, like "Missing", has to be found in the
    // controller itself.
    auto r = engine::ParseAnimatorController(c.json);
    EXPECT_FALSE(r) << c.json;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.json << "\n  gave: " << r.error;
  }
}

}  // namespace
