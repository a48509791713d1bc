// The world's look: the curved world's wander, the balloon ride's fog, the signal lights, the
// sky, the spinning models and the particle turn.
#include "GameFixture.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "floor/Modules.h"
#include "track/ChangeHeightFog.h"
#include "track/ChangeLightFence.h"
#include "track/CurvedController.h"
#include "track/RotateParticleSpeed.h"
#include "track/RotateQuads.h"
#include "track/RotateSkyBox.h"
#include "floor/RotateZModels.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// At this step, fifty frames make one simulated second.
constexpr double kStep = 0.02;  // one physics step per frame

// Both components go on one object because the controller finds its CurvedWorld with GetComponent
// on its own object.
CurvedController* MakeCurve(engine::World& w) {
  GameObject* o = w.CreateObject("CurvedWorld");
  o->AddComponent<engine::CurvedWorld>();
  return o->AddComponent<CurvedController>();
}

// Play status and limits of 5 either way would let the bend move, so only the setting can hold it
// at 0. Start reads that setting and switches the whole object off, which is why activeSelf is
// checked as well.
TEST_F(GameFixture, TheCurvedWorldStaysStraightWhenTheSettingIsOff) {
  Modules::curvedWorld = 0;
  Modules::statusGame = StatusGame::play;
  CurvedController* c = MakeCurve(world());
  c->maxXBend = 5;
  c->minXBend = -5;
  StepFrames(50, kStep);
  EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_EQ(c->gameObject().GetComponent<engine::CurvedWorld>()->horizontalBend(), 0);
}

// In the menu FixedUpdate returns before it touches a channel, so mesRunXBend keeps its initial
// false. In play the horizontal bend must wander to both sides without leaving its limits, and the
// vertical bias must do the same in a range that lies wholly above zero.
TEST_F(GameFixture, EachBendAmountDriftsBetweenItsLimitsOnlyInPlay) {
  Modules::statusGame = StatusGame::menu;
  CurvedController* c = MakeCurve(world());
  c->maxXBend = 2, c->minXBend = -2;
  c->maxYBias = 30, c->minYBias = 0;
  auto* curve = c->gameObject().GetComponent<engine::CurvedWorld>();
  StepFrames(20, kStep);
  EXPECT_FALSE(c->mesRunXBend) << "nothing moves in the menu";

  Modules::statusGame = StatusGame::play;
  // The drawn pace is multiplied by speedGame, so a factor of 1 lets the loop check valueXBend
  // against the plain speed range.
  Modules::speedGame = 1.0f;
  float lo = 0, hi = 0;
  bool reversed = false;
  float lastStep = 0;
  // The run has to be long: at no more than 0.01 a step, the bend needs at least 200 steps from 0
  // to a limit of 2 and 400 from one limit to the other.
  for (int i = 0; i < 3000; ++i) {
    StepFrames(1, kStep);
    lo = std::min(lo, curve->horizontalBend());
    hi = std::max(hi, curve->horizontalBend());
    // At a limit the channel stops for one step while valueXBend still holds the old pace, so the
    // pace is looked at only while the channel runs.
    if (c->mesRunXBend) {
      EXPECT_GE(c->valueXBend, -0.01f);
      EXPECT_LE(c->valueXBend, 0.01f);
      // The pace stays the same between two draws, so a change of sign means that a new one was
      // drawn at a limit. A lastStep of 0 means that no pace has been seen yet.
      if (lastStep != 0 && (lastStep > 0) != (c->valueXBend > 0)) reversed = true;
      lastStep = c->valueXBend;
    }
    EXPECT_GE(curve->verticalBias(), 0);
    EXPECT_LE(curve->verticalBias(), 30);
  }
  EXPECT_GE(lo, -2);
  EXPECT_LE(hi, 2);
  EXPECT_LT(lo, -0.5f);
  EXPECT_GT(hi, 0.5f);
  EXPECT_TRUE(reversed) << "a limit draws a new pace, of either sign";
}

// The first step only draws a pace and sets the flag. The second adds it, passes the upper limit
// of 0, is put back to 0 and clears the flag. The flag is therefore true after steps 0, 2, 4 and
// so on.
TEST_F(GameFixture, AChannelWithBothLimitsZeroStaysAtZeroDrawingEverySecondStep) {
  Modules::statusGame = StatusGame::play;
  CurvedController* c = MakeCurve(world());
  // A pace of exactly 0 would cross neither limit and leave the channel running, which would break
  // the alternation checked below.
  c->speedYBend = {0.004f, 0.008f};  // always away from the limits
  auto* curve = c->gameObject().GetComponent<engine::CurvedWorld>();
  for (int i = 0; i < 10; ++i) {
    StepFrames(1, kStep);
    EXPECT_EQ(curve->verticalBend(), 0);
    EXPECT_EQ(c->mesRunYBend, i % 2 == 0) << "step " << i;
  }
}

