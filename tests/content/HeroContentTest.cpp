// The hero's content: every clip a field names exists and animates parts that exist, clip lengths
// suit their playback speeds, the templates carry what the code relies on, and the camera's menu
// animation ends in "CameraMenuRun".
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "GameFixture.h"
#include "content/HeroContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "floor/ListCharacterUse.h"
#include "floor/Modules.h"
#include "hero/CameraController.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// The base fixture is constructed first, so world() is already usable here, and each test body
// starts with the templates built and only has to instantiate them.
class HeroContent : public GameFixture {
 protected:
  HeroContent() { content::BuildHeroTemplates(world()); }
};

// Gathers the controller's single clips and then the entries of its clip lists into one flat
// sequence. The pointers lead into h itself, so they hold only while that controller lives and its
// lists are not resized. The fields are listed by hand: a clip named only by a field left out here
// shows up as unused in the count at the end of the first test.
std::vector<const AniClip*> ClipFields(const HeroController& h) {
  std::vector<const AniClip*> out = {&h.aniRunNormal,
                                     &h.aniRunMagnet,
                                     &h.aniRunSkis,
                                     &h.aniRunSkisMagnet,
                                     &h.aniRunRocket,
                                     &h.aniRunRocketMagnet,
                                     &h.aniRunJumper,
                                     &h.aniRunCable,
                                     &h.aniRunCableMagnet,
                                     &h.aniRunBonus,
                                     &h.aniLeftNormal,
                                     &h.aniRightNormal,
                                     &h.aniLeftMagnet,
                                     &h.aniRightMagnet,
                                     &h.aniLeftSkis,
                                     &h.aniRightSkis,
                                     &h.aniLeftSkisMagnet,
                                     &h.aniRightSkisMagnet,
                                     &h.aniLeftRocket,
                                     &h.aniRightRocket,
                                     &h.aniLeftRocketMagnet,
                                     &h.aniRightRocketMagnet,
                                     &h.aniLeftSkisWall,
                                     &h.aniRightSkisWall,
                                     &h.aniLeftSkisWallMagnet,
                                     &h.aniRightSkisWallMagnet,
                                     &h.aniFallNormal,
                                     &h.aniFallMagnet,
                                     &h.aniFallSkis,
                                     &h.aniFallSkisMagnet,
                                     &h.aniFallRocket,
                                     &h.aniFallJumper,
                                     &h.aniFallCable,
                                     &h.aniDieFront,
                                     &h.aniDieBack,
                                     &h.aniDieBackScene,
                                     &h.aniDieCatch,
                                     &h.aniMoveUp,
                                     &h.aniDriver,
                                     &h.aniMoveDown,
                                     &h.aniSideLeft,
                                     &h.aniSideRight,
                                     &h.aniCallSkis,
                                     &h.aniIdleMenu,
                                     &h.aniActionMenu,
                                     &h.aniOhNoMenu};
  for (const AniClipList* l :
       {&h.aniJumpNormal, &h.aniJumpMagnet, &h.aniJumpSkis, &h.aniJumpSkisMagnet, &h.aniJumpPower,
        &h.aniJumpMagnetPower, &h.aniJumpSkisPower, &h.aniJumpSkisMagnetPower, &h.aniDownNormal,
        &h.aniDownMagnet, &h.aniDownSkis, &h.aniDownSkisMagnet, &h.aniLeftCable, &h.aniRightCable,
        &h.aniLeftCableMagnet, &h.aniRightCableMagnet}) {
    // An empty list would add nothing to the result, and the caller's loop would pass without
    // noticing it, so it has to be caught here. EXPECT rather than ASSERT lets the remaining lists
    // be gathered, and an ASSERT could not be used in a function that returns a value.
    EXPECT_FALSE(l->empty()) << "a list drawn from must not be empty";
    for (const AniClip& c : *l) out.push_back(&c);
  }
  return out;
}

