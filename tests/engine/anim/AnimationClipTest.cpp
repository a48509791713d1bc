// Clip data: keyframe interpolation on nested children and widgets, and reading from JSON.
#include <cstring>
#include <random>
#include <vector>

#include "AnimTestSupport.h"
#include "WorldFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ClipBinding.h"
#include "engine/ui/Widgets.h"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Interpolation;
using testing_support::WorldFixture;

// Plays the clip through an Animation component on the hero, so the track paths start below the
// hero and reach a grandchild. The three tracks cover rising and falling linear keys and stepped
// ones.
TEST_F(WorldFixture, KeysInterpolateOnANestedChildsPositionAndRotation) {
  engine::GameObject* hero = world().CreateObject("Hero");
  engine::GameObject* body = world().CreateObject("Body", hero);
  engine::GameObject* arm = world().CreateObject("ArmL", body);
  // Three different values, so that x and z, which no track names, can be recognised as kept.
  arm->transform().SetLocalPosition({7, 8, 9});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "swing";
  clip->length = 2.0f;
  // The height goes from 0 to 4 to 2. At 0.75 it is 4 * 0.75 = 3; at 1.75 it is three quarters of
  // the way from 4 down to 2, so 2.5.
  clip->AddTrack("Body/ArmL", AnimatedProperty::PositionY, {{0, 0}, {1, 4}, {2, 2}});
  clip->AddTrack("Body/ArmL", AnimatedProperty::RotationX, {{0, 0}, {2, 60}});
  // Constant keys hold their value until the next key. At 0.25, before the first key, the first
  // value 10 already applies; at 0.75 it is still 10 with no blending, and at 1.75 it is 30.
  clip->AddTrack("Body/ArmL", AnimatedProperty::RotationZ, {{0.5f, 10}, {1.5f, 30}},
                 Interpolation::Constant);
  auto* anim = hero->AddComponent<engine::Animation>();
  anim->AddClip(clip);
  anim->Play("swing");
  struct Case {
    double at;
    float y, rx, rz;
  } cases[] = {{0.25, 1, 7.5f, 10}, {0.75, 3, 22.5f, 10}, {1.75, 2.5f, 52.5f, 30}};
  double done = 0;
  for (const Case& c : cases) {
    // Steps only the time since the last case, since the clip is started once and runs on through
    // all three.
    StepSeconds(c.at - done, 0.05);
    done = c.at;
    const engine::Transform& t = arm->transform();
    EXPECT_NEAR(t.localPosition().y, c.y, 1e-3) << c.at;
    EXPECT_NEAR(t.localEulerAngles().x, c.rx, 1e-2) << c.at;
    EXPECT_NEAR(t.localEulerAngles().z, c.rz, 1e-2) << c.at;
    // Properties no track names are left alone.
    EXPECT_FLOAT_EQ(t.localPosition().x, 7) << c.at;
    EXPECT_FLOAT_EQ(t.localPosition().z, 9) << c.at;
  }
  // Only the last object on a path is written; the body the path passes through stays where it
  // was.
  EXPECT_EQ(body->transform().localPosition().y, 0);
}

TEST_F(WorldFixture, KeysInterpolateAWidgetsColourAlphaAndFill) {
  auto* canvas = engine::ui::AddWidget<engine::ui::Canvas>(*world().CreateObject("Canvas"));
  engine::GameObject* panel = world().CreateObject("Panel", &canvas->gameObject());
  engine::GameObject* bar = world().CreateObject("Bar", panel);
  auto* image = engine::ui::AddWidget<engine::ui::Image>(*bar);
  image->SetType(engine::ui::ImageType::Filled);
  auto* label = engine::ui::AddWidget<engine::ui::Text>(*world().CreateObject("Label", panel));
  // A different value in each colour channel, so that a write to alpha which disturbed another
  // channel would show.
  label->SetColor({0.2f, 0.4f, 0.6f, 1});
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "fade";
  clip->length = 1.0f;
  clip->AddTrack("Bar", AnimatedProperty::ColorR, {{0, 1}, {1, 0}});
  clip->AddTrack("Bar", AnimatedProperty::ColorG, {{0, 0}, {1, 1}});
  clip->AddTrack("Bar", AnimatedProperty::FillAmount, {{0, 1}, {1, 0}});
  clip->AddTrack("Label", AnimatedProperty::ColorA, {{0, 0}, {1, 1}});
  // The binding is driven directly, with no Animation component and no frames stepped, so the time
  // passed to Apply is the exact clip time. Paths start at the object passed in, here the panel.
  engine::ClipBinding binding;
  binding.Apply(*clip, *panel, 0.25f);
  // Counts tracks, not objects: three tracks share the bar and one drives the label.
  EXPECT_EQ(binding.boundTrackCount(), 4);
  // A quarter of the way through, red falling from 1 to 0 stands at 0.75 and green rising from 0
  // to 1 at 0.25.
  EXPECT_NEAR(image->color().r, 0.75f, 1e-5);
  EXPECT_NEAR(image->color().g, 0.25f, 1e-5);
  EXPECT_FLOAT_EQ(image->color().b, 1);  // untouched channel
  EXPECT_NEAR(image->fillAmount(), 0.75f, 1e-5);
  EXPECT_NEAR(label->color().a, 0.25f, 1e-5);
  EXPECT_FLOAT_EQ(label->color().g, 0.4f);
  binding.Apply(*clip, *panel, 5.0f);  // after the last key: the last key's value
  EXPECT_FLOAT_EQ(image->fillAmount(), 0);
  EXPECT_FLOAT_EQ(label->color().a, 1);
}

