// The frame loop: callback order across objects, physics steps per frame, time scale, Start
// timing of components made during a frame, destruction at the frame's destroy point, scenes.
#include <string>
#include <vector>

#include "WorldFixture.h"

namespace {

using engine::GameObject;
using testing_support::WorldFixture;

// Recorder callbacks have no route to the test fixture, so they write through this pointer. It is
// set only while a FrameOrder test object lives. Note drops its line when the pointer is null.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

// Each callback logs its own name and the tag as it stands at the moment of the call. A tag set
// too late therefore shows up in the journal as "?".
class Recorder : public engine::Script<Recorder> {
 public:
  std::string tag = "?";
  void Awake() override { Note("Awake " + tag); }
  void OnEnable() override { Note("OnEnable " + tag); }
  void Start() override { Note("Start " + tag); }
  void FixedUpdate() override { Note("FixedUpdate " + tag); }
  void Update() override { Note("Update " + tag); }
  void LateUpdate() override { Note("LateUpdate " + tag); }
  void OnDisable() override { Note("OnDisable " + tag); }
  void OnDestroy() override { Note("OnDestroy " + tag); }
};

// Counts on the component itself instead of in the journal, so tests outside the FrameOrder
// fixture can use it too.
class StepCounter : public engine::Script<StepCounter> {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class FrameOrder : public WorldFixture {
 protected:
  FrameOrder() { journal = &lines; }
  // Runs before the lines member and the WorldFixture base are destroyed. A callback that fires
  // while the base is torn down then finds null instead of a dead vector.
  ~FrameOrder() override { journal = nullptr; }

  // The tag is set only after AddComponent returns. Inside a scene builder the callbacks wait for
  // it, but when creation callbacks run at once, as for a component made in an Update, Awake and
  // OnEnable have already logged "?".
  Recorder* Make(const std::string& tag, GameObject* parent = nullptr) {
    GameObject* o = world().CreateObject(tag, parent);
    auto* r = o->AddComponent<Recorder>();
    r->tag = tag;
    return r;
  }
  std::vector<std::string> lines;
};

TEST_F(FrameOrder, CreationThenStartThenTheFirstFrameAcrossObjects) {
  world().RegisterScene("Two", [this](engine::World&) {
    Make("A");
    Make("B");
  });
  world().LoadScene("Two");
  // A builder runs in a batch: creation callbacks wait for its end (so fields set after
  // AddComponent are in place), and every Awake comes before any OnEnable.
  ASSERT_EQ(lines, (std::vector<std::string>{"Awake A", "Awake B", "OnEnable A", "OnEnable B"}));
  lines.clear();
  // A 0.02 s frame holds exactly one physics step, so each object gets a single FixedUpdate
  // between Start and Update.
  StepFrames(1, 0.02);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Start A", "Start B", "FixedUpdate A", "FixedUpdate B",
                                      "Update A", "Update B", "LateUpdate A", "LateUpdate B"}));
}

TEST_F(FrameOrder, AComponentMadeDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  class Spawner : public engine::Script<Spawner> {
   public:
    bool done = false;
    void Update() override {
      // Without this guard the second frame would create another object, and its "Awake ?" and
      // "OnEnable ?" would mix into the lines compared there.
      if (done) return;
      done = true;
      auto* r = world().CreateObject("Late")->AddComponent<Recorder>();
      r->tag = "Late";
    }
  };
  world().CreateObject("S")->AddComponent<Spawner>();
  StepFrames(1, 0.02);
  // Awake and OnEnable run inside AddComponent, before the tag is assigned. The new component gets
  // no Start and not even a LateUpdate in the frame that made it.
  EXPECT_EQ(lines, (std::vector<std::string>{"Awake ?", "OnEnable ?"}));
  lines.clear();
  StepFrames(1, 0.02);
  EXPECT_EQ(lines, (std::vector<std::string>{"Start Late", "FixedUpdate Late", "Update Late",
                                             "LateUpdate Late"}));
}

// One frame length, repeated once per entry of expected. With steps of 0.02 s, a 0.05 s frame runs
// 2 steps and leaves 0.01 s; the next frame then has 0.06 s and runs 3.
struct StepCase {
  double frameSeconds;
  std::vector<int> expected;  // physics steps in consecutive frames
};

class FixedSteps : public WorldFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedSteps, PerFrameCountsFollowTheAccumulatorAndTheCap) {
  auto* counter = world().CreateObject("C")->AddComponent<StepCounter>();
  std::vector<int> got;
  for (size_t i = 0; i < GetParam().expected.size(); ++i) {
    // The counter runs on over all frames, so the difference from this value is what one frame
    // contributed. The world's own count must agree with it.
    int before = counter->steps;
    world().Step(GetParam().frameSeconds);
    got.push_back(counter->steps - before);
    EXPECT_EQ(world().fixedStepsLastFrame(), got.back());
  }
  EXPECT_EQ(got, GetParam().expected);
}