// Checks both directions: from each field to a clip the player owns, and from the player's clips
// back to the names that were met. A misspelt name fails the first, a clip that no field reaches
// fails the second.
TEST_F(HeroContent, EveryClipFieldOfTheFirstCharacterNamesAClipThatAnimatesItsParts) {
  GameObject* t = content::HeroTemplate(world(), "001");
  ASSERT_NE(t, nullptr);
  GameObject* hero = world().Instantiate(*t);
  auto* h = hero->GetComponent<HeroController>();
  engine::Animation* player = h->ClipPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player, hero->GetComponent<engine::Animation>()) << "the copy's own player";
  std::set<std::string> used;
  for (const AniClip* field : ClipFields(*h)) {
    SCOPED_TRACE(*field);
    auto clip = player->GetClip(*field);
    ASSERT_NE(clip, nullptr);
    // Several fields may share one clip, so names go into a set. Three fields naming two clips
    // count as two, which is what can be compared with the player's clip count.
    used.insert(*field);
    engine::ClipBinding binding;
    // A track counts as bound when its part is found under this hero. Fewer bound tracks than the
    // clip has means that the clip moves a part this character lacks.
    binding.Apply(*clip, *hero, 0);
    EXPECT_EQ(binding.boundTrackCount(), static_cast<int>(clip->tracks.size()));
  }
  // Names in the set have passed the GetClip check above, so the set can hold nothing foreign to
  // the player, and equal sizes mean that no clip is left over.
  EXPECT_EQ(used.size(), static_cast<size_t>(player->clipCount())) << "no clip left unused";
  world().Destroy(hero);
}

// Clip lengths and playback speeds are set in different places but only their quotient is seen in
// play, so the test measures that quotient. Changing a speed on the controller can therefore fail
// this test without any clip having been touched.
TEST_F(HeroContent, ClipLengthsSuitTheirPlaybackSpeeds) {
  GameObject* hero = world().Instantiate(*content::HeroTemplate(world(), "001"));
  auto* h = hero->GetComponent<HeroController>();
  engine::Animation* player = h->ClipPlayer();
  // Time on screen is the clip's length over its speed: a clip of 1.4 seconds at speed 2 lasts 0.7
  // seconds.
  auto seconds = [&](const AniClip& c, float speed) { return player->ClipLength(c) / speed; };
  // The cap matters once the added speed is large: a base of 1 plus 3 more under a maximum of 2
  // gives 2, not 4.
  const float run = std::min(h->numSpeedAni + Modules::moreSpeedAni, Modules::maxSpeedAni);
  // One run cycle (two steps) in about two thirds of a second.
  EXPECT_NEAR(seconds(h->aniRunNormal, run), 0.7f, 0.15f);
  // A jump clip spans the climb, the hang and the fall of a normal jump.
  const float climb = h->jumpNormalHeight / (h->numSpeedAct * h->speedJumpNormal) * 1.1f;
  // Each variant is held to the same span, since any entry of the list may be the one played. If
  // the climb took 0.3 seconds and timeFallNormal were 0.2, the expected 0.9 would accept lengths
  // from 0.65 to 1.15 seconds.
  for (const AniClip& c : h->aniJumpNormal)
    EXPECT_NEAR(seconds(c, h->numSpeedAni * 1.75f), climb + h->timeFallNormal + 0.4f, 0.25f);
  // The roll lasts about as long as a roll under a bar takes.
  for (const AniClip& c : h->aniDownNormal) EXPECT_NEAR(seconds(c, h->numSpeedAni), 0.7f, 0.1f);
  // At three quarters of the base speed the clip takes a third longer than at full speed; the
  // result may lie between 0.2 and 0.4 seconds.
  EXPECT_NEAR(seconds(h->aniLeftNormal, h->numSpeedAni * 0.75f), 0.3f, 0.1f);
  EXPECT_NEAR(seconds(h->aniOhNoMenu, 1.0f), 1.2f, 0.3f) << "the intro lasts this long";
  world().Destroy(hero);
}