TEST_F(WorldFixture, ActiveTracksSwitchObjectsStepwise) {
  engine::GameObject* root = world().CreateObject("Root");
  engine::GameObject* flash = world().CreateObject("Flash", root);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "blink";
  clip->length = 1;
  // On and off cannot be blended: at 0.49 a straight line between the first two keys would give
  // 0.98, yet the object must still be off. At 0.95, past the last key, it stays off.
  clip->AddTrack("Flash", AnimatedProperty::Active, {{0, 0}, {0.5f, 1}, {0.9f, 0}});
  engine::ClipBinding binding;
  // The time 0.5 is exact in binary, so it falls right on the key and checks that the switch
  // happens at the key itself, not after it.
  for (auto [t, on] :
       {std::pair{0.1f, false}, {0.49f, false}, {0.5f, true}, {0.8f, true}, {0.95f, false}}) {
    binding.Apply(*clip, *root, t);
    EXPECT_EQ(flash->activeSelf(), on) << t;
  }
}

// The first Play finds no "Board" under the hero. The clip must run without its target, and the
// second Play must look the path up again instead of keeping the earlier miss.
TEST_F(WorldFixture, TargetsThatAppearLaterAreFoundWhenTheClipStartsAgain) {
  engine::GameObject* hero = world().CreateObject("Hero");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "spin";
  clip->length = 1;
  clip->AddTrack("Board", AnimatedProperty::RotationY, {{0, 0}, {1, 90}});
  auto* anim = hero->AddComponent<engine::Animation>();
  anim->AddClip(clip);
  anim->Play("spin");
  StepSeconds(0.2, 0.05);
  engine::GameObject* board = world().CreateObject("Board", hero);
  // Playing a clip that is already running also takes it back to its start. After 0.5 s the angle
  // is 45; had the time carried on from 0.2, it would be 63.
  anim->Play("spin");
  StepSeconds(0.5, 0.05);
  EXPECT_NEAR(board->transform().localEulerAngles().y, 45, 1e-2);
}

// A pose whose angles change one at a time turns only the changed ones again; its rotation must
// be, to the bit, the one the three angles give turned afresh.
TEST_F(WorldFixture, PosesTurningOneAngleAtATimeMatchAFreshRotation) {
  engine::GameObject* root = world().CreateObject("Root");
  engine::GameObject* arm = world().CreateObject("Arm", root);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "wave";
  clip->length = 2;
  // The three tracks change in different spans: x turns until 1, y is held throughout by its
  // single key, and z holds negative zero until 0.5. So between 0.1 and 0.2 only x changes, and
  // after 1 nothing does.
  clip->AddTrack("Arm", AnimatedProperty::RotationX, {{0, 0}, {1, 90}});
  clip->AddTrack("Arm", AnimatedProperty::RotationY, {{0, 15}});
  clip->AddTrack("Arm", AnimatedProperty::RotationZ, {{0.5f, -0.0f}, {1, -40}});
  engine::ClipBinding binding;
  // Besides moving forward, the times repeat (0.6 twice), step back (0.9 to 0.3) and run past the
  // clip's end (2.5), so a remembered angle is tested in each direction.
  for (float t : {0.0f, 0.1f, 0.2f, 0.6f, 0.6f, 0.9f, 0.3f, 1.0f, 1.7f, 2.5f, 0.55f}) {
    binding.Apply(*clip, *root, t);
    // Normalised because the rotation on the transform is compared bit for bit, and an
    // unnormalised one could differ in the last digits.
    const engine::Quaternion fresh =
        engine::Quaternion::Euler(clip->tracks[0].Evaluate(t), clip->tracks[1].Evaluate(t),
                                  clip->tracks[2].Evaluate(t))
            .Normalized();
    const engine::Quaternion made = arm->transform().localRotation();
    // Compares the raw bytes, since == would take -0.0 and 0.0 for equal and hide a difference.
    EXPECT_EQ(std::memcmp(&made, &fresh, sizeof made), 0) << t;
  }
}

