// Routines: each kind of wait, nesting, and stopping with the owner.
#include <vector>

#include "WorldFixture.h"

namespace {

using engine::Routine;
using engine::WaitFrame;
using engine::WaitSeconds;
using engine::WaitUntil;
using testing_support::WorldFixture;

// Steps coroutines owned by a script frame by frame and follows them through the strings or ticks
// they record. A routine runs at once up to its first wait; after that it moves on only when a
// stepped frame finds the wait fulfilled, be it scaled seconds, a frame, a condition, a request's
// IsDone or a nested routine. The tests choose frame lengths so that a wait ends on a known step.
// They also check that routines end with their owner's deactivation or destruction, and that the
// world's count of live routines returns to zero.
struct FakeRequest {
  bool done = false;
  bool IsDone() const { return done; }
};

class Host : public engine::Script<Host> {
 public:
  std::vector<std::string> log;
  bool flag = false;
  FakeRequest request;

  Routine Waits() {
    log.push_back("begin");
    co_await WaitSeconds(0.1f);
    log.push_back("after seconds");
    co_await WaitFrame();
    log.push_back("after frame");
    co_await WaitUntil([this] { return flag; });
    log.push_back("after condition");
    co_await request;
    log.push_back("after request");
  }
  Routine Child() {
    co_await WaitSeconds(0.05f);
    log.push_back("child done");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent resumed");
  }
  Routine Forever() {
    for (;;) {
      co_await WaitFrame();
      log.push_back("tick");
    }
  }
};

class Routines : public WorldFixture {
 protected:
  // Initialised after the WorldFixture base, so the world already exists when the object is
  // created.
  Host* host = world().CreateObject("H")->AddComponent<Host>();
};

TEST_F(Routines, ResumeAfterEachKindOfWait) {
  host->StartRoutine(host->Waits());
  EXPECT_EQ(host->log, std::vector<std::string>{"begin"});  // runs at once up to its first wait
  // Four steps make 0.08 s, short of the 0.1 s wait; the fifth completes it.
  StepFrames(4, 0.02);
  EXPECT_EQ(host->log.size(), 1u);
  StepFrames(1, 0.02);  // 0.10 s
  EXPECT_EQ(host->log.back(), "after seconds");
  StepFrames(1, 0.02);
  EXPECT_EQ(host->log.back(), "after frame");
  StepFrames(3, 0.02);
  EXPECT_EQ(host->log.back(), "after frame");
  host->flag = true;
  StepFrames(1, 0.02);
  EXPECT_EQ(host->log.back(), "after condition");
  host->request.done = true;
  StepFrames(1, 0.02);
  EXPECT_EQ(host->log.back(), "after request");
  EXPECT_EQ(world().liveRoutineCount(), 0u);
}

TEST_F(Routines, ScaledWaitsPauseWithTimeScaleZero) {
  host->StartRoutine(host->Waits());
  world().time().SetTimeScale(0);
  // These 0.6 s of frames count for nothing at scale zero, so the full 0.1 s, five steps, is still
  // to be waited afterwards.
  StepFrames(30, 0.02);
  EXPECT_EQ(host->log.size(), 1u);
  world().time().SetTimeScale(1);
  StepFrames(5, 0.02);
  EXPECT_EQ(host->log.back(), "after seconds");
}

TEST_F(Routines, AnAwaitedRoutineRunsToItsEndFirst) {
  host->StartRoutine(host->Parent());
  // Two steps make 0.04 s, under the child's 0.05 s. The third passes it, and the parent resumes
  // within that same frame.
  StepFrames(2, 0.02);
  EXPECT_TRUE(host->log.empty());
  StepFrames(1, 0.02);
  EXPECT_EQ(host->log, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(Routines, StopWithTheirOwnersDeactivationOrDestructionOrByRequest) {
  host->StartRoutine(host->Forever());
  StepFrames(3);
  EXPECT_EQ(host->log.size(), 3u);
  host->gameObject().SetActive(false);
  host->gameObject().SetActive(true);  // not restarted by reactivation
  StepFrames(3);
  EXPECT_EQ(host->log.size(), 3u);
  EXPECT_EQ(world().liveRoutineCount(), 0u);

  engine::RoutineId id = host->StartRoutine(host->Forever());
  StepFrames(2);
  host->StopRoutine(id);
  StepFrames(2);
  // Three ticks from the first routine and two from this one; the frames after StopRoutine add
  // none.
  EXPECT_EQ(host->log.size(), 5u);

  host->StartRoutine(host->Forever());
  host->StartRoutine(host->Parent());
  // Parent is suspended inside Child here, so the nested routine has to go with the owner too.
  world().DestroyImmediate(&host->gameObject());
  StepFrames(5);  // the sanitizers catch a resumed routine of a destroyed owner
  EXPECT_EQ(world().liveRoutineCount(), 0u);
}

TEST_F(Routines, ARoutineMayStopItselfAndItsSiblings) {
  class SelfStopper : public engine::Script<SelfStopper> {
   public:
    int ticks = 0;
    Routine Run() {
      for (;;) {
        co_await WaitFrame();
        // Both routines share the counter, so the second one reaches 2 in the first frame and
        // stops its sibling and itself while it is running. The remaining four frames add no
        // ticks.
        if (++ticks == 2) StopAllRoutines();
      }
    }
  };
  auto* s = world().CreateObject("S")->AddComponent<SelfStopper>();
  s->StartRoutine(s->Run());
  s->StartRoutine(s->Run());
  StepFrames(5);
  EXPECT_EQ(s->ticks, 2);
  EXPECT_EQ(world().liveRoutineCount(), 0u);
}

TEST_F(Routines, AnInactiveOwnerCannotStartOne) {
  host->gameObject().SetActive(false);
  // An id of 0 means that no routine was started.
  EXPECT_EQ(host->StartRoutine(host->Forever()), 0u);
  EXPECT_TRUE(LoggedContaining("is not active"));
}

}  // namespace
