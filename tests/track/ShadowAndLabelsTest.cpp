// The hero's ground shadow on the pages, the growing label background, the self-hiding
// placeholder, the track pool's visibility with the main page and the banner's sound.
#include "GameFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "floor/Modules.h"
#include "track/AutoDisableMe.h"
#include "track/AutoScaleUILabel.h"
#include "track/CheckActiveMain.h"
#include "track/DisableMe.h"
#include "track/PlayAudioOnEnable.h"
#include "track/ShadowFixed.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::GameFixture;

// Checks small scene components by changing the scene and reading the state they leave. The shadow
// cases share two static pages and a ground box: a hero's component probes from a point on the
// hero and lays a copy of the disc template on what it hits, under the page being shown. The label
// and placeholder cases need a stepped frame before the result is there, while the track pool must
// follow its page at once.
class Shadow : public GameFixture {
 protected:
  Shadow() {
    Modules::containMainGame = world().CreateObject("ContainMainGame");
    Modules::containHighScore = world().CreateObject("ContainHighScore");
    Modules::containHighScore->SetActive(false);
    GameObject* ground = world().CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y 0, the height the shadow is
    // measured from.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    disc_ = world().CreateTemplate("FakeShadow");
  }
  // The pages stand at the origin, so the hero's position is the same under either page, or under
  // none when page is null. The probe point then starts at y 3, one above the hero.
  ShadowFixed* MakeHero(GameObject* page) {
    GameObject* hero = world().CreateObject("Hero", page);
    hero->transform().SetPosition({1, 2, 3});
    GameObject* point = world().CreateObject("PointShadow", hero);
    point->transform().SetLocalPosition({0, 1, 0});
    auto* shadow = hero->AddComponent<ShadowFixed>();
    shadow->fakeShadow = disc_;
    shadow->pointRaycast = point;
    shadow->colliderAllow = engine::Layers::kAll;
    return shadow;
  }
  GameObject* disc_;
};

TEST_F(Shadow, TheShadowLiesOnTheGroundUnderThePageThatShowsTheHero) {
  struct PageCase {
    bool highScore;
    const ObjectRef& parent;
  };
  for (const PageCase& c :
       {PageCase{false, Modules::containMainGame}, PageCase{true, Modules::containHighScore}}) {
    // Just one page is active in each round, and it is switched before the hero is made on it.
    Modules::containHighScore->SetActive(c.highScore);
    Modules::containMainGame->SetActive(!c.highScore);
    ShadowFixed* shadow = MakeHero(c.parent.get());
    StepFrames(1);
    ASSERT_TRUE(shadow->shadowShow) << "high score " << c.highScore;
    EXPECT_EQ(shadow->shadowShow->parent(), c.parent.get());
    const Vector3 at = shadow->shadowShow->transform().position();
    EXPECT_NEAR(at.x, 1, 1e-4);
    // The ground's top is at 0, so the disc is expected 0.1 above it, while x and z come from the
    // hero.
    EXPECT_NEAR(at.y, 0.1f, 1e-4);
    EXPECT_NEAR(at.z, 3, 1e-4);
    // It follows the hero, keeps its rotation, and goes when the hero's owner removes it.
    shadow->transform().SetPosition({-2, 5, 0});
    StepFrames(1);
    EXPECT_NEAR(shadow->shadowShow->transform().position().x, -2, 1e-4);
    EXPECT_EQ(shadow->shadowShow->transform().rotation(), engine::Quaternion::Identity());
    GameObject* copy = shadow->shadowShow.get();
    shadow->RemoveShadow();
    StepFrames(1);
    // The component still runs after RemoveShadow, so the next frame lays another copy.
    EXPECT_NE(shadow->shadowShow.get(), copy) << "a new one after the removal";
    // The copy hangs under the page and not under the hero, so it is removed before the hero is
    // destroyed.
    shadow->RemoveShadow();
    world().Destroy(&shadow->gameObject());
    StepFrames(1);
  }
}