// A height of the hero with the fog distances and the backdrop's alpha expected there.
struct FogCase {
  float height;
  float start, end, alpha;
};

TEST_F(GameFixture, TheBalloonRideDrawsTheFogInAndFadesTheCityWithHeight) {
  auto city = engine::Material::Create("City", engine::Color(0.4f, 0.5f, 0.6f, 1));
  auto* fog = world().CreateObject("MainCamera")->AddComponent<ChangeHeightFog>();
  fog->matBGFakeCity = city;
  // The fade takes red, green and blue from colorOrigin, which is white by default; without this
  // line the check on red would not find 0.4.
  fog->colorOrigin = city->color();
  Modules::mainCharacter = world().CreateObject("Hero");
  Modules::statusGame = StatusGame::flyScene;
  engine::RenderSettings& look = engine::RenderSettings::Of(world());
  // With a maxHeight of 50, height 25 is half way: 70 - 35 = 35, 130 - 65 = 65 and alpha 0.5. At
  // 50 the end would come to 0 but is held at its lowest value of 30, and at 80 the start and the
  // alpha would go negative but stay at 0.
  for (const FogCase& f : {FogCase{0, 70, 130, 1}, FogCase{25, 35, 65, 0.5f}, FogCase{50, 0, 30, 0},
                           FogCase{80, 0, 30, 0}}) {
    Modules::mainCharacter->transform().SetPosition({0, f.height, 0});
    StepFrames(1, kStep);
    EXPECT_FLOAT_EQ(look.fogStartDistance, f.start) << "height " << f.height;
    EXPECT_FLOAT_EQ(look.fogEndDistance, f.end) << "height " << f.height;
    EXPECT_FLOAT_EQ(city->color().a, f.alpha) << "height " << f.height;
    EXPECT_FLOAT_EQ(city->color().r, 0.4f);
  }
  // Outside the ride nothing changes; the reset brings the fog and the city back.
  Modules::statusGame = StatusGame::play;
  Modules::mainCharacter->transform().SetPosition({0, 25, 0});
  StepFrames(1, kStep);
  // This is the 0 left over from height 80; a step of the ride at height 25 would have written 35.
  EXPECT_FLOAT_EQ(look.fogStartDistance, 0);
  fog->ResetValue();
  EXPECT_FLOAT_EQ(look.fogStartDistance, 70);
  EXPECT_FLOAT_EQ(look.fogEndDistance, 130);
  EXPECT_EQ(city->color(), fog->colorOrigin);
}

class LightFence : public GameFixture {
 protected:
  // The colours the light shows, change after change.
  std::vector<std::string> LightCycle(bool withYellow);
};

// Each call builds its own lamp and watches only that lamp's mesh, so one test can call it twice
// in the same world.
std::vector<std::string> LightFence::LightCycle(bool withYellow) {
  engine::World& w = world();
  auto red = engine::Material::Create("red", engine::Color(1, 0, 0, 1));
  auto green = engine::Material::Create("green", engine::Color(0, 1, 0, 1));
  auto yellow = engine::Material::Create("yellow", engine::Color(1, 1, 0, 1));
  GameObject* lamp = w.CreateObject("Light");
  auto* mesh = lamp->AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere, red);
  auto* light = lamp->AddComponent<ChangeLightFence>();
  light->lightRed = red;
  light->lightGreen = green;
  // Without this the material stays null, and the light passes from green straight to red.
  if (withYellow) light->lightYellow = yellow;
  std::vector<std::string> seen;
  // The lamp is built showing red, so starting from that name keeps the first red out of the list
  // and makes green the first entry.
  std::string last = "red";
  for (int frame = 0; frame < 60 * 60 && seen.size() < 7; ++frame) {
    StepFrames(1, 1.0 / 60);
    const std::string now = mesh->sharedMaterial()->name();
    if (now != last) seen.push_back(now);
    last = now;
  }
  return seen;
}

TEST_F(LightFence, TheLightGoesRedGreenYellowAndWithoutYellowRedGreen) {
  EXPECT_EQ(LightCycle(true), (std::vector<std::string>{"green", "yellow", "red", "green", "yellow",
                                                        "red", "green"}));
  EXPECT_EQ(LightCycle(false),
            (std::vector<std::string>{"green", "red", "green", "red", "green", "red", "green"}));
}

