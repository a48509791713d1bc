// The pooled pickup effects and the small effect components: what counts as playing, the first
// idle effect of a pool, the sparkle on a coin coming into view, effects that go by themselves,
// the wall sparks and the spare board on the character's back.
#include "ItemWorld.h"
#include "content/ItemContent.h"
#include "hero/CheckUseSkis.h"
#include "hero/DestroyParticle.h"
#include "hero/ParticleEffect.h"
#include "hero/PlayParticle.h"
#include "hero/PlaySparksSkis.h"

namespace hero_test {
namespace {

class Effects : public ItemWorld {
 protected:
  // An effect object with `pieces` particles, lasting `seconds`.
  ParticleEffect* Burst(GameObject* parent, const std::string& name, float seconds,
                        int pieces = 3) {
    GameObject* o = world().CreateObject(name, parent);
    for (int i = 0; i < pieces; ++i) {
      GameObject* p = world().CreateObject("P", o);
      // Three pieces stand at x = -1, 0 and 1, so the first one starts off centre.
      p->transform().SetLocalPosition({static_cast<float>(i) - 1, 0.5f, 0});
    }
    auto* effect = o->AddComponent<ParticleEffect>();
    effect->duration = seconds;
    return effect;
  }

  // The burst sits one level below the PlayParticle, so IsPlay on the pool entry has to reflect an
  // effect on its child.
  PlayParticle* EatEffect(const std::string& name) {
    GameObject* o = world().CreateObject(name, &trail_->gameObject());
    Burst(o, "Burst", 0.5f);
    return o->AddComponent<PlayParticle>();
  }
};

TEST_F(Effects, AnEffectPlaysForItsDurationWithItsParticlesShownAndMovingOut) {
  RunningWithItems();
  ParticleEffect* burst = Burst(nullptr, "Burst", 0.5f);
  burst->spread = 2;
  burst->Stop();
  GameObject* piece = burst->gameObject().GetChild(0);
  EXPECT_FALSE(piece->activeSelf()) << "at rest nothing shows";
  burst->Play();
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_TRUE(piece->activeSelf());
  // Taken after Play but before any step: this is the built position that the piece must return to
  // at the end.
  const Vector3 start = piece->transform().localPosition();
  StepSeconds(0.25);
  EXPECT_GT((piece->transform().localPosition() - start).Magnitude(), 0.5f);
  // 0.25 + 0.3 = 0.55 seconds, just past the duration of 0.5.
  StepSeconds(0.3);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_EQ(piece->transform().localPosition(), start)
      << "the next burst starts where it was built";
  // Switched off while playing, it is over.
  burst->Play();
  burst->gameObject().SetActive(false);
  EXPECT_FALSE(burst->isPlaying());
}

TEST_F(Effects, PickupEffectsComeFromTheFirstIdleOneOfTheirPoolAndNoneWhenAllPlay) {
  RunningWithItems();
  PlayParticle* a = EatEffect("EatA");
  PlayParticle* b = EatEffect("EatB");
  trail_->listParEatCoins = {&a->gameObject(), &b->gameObject()};
  PlayParticle* item = EatEffect("EatItem");
  trail_->listParEatItems = {&item->gameObject()};
  StepFrames(1);
  trail_->PlayEffectEatCoins({1, 2, 3});
  EXPECT_TRUE(a->IsPlay());
  EXPECT_FALSE(b->IsPlay());
  EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3}));
  // No time passes between the calls, so the first effect is still busy and the second one is
  // chosen.
  trail_->PlayEffectEatCoins({4, 5, 6});
  EXPECT_TRUE(b->IsPlay());
  EXPECT_EQ(b->transform().position(), (Vector3{4, 5, 6}));
  trail_->PlayEffectEatCoins({7, 8, 9});
  EXPECT_EQ(a->transform().position(), (Vector3{1, 2, 3})) << "all busy: nothing plays";
  trail_->PlayEffectEatItems({0, 1, 0});
  EXPECT_TRUE(item->IsPlay());
  StepSeconds(0.6);
  EXPECT_FALSE(a->IsPlay() || b->IsPlay() || item->IsPlay());
  // With all idle again the search begins at the front of the list, so the first entry is taken
  // and not the one after the last used.
  trail_->PlayEffectEatCoins({7, 8, 9});
  EXPECT_EQ(a->transform().position(), (Vector3{7, 8, 9}));
}