// Works on an instantiated copy rather than on the template, so it also shows that the copy's
// references lead to its own parts.
TEST_F(HeroContent, TheCharacterCarriesItsBodyColliderAndRayPoint) {
  GameObject* hero = world().Instantiate(*content::HeroTemplate(world(), "001"));
  auto* h = hero->GetComponent<HeroController>();
  EXPECT_EQ(h->idHero, "001");
  ASSERT_TRUE(h->myCollider);
  // A reference that still pointed at the template's collider would be non-null and pass the line
  // above; only the parentage tells the two apart.
  EXPECT_TRUE(h->myCollider->IsChildOf(*hero));
  EXPECT_NE(h->myCollider->GetComponent<engine::BoxCollider>(), nullptr);
  ASSERT_TRUE(h->pointCheckRay);
  EXPECT_TRUE(h->pointCheckRay->IsChildOf(*hero));
  ASSERT_NE(h->Body(), nullptr);
  // With rotation left free, contacts in the physics step could tip the body over.
  EXPECT_TRUE(h->Body()->freezeRotation());
  // The ray point lies inside the box, above its bottom even when rolling.
  const float rayY = h->pointCheckRay->transform().localPosition().y;
  const engine::Transform& box = h->myCollider->transform();
  // Rolling halves both the box's height and the height of its centre, so its bottom is half the
  // centre less a quarter of the scale. A box centred at 0.9 and 1.6 tall has its rolling bottom
  // at 0.45 - 0.4 = 0.05, and the ray point must be above that.
  EXPECT_GT(rayY, box.localPosition().y * 0.5f - box.localScale().y * 0.25f);
  // These parts are found by name, and the power-up models hang on some of them (the legs, the
  // right arm and the hips), so renaming a part breaks more than this test.
  for (const char* part : {"Model", "Hips", "Head", "ArmL", "ArmR", "LegL", "LegR", "HandL"})
    EXPECT_NE(Modules::GetChildGameObject(hero, part), nullptr) << part;
  world().Destroy(hero);
}

// The fixture's constructor has already built the templates before the list exists, so the entries
// checked here come from the builds made after the component was added.
TEST_F(HeroContent, TheCharacterListOffersEachCharacterOnce) {
  GameObject* listObject = world().CreateObject("ListCharacterUse");
  auto* list = listObject->AddComponent<ListCharacterUse>();
  // The build is run twice on purpose: a second pass must leave seven entries, not append another
  // seven.
  content::BuildHeroTemplates(world());
  content::BuildHeroTemplates(world());
  // Each of the seven characters once, in the order of the data.
  ASSERT_EQ(list->listHeroUse.size(), 7u);
  // Index 0 must hold "001" and index 6 "007". The fixed "00" prefix fits single digits only, so a
  // tenth character would need a different way to form the expected id.
  for (size_t i = 0; i < list->listHeroUse.size(); ++i)
    EXPECT_EQ(list->listHeroUse[i]->GetComponent<HeroController>()->idHero,
              "00" + std::to_string(i + 1));
}

TEST_F(HeroContent, TheChaserAndThePoliceCar) {
  GameObject* chaser = world().Instantiate(*content::ChaserTemplate(world()));
  auto* e = chaser->GetComponent<EnemyController>();
  ASSERT_NE(e, nullptr);
  for (const AniClip* c :
       {&e->aniRun, &e->aniJump, &e->aniFall, &e->aniStan, &e->aniAttack, &e->aniIdleStart})
    EXPECT_NE(e->ClipPlayer()->GetClip(*c), nullptr) << *c;
  // With the hero at the origin both points have negative z, on the camera's side of him, and the
  // far one is the more negative: -6 and -3 would pass, -3 and -6 would not.
  EXPECT_LT(e->pointZFar, e->pointZNear);
  EXPECT_LT(e->pointZNear, 0);
  // Its model is its direct children: hiding them hides every mesh.
  e->HideMesh();
  StepFrames(1);
  for (size_t i = 0; i < chaser->childCount(); ++i) EXPECT_FALSE(chaser->GetChild(i)->activeSelf());

  GameObject* car = world().Instantiate(*content::PoliceCarTemplate(world()));
  // A few frames give the animation time to start and to pose the lamps before they are read.
  StepFrames(10);
  auto* lights = car->GetComponent<engine::Animation>();
  ASSERT_NE(lights, nullptr);
  EXPECT_TRUE(lights->isPlaying()) << "the light bar blinks";
  // Only the difference is checked, not which lamp is lit, so the result does not depend on the
  // phase the blink has reached.
  EXPECT_NE(car->Find("LightRed")->activeSelf(), car->Find("LightBlue")->activeSelf());
}