// However a binding keeps what it read (values that hold, where the key search left off), the
// pose it writes is, to the bit, the one each property's last track gives evaluated afresh.
TEST_F(WorldFixture, APoseMatchesEveryTrackEvaluatedAfreshToTheBit) {
  engine::GameObject* root = world().CreateObject("Root");
  engine::GameObject* arm = world().CreateObject("Arm", root);
  engine::GameObject* leg = world().CreateObject("Leg", root);
  // No track names the arm's x, so 7 must still be there after every pose; y and z are
  // overwritten.
  arm->transform().SetLocalPosition({7, 8, 9});
  leg->transform().SetLocalScale({2, 3, 4});
  struct TrackCase {
    const char* path;
    AnimatedProperty property;
    std::vector<engine::Keyframe> keys;
    Interpolation interpolation;
  };
  const Interpolation lin = Interpolation::Linear, step = Interpolation::Constant;
  // The order matters: the arm's x angle and the leg's z scale have two tracks each, and the later
  // one must win. The arm's two keys at 0.5 make its height jump from 3 to -2, and the leg's y
  // scale has two keys of equal value, so a curve that never moves is covered too.
  const std::vector<TrackCase> tracks = {
      {"Arm", AnimatedProperty::PositionY, {{0, 1}, {0.5f, 3}, {0.5f, -2}, {1.5f, 4}}, lin},
      {"Arm", AnimatedProperty::PositionZ, {{0.3f, -0.0f}}, lin},  // one key: held
      {"Arm", AnimatedProperty::RotationX, {{0, 5}}, lin},         // overridden below
      {"Arm", AnimatedProperty::RotationZ, {{0, 10}, {1, 30}, {2, -15}}, step},
      {"Arm", AnimatedProperty::RotationX, {{0.2f, -30}, {0.9f, 45}, {1.8f, 0}}, lin},
      {"Leg", AnimatedProperty::ScaleY, {{0, 1}, {2, 1}}, lin},
      {"Leg", AnimatedProperty::ScaleX, {{1, 0.5f}, {0.2f, 2}, {1.5f, 1}}, lin},  // out of order
      {"Leg", AnimatedProperty::ScaleZ, {{0, 1}, {1, 2}}, lin},
      {"Leg", AnimatedProperty::ScaleZ, {{0.7f, 6}}, lin},  // a held value overriding a curve
      {"", AnimatedProperty::RotationY, {{0, -0.0f}, {0.4f, 90}, {2, 180}}, lin},
  };
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "mixed";
  clip->length = 2;
  for (const TrackCase& t : tracks) clip->AddTrack(t.path, t.property, t.keys, t.interpolation);
  // Each property's value as its last track gives it, or `kept` where no track names it.
  auto fresh = [&](const char* path, AnimatedProperty p, float t, float kept) {
    for (size_t i = clip->tracks.size(); i-- > 0;)
      if (clip->tracks[i].path == path && clip->tracks[i].property == p)
        return clip->tracks[i].Evaluate(t);
    return kept;
  };
  // Both arguments must be of the same type, because the size is taken from the first alone.
  // Comparing bytes keeps -0.0 apart from 0.0.
  auto bits = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  // Chosen to upset a remembered key position: a repeat, steps back, times right on a key, one
  // past the end (3) and one before the start (-1).
  std::vector<float> times = {0, 0.1f, 0.5f, 0.5f, 0.25f, 1.4f, 1.5f, 1.9f, 2, 3, -1, 0.9f, 0.2f};
  // The fixed seed gives the same times on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(20261225);
  std::uniform_real_distribution<float> anyTime(-0.5f, 2.5f);
  // With the 13 times above this makes 213 poses, in no particular order.
  for (int i = 0; i < 200; ++i) times.push_back(anyTime(random));
  // One binding serves all the times. A new one for each pose would have nothing kept from the
  // pose before, and the test would prove nothing about it.
  engine::ClipBinding binding;
  for (float t : times) {
    // Angles no track names are read back from the rotation as it stood.
    const engine::Vector3 armAngles = arm->transform().localEulerAngles();
    // Both sets of angles have to be read before Apply. Taken afterwards they would come from the
    // new rotation, and the rounding in that conversion could already spoil a match to the bit.
    const engine::Vector3 rootAngles = root->transform().localEulerAngles();
    binding.Apply(*clip, *root, t);
    using P = AnimatedProperty;
    const engine::Vector3 position{7, fresh("Arm", P::PositionY, t, 0),
                                   fresh("Arm", P::PositionZ, t, 0)};
    EXPECT_TRUE(bits(arm->transform().localPosition(), position)) << t;
    // Only x and z have tracks on the arm, so y comes from the angles read before the pose was
    // written.
    const engine::Quaternion armTurn =
        engine::Quaternion::Euler(fresh("Arm", P::RotationX, t, 0), armAngles.y,
                                  fresh("Arm", P::RotationZ, t, 0))
            .Normalized();
    EXPECT_TRUE(bits(arm->transform().localRotation(), armTurn)) << t;
    const engine::Vector3 scale{fresh("Leg", P::ScaleX, t, 0), fresh("Leg", P::ScaleY, t, 0),
                                fresh("Leg", P::ScaleZ, t, 0)};
    EXPECT_TRUE(bits(leg->transform().localScale(), scale)) << t;
    // The track with the empty path drives the object passed to Apply itself, and only its y
    // angle.
    const engine::Quaternion rootTurn =
        engine::Quaternion::Euler(rootAngles.x, fresh("", P::RotationY, t, 0), rootAngles.z)
            .Normalized();
    EXPECT_TRUE(bits(root->transform().localRotation(), rootTurn)) << t;
  }
}