TEST_F(Effects, ACoinComingIntoViewSparklesUnlessEffectsAreReduced) {
  struct Case {
    int reducedEffect;
    bool sparkles;
  } cases[] = {{0, true}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reducedEffect);
    Fresh();
    RunningWithItems();
    ParticleEffect* sparkle = Burst(&trail_->gameObject(), "Sparkle", 0.4f);
    // A pool of one, so the sparkle to watch is known.
    trail_->listParCoins = {&sparkle->gameObject()};
    Modules::reducedEffect = c.reducedEffect;
    GameObject* coin = content::BuildCoin(world(), nullptr, {0, 1, 120}, false);
    coin->GetComponent<ItemInformation>()->CallStart();
    StepFrames(1);
    EXPECT_FALSE(coin->GetChild(0)->activeSelf()) << "far coins wait hidden";
    coin->transform().SetPosition({0, 1, 50});
    // Frames of 0.02 seconds match one physics step at 50 steps a second.
    StepFrames(2, 0.02);
    EXPECT_TRUE(coin->GetChild(0)->activeSelf());
    EXPECT_EQ(sparkle->isPlaying(), c.sparkles);
    // The sparkle is moved under the coin when it plays; with effects reduced to level 2 it stays
    // under the trail.
    EXPECT_EQ(sparkle->gameObject().parent() == coin, c.sparkles);
    coin->transform().SetPosition({0, 1, -10});
    StepFrames(2, 0.02);
    EXPECT_FALSE(coin->activeSelf()) << "ten units behind the hero it goes";
    // Only about 0.08 seconds have passed since the coin came into view, so the sparkle ends with
    // the coin and not by its own 0.4 seconds.
    EXPECT_FALSE(sparkle->isPlaying());
  }
}

TEST_F(Effects, AnEffectWithASoundGoesAfterItsBurstUnlessToldToStay) {
  struct Case {
    float timeMore;
    bool stays;
  } cases[] = {{0, false}, {0.5f, false}, {-1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeMore);
    Fresh();
    ParticleEffect* burst = Burst(nullptr, "Effect", 0.4f);
    GameObject* o = &burst->gameObject();
    o->AddComponent<DestroyParticle>()->timeMore = c.timeMore;
    // The object may be destroyed while stepping; the reference then turns false, where a plain
    // pointer would dangle.
    engine::Ref<GameObject> ref = o;
    StepSeconds(0.3);
    EXPECT_TRUE(ref);
    // The total is 0.55 seconds plus timeMore: 0.55 for 0 and 1.05 for 0.5, each 0.15 past burst
    // plus extra time. The factor 0 keeps the -1 of the staying case out of the sum.
    StepSeconds(0.2 + c.timeMore * (c.stays ? 0 : 1) + 0.05);
    EXPECT_EQ(static_cast<bool>(ref), c.stays);
  }
}

TEST_F(Effects, TheBoardsSparksStartOverOnTheWallsSide) {
  ParticleEffect* left = Burst(nullptr, "Left", 0.4f);
  ParticleEffect* right = Burst(nullptr, "Right", 0.4f);
  auto* sparks = world().CreateObject("Board")->AddComponent<PlaySparksSkis>();
  sparks->parLeft = left;
  sparks->parRight = right;
  StepFrames(1);
  sparks->PlayParticle(true);
  StepSeconds(0.2);
  sparks->PlayParticle(true);
  EXPECT_TRUE(left->isPlaying());
  // Without a restart the time would stand near 0.2.
  EXPECT_LT(left->time(), 0.05f) << "started over";
  EXPECT_FALSE(right->isPlaying());
  sparks->PlayParticle(false);
  EXPECT_TRUE(right->isPlaying());
}

TEST_F(Effects, TheSpareBoardShowsWhileBoardsAreInStockAndNoneIsRidden) {
  HeroController* hero = RunningWithItems();
  GameObject* bone = hero->gameObject().Find("BoneSkis");
  GameObject* spare = world().CreateObject("SpareSkis", &hero->gameObject());
  auto* check = hero->gameObject().AddComponent<CheckUseSkis>();
  check->boneControllSkis = bone;
  check->meshShowSkis = spare;
  // The steps build on each other: the third boards, and the fourth has to take that board off
  // again.
  struct Step {
    int stock;
    bool ride;
    bool shown;
  } steps[] = {{0, false, false}, {2, false, true}, {2, true, false}, {1, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.stock) + (s.ride ? " riding" : ""));
    // Set before UseSkis, which takes its board from this stock. In the riding step 2 becomes 1,
    // so the spare is hidden by the ride and not by an empty stock.
    Modules::totalSkis = s.stock;
    if (s.ride) {
      hero->UseSkis();
    } else if (Modules::useSkis) {
      hero->RemoveSkisItem(false);
    }
    StepFrames(2, 0.02);
    EXPECT_EQ(spare->activeSelf(), s.shown);
  }
}

}  // namespace
}  // namespace hero_test
