// Calls by name: delayed and repeating calls, cancellation, inactive and destroyed owners, and
// messages with one argument.
#include "WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Only methods added in RegisterMethods can be reached by name. The counters and the label record
// which calls arrived and with what argument.
class Target : public engine::Script<Target> {
 public:
  static void RegisterMethods(engine::MethodRegistry<Target>& r) {
    r.Add("Ping", &Target::Ping);
    r.Add("Pong", &Target::Pong);
    r.Add("AddScore", &Target::AddScore);
    r.Add("SetLabel", &Target::SetLabel);
  }
  void Ping() { ++pings; }
  void Pong() { ++pongs; }
  void AddScore(int n) { score += n; }
  void SetLabel(const std::string& s) { label = s; }
  int pings = 0, pongs = 0, score = 0;
  std::string label;
};

class Invoke : public WorldFixture {
 protected:
  // Initialised after the WorldFixture base is constructed, so world() is already usable here.
  Target* target = world().CreateObject("T")->AddComponent<Target>();
};

TEST_F(Invoke, ADelayedCallRunsOnceAfterItsDelay) {
  target->Invoke("Ping", 0.1f);
  EXPECT_TRUE(target->IsInvoking("Ping"));
  // The fifth frame ends right at the delay, and a call due at that moment must run in it, not one
  // frame later.
  StepFrames(5, 0.02);  // 0.10 s
  EXPECT_EQ(target->pings, 1);
  EXPECT_FALSE(target->IsInvoking("Ping"));
  StepFrames(20, 0.02);
  EXPECT_EQ(target->pings, 1);
}

TEST_F(Invoke, RepeatingCallsRunAtTheirRateUntilCancelledByName) {
  target->InvokeRepeating("Ping", 0.0f, 0.1f);
  target->InvokeRepeating("Pong", 0.0f, 0.1f);
  // Both ends count: 1.0 s at a 0.1 s rate holds ten intervals and therefore eleven calls.
  StepSeconds(1.0, 0.02);
  EXPECT_EQ(target->pings, 11);  // at 0, 0.1, ..., 1.0
  target->CancelInvoke("Ping");
  EXPECT_FALSE(target->IsInvoking("Ping"));
  EXPECT_TRUE(target->IsInvoking("Pong"));
  EXPECT_TRUE(target->IsInvoking());
  StepSeconds(0.5, 0.02);
  EXPECT_EQ(target->pings, 11);
  EXPECT_GT(target->pongs, 11);
  target->CancelInvoke();
  EXPECT_FALSE(target->IsInvoking());
}

TEST_F(Invoke, ARepeatingCallCatchesUpInALongFrame) {
  target->InvokeRepeating("Ping", 0.0f, 0.05f);
  // The frame stays below the 1/3 s clamp, so its full length counts: 0.30 / 0.05 gives six
  // intervals, plus the call at 0.
  StepFrames(1, 0.3);  // calls due at 0, .05, ..., .30
  EXPECT_EQ(target->pings, 7);
}

TEST_F(Invoke, ADelayedCallStillRunsWhileItsObjectIsInactive) {
  target->Invoke("Ping", 0.1f);
  target->gameObject().SetActive(false);
  StepSeconds(0.2, 0.02);
  EXPECT_EQ(target->pings, 1);
}

// Kept outside the component, since the test reads it after the components are gone.
int hitsAfterDestroy = 0;

class Counted : public engine::Script<Counted> {
 public:
  static void RegisterMethods(engine::MethodRegistry<Counted>& r) { r.Add("Hit", &Counted::Hit); }
  void Hit() { ++hitsAfterDestroy; }
};

TEST_F(Invoke, ADelayedCallNeverRunsAfterItsObjectIsDestroyed) {
  // The counter outlives a single test, so a repeated run in the same process has to start from
  // zero.
  hitsAfterDestroy = 0;
  auto* now = world().CreateObject("Now")->AddComponent<Counted>();
  auto* deferred = world().CreateObject("Deferred")->AddComponent<Counted>();
  now->Invoke("Hit", 0.1f);
  deferred->InvokeRepeating("Hit", 0.1f, 0.1f);
  // Two ways to lose the owner before its call is due at 0.1 s: at once, or at the destroy point
  // of the first 0.02 s frame.
  world().DestroyImmediate(&now->gameObject());
  world().Destroy(&deferred->gameObject());
  StepSeconds(0.5, 0.02);
  EXPECT_EQ(hitsAfterDestroy, 0);
  // The calls must be removed from the queue, not merely skipped when their time comes.
  EXPECT_EQ(world().pendingInvokeCount(), 0u);
}

TEST_F(Invoke, AnUnknownNameIsAnErrorNotACall) {
  target->Invoke("Nope", 0.1f);
  EXPECT_TRUE(LoggedContaining("has no method 'Nope'"));
  // The name is checked when Invoke is called, so nothing is queued and no step is needed to see
  // the error.
  EXPECT_FALSE(target->IsInvoking());
}

TEST_F(Invoke, MessagesCarryOneArgumentAndReportMissingReceivers) {
  engine::GameObject& obj = target->gameObject();
  auto* second = obj.AddComponent<Target>();
  // The argument is sent as a double and arrives in an int parameter.
  EXPECT_TRUE(world().SendMessage(obj, "AddScore", 5.0));
  EXPECT_EQ(target->score, 5);
  EXPECT_EQ(second->score, 5);  // every component with the method receives it
  EXPECT_TRUE(world().SendMessage(obj, "SetLabel", std::string("hello")));
  EXPECT_EQ(target->label, "hello");
  EXPECT_TRUE(world().SendMessage(obj, "Ping"));
  EXPECT_EQ(target->pings, 1);

  EXPECT_FALSE(world().SendMessage(obj, "Missing", 1.0));
  EXPECT_TRUE(LoggedContaining("has no receiver"));
  // A text where a number is expected is refused, not converted.
  world().SendMessage(obj, "AddScore", std::string("7"));
  // A converted "7" would have made the score 12.
  EXPECT_EQ(target->score, 5);
  EXPECT_TRUE(LoggedContaining("does not fit"));
}

TEST_F(Invoke, ADerivedClassInheritsAndOverridesNames) {
  class Derived : public engine::Script<Derived, Target> {
   public:
    static void RegisterMethods(engine::MethodRegistry<Derived>& r) {
      // Registers another method under an inherited name. "Ping" then reaches DoublePing and adds
      // 2, while "Pong", not registered here, is found through Target and adds 1.
      r.Add("Ping", &Derived::DoublePing);
    }
    void DoublePing() { pings += 2; }
  };
  auto* d = world().CreateObject("D")->AddComponent<Derived>();
  EXPECT_TRUE(d->CallMethod("Ping"));
  EXPECT_TRUE(d->CallMethod("Pong"));
  EXPECT_EQ(d->pings, 2);
  EXPECT_EQ(d->pongs, 1);
}

}  // namespace