TEST_F(Shadow, TheShadowHidesOnTheBonusRoadAndWithoutGround) {
  Modules::statusGame = StatusGame::play;
  ShadowFixed* shadow = MakeHero(Modules::containMainGame.get());
  StepFrames(1);
  ASSERT_TRUE(shadow->shadowShow);
  Modules::statusGame = StatusGame::bonusEffect;
  StepFrames(1);
  // The copy is only switched off here, so the same object can come back once play resumes.
  EXPECT_FALSE(shadow->shadowShow->activeSelf());
  Modules::statusGame = StatusGame::play;
  StepFrames(1);
  EXPECT_TRUE(shadow->shadowShow->activeSelf());
  shadow->transform().SetPosition({0, 60, 0});  // high above: the probe reaches no ground
  StepFrames(1);
  EXPECT_FALSE(shadow->shadowShow->activeSelf());
}

TEST_F(Shadow, NoPageShownMeansNoShadow) {
  // The hero stands outside both pages; under the main page it would be switched off with it, and
  // the case would prove nothing.
  ShadowFixed* shadow = MakeHero(nullptr);
  Modules::containMainGame->SetActive(false);
  StepFrames(3);
  EXPECT_FALSE(shadow->shadowShow);
}

TEST_F(GameFixture, TheLabelBackgroundGrowsWithTheText) {
  GameObject* plate = world().CreateObject("Plate");
  auto* back = plate->AddComponent<engine::ui::RectTransform>();
  back->SetSizeDelta({130, 40});
  engine::ui::Text* label = engine::ui::AddWidget<engine::ui::Text>(*world().CreateObject("Label"));
  label->rectTransform().SetSizeDelta({110, 30});
  auto* grow = label->gameObject().AddComponent<AutoScaleUILabel>();
  grow->background = back;
  struct Case {
    std::string text;
    float width;
  };
  // The width is 100 plus 7 for each UTF-16 unit, not each byte: ten digits give 170, the three
  // accented letters (five bytes) give 121, and the emoji, a surrogate pair, gives 114.
  for (const Case& c : {Case{"", 100}, Case{"0123456789", 170}, Case{"\xC3\xA9t\xC3\xA9", 121},
                        Case{"\xF0\x9F\x98\x80", 114}}) {
    label->SetText(c.text);
    StepFrames(1);
    EXPECT_FLOAT_EQ(back->size().x, c.width) << c.text;
    EXPECT_FLOAT_EQ(back->size().y, 40);
    // The margin is the starting difference in width, 130 - 110 = 20. Heights differ: the label,
    // 30 at first, takes the full 40 of the background.
    EXPECT_FLOAT_EQ(label->rectTransform().size().x, c.width - 20) << "keeps its margin";
    EXPECT_FLOAT_EQ(label->rectTransform().size().y, 40);
  }
}

TEST_F(GameFixture, APlaceholderHidesOnceItsImageHasAPicture) {
  auto* image = engine::ui::AddWidget<engine::ui::Image>(*world().CreateObject("Avatar"));
  GameObject* spinner = world().CreateObject("Loading");
  spinner->AddComponent<AutoDisableMe>()->imageCheck = image;
  StepFrames(5, 0.02);
  EXPECT_TRUE(spinner->activeSelf());
  engine::Sprite picture;
  picture.texture = std::make_shared<engine::Texture>(2, 2);
  image->SetSprite(picture);
  StepFrames(1, 0.02);
  EXPECT_FALSE(spinner->activeSelf());

  GameObject* flash = world().CreateObject("Flash");
  // The method is reached by its name as a string, so renaming it breaks this call without a
  // compile error.
  flash->AddComponent<DisableMe>()->CallMethod("DisableObjects");
  EXPECT_FALSE(flash->activeSelf());
}

TEST_F(GameFixture, TheTrackPoolShowsExactlyWhileTheMainPageDoes) {
  Modules::poolTerrains = world().CreateObject("PoolTerrains");
  GameObject* main = world().CreateObject("ContainMainGame");
  // The component sits on a child of the main page, so switching the page also enables or disables
  // it. The pool is no child of that page and follows only through this component; no frame is
  // stepped between a switch and its check.
  world().CreateObject("CamContent", main)->AddComponent<CheckActiveMain>();
  StepFrames(1);
  EXPECT_TRUE(Modules::poolTerrains->activeSelf());
  main->SetActive(false);
  EXPECT_FALSE(Modules::poolTerrains->activeSelf());
  main->SetActive(true);
  EXPECT_TRUE(Modules::poolTerrains->activeSelf());
  Modules::poolTerrains = nullptr;  // and without a pool nothing breaks
  main->SetActive(false);
  main->SetActive(true);
}

}  // namespace