// Shared by the comparison test and the playback test. It uses both ways of writing keys, [time,
// value] pairs and objects, and leaves "interpolation" out where the keys are linear. The events
// are out of time order on purpose: the one at 0.5 comes before the one at 0. An event's argument
// may be absent, a number or a text.
constexpr const char* kOpenJson = R"({
  "name": "BoxOpen",
  "length": 0.5,
  "wrap": "loop",
  "tracks": [
    {"path": "", "property": "scale.x", "keys": [[0, 0.2], [0.5, 1]]},
    {"path": "Panel/Icon", "property": "alpha", "interpolation": "constant",
     "keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]},
    {"path": "Panel", "property": "fill", "keys": [[0, 0], [0.5, 1]]}
  ],
  "events": [
    {"time": 0.5, "method": "DeactiveBox"},
    {"time": 0, "method": "PlayAudioShow"},
    {"time": 0.25, "method": "SetCount", "arg": 3},
    {"time": 0.25, "method": "SetLabel", "arg": "go"}
  ]
})";

// Builds the clip of kOpenJson by hand, with the tracks and events added in the same order as in
// the text, and compares the two as whole values.
TEST(AnimationJson, AClipReadFromJsonEqualsTheOneBuiltInCode) {
  AnimationClip built;
  built.name = "BoxOpen";
  built.length = 0.5f;
  built.wrap = engine::WrapMode::Loop;
  built.AddTrack("", AnimatedProperty::ScaleX, {{0, 0.2f}, {0.5f, 1}});
  built.AddTrack("Panel/Icon", AnimatedProperty::ColorA, {{0, 0}, {0.3f, 1}},
                 Interpolation::Constant);
  built.AddTrack("Panel", AnimatedProperty::FillAmount, {{0, 0}, {0.5f, 1}});
  built.AddEvent(0.5f, "DeactiveBox");
  built.AddEvent(0, "PlayAudioShow");
  // The arguments are given as a double and a std::string, which the parsed 3 and "go" must equal
  // in type as well as in value.
  built.AddEvent(0.25f, "SetCount", 3.0);
  built.AddEvent(0.25f, "SetLabel", std::string("go"));
  engine::ParseResult<AnimationClip> read = engine::ParseAnimationClip(kOpenJson);
  // Asserted because the lines below read through read.value, which a failed parse does not fill.
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value, built);
  EXPECT_EQ(read.value->events.front().method, "PlayAudioShow");  // kept in time order
  // Validate answers with an error text, so an empty one means the clip is well formed.
  EXPECT_EQ(built.Validate(), "");
}