// Materials are compared by pointer, and the time since the last change is measured in whole
// frames.
TEST_F(LightFence, EachLightHoldsFiveToTenSeconds) {
  GameObject* lamp = world().CreateObject("Light");
  auto red = engine::Material::Create("red", engine::Color(1, 0, 0, 1));
  auto* mesh = lamp->AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere, red);
  auto* light = lamp->AddComponent<ChangeLightFence>();
  light->lightRed = red;
  light->lightGreen = engine::Material::Create("green", engine::Color(0, 1, 0, 1));
  const engine::Material* last = mesh->sharedMaterial().get();
  double since = 0;
  int changes = 0;
  for (int frame = 0; frame < 60 * 80; ++frame) {
    StepFrames(1, 0.05);
    since += 0.05;
    if (mesh->sharedMaterial().get() == last) continue;
    last = mesh->sharedMaterial().get();
    // A change is noticed only at the end of a 0.05 s frame, so a measured hold can be off by one
    // frame; 0.06 covers that and the rounding of the sum.
    EXPECT_GE(since, 5 - 0.06);
    EXPECT_LE(since, 10 + 0.06);
    since = 0;
    ++changes;
  }
  EXPECT_GE(changes, 7);
}

TEST_F(GameFixture, TheSkyTurnsWithTimeExceptAtTheLowEffectLevel) {
  auto sky = std::make_shared<engine::Material>("Sky", engine::ShaderKind::Sky);
  auto* turn = world().CreateObject("Sky")->AddComponent<RotateSkyBox>();
  turn->myMatSky = sky;
  turn->speed = 2;
  for (int level : {0, 1}) {
    Modules::reducedEffect = level;
    StepSeconds(1.0, 0.02);
    // The angle follows the world's total time, not the time spent at this level, so the second
    // pass also includes the seconds before it.
    EXPECT_NEAR(sky->GetFloat(engine::Material::kRotation), world().time().time() * 2, 1e-3);
  }
  Modules::reducedEffect = 2;  // Low
  // The low level must leave the last angle exactly as it was, hence the comparison without a
  // tolerance.
  const float frozen = sky->GetFloat(engine::Material::kRotation);
  StepSeconds(1.0, 0.02);
  EXPECT_EQ(sky->GetFloat(engine::Material::kRotation), frozen);
}

TEST_F(GameFixture, QuadsSpinForeverModelsOnlyWhenStartedAndStopAtTheirAngle) {
  auto* quad = world().CreateObject("Quad")->AddComponent<RotateQuads>();
  auto* model = world().CreateObject("Board")->AddComponent<RotateZModels>();
  // Nothing else in the test sets an angle about y, so finding 30 there at the end shows that
  // stopping puts the model at originAngle instead of leaving it at 20 about z.
  model->originAngle = {0, 30, 0};
  StepFrames(10, 0.02);  // 0.2 s at 100 degrees per second
  EXPECT_NEAR(quad->transform().eulerAngles().z, 20, 1e-3);
  EXPECT_NEAR(model->transform().eulerAngles().z, 0, 1e-3);
  model->StartRotate();
  StepFrames(10, 0.02);
  EXPECT_NEAR(model->transform().eulerAngles().z, 20, 1e-3);
  model->StopRotate();
  StepFrames(10, 0.02);
  const engine::Vector3 rest = model->transform().eulerAngles();
  EXPECT_NEAR(rest.y, 30, 1e-3);
  EXPECT_NEAR(rest.z, 0, 1e-3);
}

// The upright screen expects -135 and both wide ones -110, however wide they are.
TEST_F(GameFixture, TheSpeedLinesTurnByTheScreensShape) {
  struct Screen {
    int width, height;
    float angle;
  };
  auto* lines = world().CreateObject("ParSpeedLines")->AddComponent<RotateParticleSpeed>();
  for (const Screen& s :
       {Screen{480, 800, -135}, Screen{800, 480, -110}, Screen{2000, 900, -110}}) {
    world().input().SetScreenSize(s.width, s.height);
    StepFrames(1);
    // Euler angles may be read back a full turn away, 225 for -135, so the difference is taken
    // around the circle.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(lines->transform().eulerAngles().y, s.angle), 0, 1e-3)
        << s.width << " x " << s.height;
    EXPECT_EQ(RotateParticleSpeed::AngleFor(s.width, s.height, 15), s.angle);
  }
  EXPECT_EQ(RotateParticleSpeed::AngleFor(800, 0, 15), -135) << "no height: as a portrait";
}

}  // namespace
