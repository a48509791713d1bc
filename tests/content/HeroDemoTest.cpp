// The demo variable: good scripts are played, a bad value is one clear error line and the game
// goes on without the demo.
#include "content/HeroDemo.h"

#include <cstdlib>

#include "GameFixture.h"

namespace {

class HeroDemoVariable : public testing_support::GameFixture {
 protected:
  // The environment belongs to the process and outlives the fixture, so a value left behind would
  // reach whichever test runs next.
  ~HeroDemoVariable() override { unsetenv("LANERUSH_HERO_DEMO"); }
};

TEST_F(HeroDemoVariable, ScriptsParseAndBadValuesSayWhatIsWrong) {
  struct Case {
    const char* value;
    size_t moves;       // 0: refused
    const char* error;  // part of the error when refused
  } cases[] = {
      {"1", 7, ""},
      {"1.0:up,2.5:left,3:item:magnet", 3, ""},
      {"0:skis,0.5:item:coin", 2, ""},
      {"abc:up", 0, "'abc:up' is not seconds:move"},
      {"1.0:up,2.0", 0, "'2.0' is not seconds:move"},
      {"1.0:sideways", 0, "'1.0:sideways'"},
      {"-1:up", 0, "'-1:up'"},
      {"2x:up", 0, "'2x:up'"},
      {"1:item:nothing", 0, "'1:item:nothing'"},
      {",", 0, "is not seconds:move"},
  };
  // Configure is called directly with each value, so this loop needs neither the variable nor a
  // running scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    content::HeroDemo demo;
    std::string error;
    const bool ok = demo.Configure(c.value, error);
    EXPECT_EQ(ok, c.moves > 0);
    // A refusal must leave no moves at all: "1.0:up,2.0" begins with a good entry, yet its
    // expected count is 0, not 1.
    EXPECT_EQ(demo.script.size(), c.moves);
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST_F(HeroDemoVariable, ABadValueIsAnErrorLineAndTheGameGoesOnWithoutTheDemo) {
  setenv("LANERUSH_HERO_DEMO", "abc:up", 1);
  engine::GameObject* host = world().CreateObject("Host");
  content::AddHeroDemoIfAsked(*host);
  // The refusal must leave the world without the component, not with one that has an empty script.
  EXPECT_EQ(world().FindObjectOfType<content::HeroDemo>(), nullptr);
  EXPECT_TRUE(LoggedContaining("LANERUSH_HERO_DEMO: 'abc:up' is not seconds:move"));
  StepFrames(3);

  // The final 1 makes setenv replace the bad value. The same host is asked again, which shows that
  // the variable is read at each call and that an earlier refusal is not remembered.
  setenv("LANERUSH_HERO_DEMO", "1.0:up", 1);
  content::AddHeroDemoIfAsked(*host);
  auto* demo = world().FindObjectOfType<content::HeroDemo>();
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(demo->script.size(), 1u);
}

}  // namespace