// The 1/3 s case also checks that leftover time cannot lift a later frame over the cap. Carrying
// 0.0133 s into the second frame would give 0.3467 s, enough for 17 steps, yet 16 is expected each
// time.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, FixedSteps,
    ::testing::Values(StepCase{0.01, {0, 1, 0, 1, 0, 1}}, StepCase{0.02, {1, 1, 1, 1, 1, 1}},
                      StepCase{0.05, {2, 3, 2, 3, 2, 3}},
                      // a long frame is clamped to 1/3 s: 16 steps at most
                      StepCase{0.5, {16, 16, 16, 16}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so the seconds
      // become whole milliseconds. Adding 0.5 makes the truncating cast round: 0.05 gives 50.5 and
      // then "Frame50ms".
      return "Frame" + std::to_string(static_cast<int>(info.param.frameSeconds * 1000 + 0.5)) +
             "ms";
    });

TEST_F(WorldFixture, TimeScaleZeroStopsPhysicsStepsAndGameTime) {
  auto* counter = world().CreateObject("C")->AddComponent<StepCounter>();
  StepFrames(5, 0.02);
  ASSERT_EQ(counter->steps, 5);
  double gameTime = world().time().time();
  world().time().SetTimeScale(0);
  StepFrames(10, 0.02);
  EXPECT_EQ(counter->steps, 5);
  EXPECT_DOUBLE_EQ(world().time().time(), gameTime);
  // Unscaled time goes on through the pause: 5 + 10 frames of 0.02 s make 0.3 s.
  EXPECT_NEAR(world().time().unscaledTime(), 0.3, 1e-9);
  world().time().SetTimeScale(1);
  StepFrames(1, 0.02);
  // One frame after the pause adds just one step. Had the ten paused frames piled up in the
  // accumulator, the count would jump past 6.
  EXPECT_EQ(counter->steps, 6);
}

TEST_F(FrameOrder, ActivationCallbacksFollowTheHierarchy) {
  Recorder* parent = Make("P");
  Make("C", &parent->gameObject());
  lines.clear();
  // Only the parent is switched, yet the child's component is called as well. The parent comes
  // first in both directions; disabling does not reverse the order.
  parent->gameObject().SetActive(false);
  EXPECT_EQ(lines, (std::vector<std::string>{"OnDisable P", "OnDisable C"}));
  lines.clear();
  parent->gameObject().SetActive(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"OnEnable P", "OnEnable C"}));
}

TEST_F(FrameOrder, AnObjectFirstActivatedLaterIsCreatedThen) {
  GameObject* o = world().CreateObject("Off");
  // Must come before AddComponent, or Awake and OnEnable would run at once. Held back until
  // activation, they also see the finished tag.
  o->SetActive(false);
  o->AddComponent<Recorder>()->tag = "Off";
  StepFrames(2);
  EXPECT_TRUE(lines.empty());
  o->SetActive(true);
  StepFrames(1);
  // An ASSERT, because the lines below index the vector and must not run on a shorter one.
  // Whatever follows Start in that frame is left unchecked.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Awake Off");
  EXPECT_EQ(lines[1], "OnEnable Off");
  EXPECT_EQ(lines[2], "Start Off");
}

TEST_F(FrameOrder, ADisabledComponentIsSkippedAndStartsWhenEnabled) {
  Recorder* r = Make("R");
  // Disabled before any frame has run, so Start is still owed. It comes in the first frame after
  // enabling, ahead of that frame's FixedUpdate.
  r->SetEnabled(false);
  lines.clear();
  StepFrames(2);
  EXPECT_TRUE(lines.empty());
  lines.clear();
  r->SetEnabled(true);
  StepFrames(1, 0.02);
  EXPECT_EQ(lines, (std::vector<std::string>{"OnEnable R", "Start R", "FixedUpdate R", "Update R",
                                             "LateUpdate R"}));
}

TEST_F(FrameOrder, DestroyTakesEffectAtTheDestroyPointAndDelayedDestroyLater) {
  Recorder* now = Make("Now");
  Recorder* later = Make("Later");
  // A Ref turns false once its component is destroyed, while the raw pointers would dangle. After
  // the destroy point only the Refs may be tested.
  engine::Ref<Recorder> nowRef(now), laterRef(later);
  StepFrames(1);
  lines.clear();

  world().Destroy(&now->gameObject());
  world().Destroy(&later->gameObject(), 0.5f);
  EXPECT_TRUE(nowRef);  // still there for the rest of the frame
  StepFrames(1);
  EXPECT_FALSE(nowRef);
  EXPECT_TRUE(laterRef);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "OnDestroy Now"), lines.end());
  // Updates of the frame ran before the destroy point.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LateUpdate Now"), lines.end());

  // Together with the frame stepped above, 0.45 s must still fall short of the 0.5 s delay. The
  // further 0.1 s brings the total past 0.55 s.
  StepSeconds(0.45);
  EXPECT_TRUE(laterRef);
  StepSeconds(0.1);
  EXPECT_FALSE(laterRef);
}