// Neither clip gives a length. The first takes 1.5 from its last key, the second, which has no
// tracks, takes 2 from its only event. The missing "path" and "wrap" are accepted too, the latter
// as Once.
TEST(AnimationJson, LengthDefaultsToTheLastKeyOrEventAndListsReadSeveralClips) {
  engine::ClipListResult list = engine::ParseAnimationClips(R"([
    {"name": "a", "tracks": [{"property": "position.z", "keys": [[0, 0], [1.5, 3]]}]},
    {"name": "b", "events": [{"time": 2, "method": "End"}]}
  ])");
  ASSERT_TRUE(list) << list.error;
  // The count must be right before the lookups, whose results are used without a null check;
  // FindClip gives null for a name not in the list, as the last line shows.
  ASSERT_EQ(list.clips.size(), 2u);
  EXPECT_FLOAT_EQ(engine::FindClip(list.clips, "a")->length, 1.5f);
  EXPECT_FLOAT_EQ(engine::FindClip(list.clips, "b")->length, 2.0f);
  EXPECT_EQ(engine::FindClip(list.clips, "a")->wrap, engine::WrapMode::Once);
  EXPECT_EQ(engine::FindClip(list.clips, "c"), nullptr);
}

// Each case breaks one rule and gives a piece of the message expected for it. The messages say
// where the fault lies, counting from 0: "keys[0][1]" is the value of the first key. The event at
// 2 is refused because the clip states a length of 1; without a stated length the clip would have
// stretched to reach it.
TEST(AnimationJson, BadClipsGiveAClearErrorAndNoClip) {
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"name": "x", "tracks": [)", "not valid JSON"},
      {R"([1, 2])", "expected an object"},
      {R"({"length": 1})", "needs a \"name\""},
      {R"({"name": "x", "lenght": 1})", "unknown field 'lenght'"},
      {R"({"name": "x", "wrap": "pingpong"})", "wrap: expected \"once\" or \"loop\""},
      {R"({"name": "x", "tracks": [{"property": "colour.a", "keys": [[0, 1]]}]})",
       "clip 'x'.tracks[0].property: unknown property \"colour.a\""},
      {R"({"name": "x", "tracks": [{"property": "fill", "keys": []}]})", "non-empty array"},
      {R"({"name": "x", "tracks": [{"property": "fill", "keys": [[1, 0], [0.5, 1]]}]})",
       "tracks[0].keys[1]: keys out of time order"},
      {R"({"name": "x", "tracks": [{"property": "fill", "keys": [[0, "1"]]}]})",
       "keys[0][1]: expected a number"},
      {R"({"name": "x", "length": 1, "events": [{"time": 2, "method": "End"}]})",
       "events[0]: time outside"},
      {R"({"name": "x", "events": [{"time": 0, "method": "End", "arg": [1]}]})",
       "arg: expected a number or a text"},
      {R"({"name": "x", "length": -1})", "length must be 0 or more"},
  };
  for (const Case& c : cases) {
    engine::ParseResult<AnimationClip> r = engine::ParseAnimationClip(c.json);
    EXPECT_FALSE(r) << c.json;
    // Only a part of the message is looked for, so the wording around it may change without
    // breaking the test.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.json << "\n  gave: " << r.error;
  }
  // Names must be unique within a list, as clips are looked up by name; this can only be checked
  // when the list is read as a whole.
  engine::ClipListResult twice = engine::ParseAnimationClips(R"([{"name": "a"}, {"name": "a"}])");
  EXPECT_FALSE(twice);
  EXPECT_NE(twice.error.find("a second clip 'a'"), std::string::npos) << twice.error;
}

TEST_F(WorldFixture, AClipFromJsonPlaysAndCallsItsEvents) {
  auto read = engine::ParseAnimationClip(kOpenJson);
  ASSERT_TRUE(read);
  engine::GameObject* box = world().CreateObject("Box");
  auto* anim = box->AddComponent<engine::Animation>();
  anim->AddClip(read.value);
  (*anim)["BoxOpen"].wrapMode = engine::WrapMode::Once;
  // The JSON asks for a loop, but the line above makes this playback run once. Looping, the 0.75 s
  // stepped below would end 0.25 s into the second pass, at a scale of 0.6 instead of 1.
  anim->Play("BoxOpen");
  StepSeconds(0.25, 0.05);
  // Halfway from 0.2 to 1 over the 0.5 s clip: 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(box->transform().localScale().x, 0.6f, 1e-4);
  // Goes past the end of the clip, so the event at exactly 0.5, its last moment, must be called as
  // well.
  StepSeconds(0.5, 0.05);
  // Nothing on the box has these methods: each call says so, and playback goes on.
  EXPECT_TRUE(LoggedContaining("'DeactiveBox'"));
  // Once finished, the clip leaves the box at its last key's value.
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 1);
}

}  // namespace