// A side-view calculation made from the content's own numbers: the chaser's height is measured
// from his meshes and compared with the height of the camera's line of sight at his near position.
TEST_F(HeroContent, TheNearChaserRunsBelowTheCamerasSightOfTheHerosFeet) {
  GameObject* chaser = world().Instantiate(*content::ChaserTemplate(world()));
  auto* e = chaser->GetComponent<EnemyController>();
  GameObject* camera = world().CreateObject("MainCamera");
  content::ConfigureMainCamera(*camera);
  const engine::Vector3 eye = camera->GetComponent<CameraController>()->originPoint;
  // The camera has to stand behind the chaser; otherwise he would not be between it and the hero
  // and the proportion below would mean nothing.
  ASSERT_LT(eye.z, e->pointZNear);
  // The top of the chaser: the highest point of his head's and hat's boxes, standing.
  float top = 0;
  std::vector<GameObject*> open{chaser};
  // Visits the whole hierarchy with an explicit stack. The order of the visit is of no account
  // because only the maximum is kept.
  while (!open.empty()) {
    GameObject* o = open.back();
    open.pop_back();
    // Half the world scale is added to the centre's height, which fits upright boxes one unit tall
    // before scaling: a centre at 1.7 and a scale of 0.4 reach 1.9. The absolute value keeps a
    // mirrored part with a negative scale from lowering the result. Objects without a mesh add
    // nothing, but their children are still visited.
    if (o->GetComponent<engine::MeshRenderer>())
      top = std::max(top,
                     o->transform().position().y + 0.5f * std::fabs(o->transform().lossyScale().y));
    for (size_t i = 0; i < o->childCount(); ++i) open.push_back(o->GetChild(i));
  }
  // Guards the last check: a chaser without meshes would leave the top at 0 and pass it for the
  // wrong reason.
  EXPECT_GT(top, 1.5f);
  // Where the line from the camera to the hero's feet (at the origin) passes the chaser.
  const float sight = eye.y * e->pointZNear / eye.z;
  EXPECT_GT(sight, top + 0.1f) << "the chaser would cover the hero";
}

// The camera gets its controller and animator from ConfigureMainCamera alone, so the test fails if
// that call stops supplying either one.
TEST_F(HeroContent, TheCameraMenuAnimationEndsInCameraMenuRun) {
  GameObject* camera = world().CreateObject("MainCamera");
  content::ConfigureMainCamera(*camera);
  auto* cam = camera->GetComponent<CameraController>();
  auto* animator = camera->GetComponent<engine::Animator>();
  ASSERT_NE(cam, nullptr);
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->controller, nullptr);
  // Waiting a second before the trigger shows that the menu state holds by itself and that the
  // play animation does not start unasked.
  StepSeconds(1);
  EXPECT_TRUE(animator->IsInState("CameraMenu"));
  animator->SetTrigger("TriPlay");
  // The wait must outlast the menu animation, because the pose compared below is its last one and
  // the follow flag has to be set by then.
  StepSeconds(1.5);
  EXPECT_TRUE(cam->mesStartFollow);
  // The menu animation's last pose is the follow offset, so the follow starts without a jump.
  EXPECT_NEAR((camera->transform().localPosition() - cam->originPoint).Magnitude(), 0, 1e-3f);
}

}  // namespace