TEST_F(WorldFixture, LoadingASceneReplacesItsObjectsButKeepsPersistentOnes) {
  world().RegisterScene("First", [](engine::World& w) { w.CreateObject("FirstThing"); });
  world().RegisterScene("Second", [](engine::World& w) { w.CreateObject("SecondThing"); });
  world().LoadScene("First");
  GameObject* keeper = world().CreateObject("Keeper");
  world().CreateObject("Child", keeper);
  world().DontDestroyOnLoad(keeper->GetChild(0));  // keeps its root
  EXPECT_EQ(world().sceneName(), "First");

  // Called outside a frame, the load is complete on return, so the lookups need no step in
  // between.
  world().LoadScene("Second");
  EXPECT_EQ(world().Find("FirstThing"), nullptr);
  EXPECT_NE(world().Find("SecondThing"), nullptr);
  EXPECT_NE(world().Find("Keeper/Child"), nullptr);
  EXPECT_EQ(world().sceneName(), "Second");

  // Inside a frame the load waits for the destroy point.
  class Loader : public engine::Script<Loader> {
   public:
    // The loader belongs to the scene being replaced and goes with it, so the request is not
    // repeated in later frames.
    void Update() override { world().LoadScene("First"); }
  };
  world().CreateObject("L")->AddComponent<Loader>();
  StepFrames(1);
  EXPECT_NE(world().Find("FirstThing"), nullptr);
  EXPECT_EQ(world().Find("SecondThing"), nullptr);

  world().LoadScene("Missing");
  EXPECT_TRUE(LoggedContaining("no scene named 'Missing'"));
  EXPECT_EQ(world().sceneName(), "First");
}

TEST_F(FrameOrder, APreparedSceneWaitsUnseenThenStartsAsAPlainLoadWould) {
  // A scene whose build interleaves roots, children and a component added to an earlier object:
  // the order of its callbacks is the order of the build.
  auto build = [this](engine::World& w) {
    Recorder* a = Make("A");
    Make("B");
    Make("A1", &a->gameObject());
    // A second Recorder on A, added after B and A1 exist. Its place in the callback order tells
    // build order apart from an order that goes object by object.
    a->gameObject().AddComponent<Recorder>()->tag = "A+";
    GameObject* off = w.CreateObject("Off");
    off->SetActive(false);
    Make("OffChild", off);
  };
  world().RegisterScene("Next", build);
  // The lines of the creation callbacks and of one frame without a physics step (which steps
  // the accumulator leaves to chance here).
  auto calls = [this] {
    // Edits lines in place, then returns a copy. The rfind with position 0 matches only at the
    // start of a line.
    std::erase_if(lines, [](const std::string& l) {
      return l.find("Here") != std::string::npos || l.rfind("FixedUpdate", 0) == 0;
    });
    return lines;
  };
  world().LoadScene("Next");
  StepFrames(1);
  // The reference run: the same scene loaded without preparation, creation callbacks and first
  // frame together.
  const std::vector<std::string> plain = calls();

  world().RegisterScene("Here", [this](engine::World&) { Make("Here"); });
  world().LoadScene("Here");
  StepFrames(1);
  // Drops the callbacks from replacing the first scene and creating "Here", so what follows was
  // logged while "Next" lay prepared.
  lines.clear();
  world().PrepareScene("Next");
  EXPECT_TRUE(world().ScenePrepared("Next"));
  StepFrames(3);
  for (const std::string& line : lines)
    EXPECT_NE(line.find("Here"), std::string::npos)
        << "a prepared scene is not called back: " << line;
  EXPECT_EQ(world().FindObjectOfType<Recorder>()->tag, "Here") << "nor found as active";
  // The path lookup does reach prepared objects, although they are inactive in the hierarchy. The
  // ASSERT protects the dereference in the next check.
  ASSERT_NE(world().Find("A/A1"), nullptr);
  EXPECT_FALSE(world().Find("A/A1")->activeInHierarchy());
  lines.clear();
  world().LoadScene("Next");
  StepFrames(1);
  // Has to be checked before calls(), which erases every line that mentions "Here".
  EXPECT_EQ(lines.front(), "OnDisable Here");
  EXPECT_EQ(calls(), plain);
  EXPECT_FALSE(world().ScenePrepared("Next"));

  // A load of another scene drops what was prepared.
  world().PrepareScene("Here");
  world().LoadScene("Next");
  EXPECT_EQ(world().Find("Here"), nullptr);
  world().PrepareScene("Missing");
  EXPECT_TRUE(LoggedContaining("no scene named 'Missing'"));
}

}  // namespace
