// The z of an object riding a carrier, carried over the carrier's moves: always a span that holds
// the z made afresh, and the exact value again after anything but the carrier's move.
#include <functional>
#include <random>

#include "GameFixture.h"
#include "track/RidingZ.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::GameFixture;

class RidingZTest : public GameFixture {
 protected:
  // A scaled page, the sliding pool on it, and a block, a turned row and a coin below, as a
  // track lays them.
  RidingZTest() {
    page = world().CreateObject("Page");
    page->transform().SetLocalPosition({0.5f, -3, 2});
    page->transform().SetLocalScale({1, 1, 1.5f});
    pool = world().CreateObject("Pool", page);
    pool->transform().SetCarrier(true);
    block = world().CreateObject("Block", pool);
    block->transform().SetLocalPosition({0, 0, 117.25f});
    row = world().CreateObject("Row", block);
    row->transform().SetLocalPosition({-2.5f, 0.75f, -31.1f});
    row->transform().SetLocalEulerAngles({3, 20, 0});
    coin = world().CreateObject("Coin", row);
    coin->transform().SetLocalPosition({0.3f, 0.2f, 6.7f});
  }
  float MadeZ() const { return coin->transform().PositionFromParent().z; }
  void Slide(GameObject* o, float dz) {
    Vector3 p = o->transform().localPosition();
    p.z += dz;
    o->transform().SetLocalPosition(p);
  }

  GameObject* page;
  GameObject* pool;
  GameObject* block;
  GameObject* row;
  GameObject* coin;
  RidingZ riding;
};

TEST_F(RidingZTest, TheCarriedSpanHoldsTheMadeZOverLongSlides) {
  std::mt19937 draw(7);
  std::uniform_real_distribution<float> step(-0.9f, 0.2f);
  GameObject* other = world().CreateObject("Other");
  riding.Exact(coin->transform());
  int carried = 0;
  for (int frame = 0; frame < 4000; ++frame) {
    Slide(pool, step(draw));
    if (frame % 500 == 250) Slide(page, 1.0f / 3);  // above the carrier: still only a move
    if (frame % 300 == 100) other->SetParent(frame % 600 == 100 ? pool : nullptr);  // elsewhere
    const RidingZ::Span z = riding.Near(coin->transform());
    const float made = MadeZ();
    ASSERT_LE(z.low, made) << "frame " << frame;
    ASSERT_GE(z.high, made) << "frame " << frame;
    ASSERT_LT(z.high - z.low, 0.5f) << "frame " << frame;
    if (!z.exact()) ++carried;
    if (frame % 200 == 0) {
      // The track moves its blocks back under the pool now and then: made again.
      const float offset = pool->transform().localPosition().z;
      Slide(pool, -offset);
      Slide(block, offset);
      // A block fallen behind is laid again ahead.
      if (block->transform().localPosition().z < -60) Slide(block, 240);
    }
  }
  EXPECT_GT(carried, 3950) << "slides alone are carried over";
}

TEST_F(RidingZTest, AnythingButTheCarriersMoveMakesTheZAgain) {
  GameObject* other = world().CreateObject("Other", pool);
  other->transform().SetLocalPosition({0, 0, -40});
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"the coin moves", [&] { Slide(coin, 0.001f); }},
      {"its row turns",
       [&] {
         row->transform().SetLocalEulerAngles({3, 21, 0});
       }},
      {"its block is laid again", [&] { Slide(block, 12.5f); }},
      {"the pool turns",
       [&] {
         pool->transform().SetLocalEulerAngles({0, 0.5f, 0});
       }},
      {"the page grows",
       [&] {
         page->transform().SetLocalScale({1, 1, 1.25f});
       }},
      {"the pool no longer carries", [&] { pool->transform().SetCarrier(false); }},
      {"its row becomes a carrier", [&] { row->transform().SetCarrier(true); }},
      {"the page becomes a carrier", [&] { page->transform().SetCarrier(true); }},
      {"it goes under another block", [&] { coin->SetParent(other, false); }},  // the last
  };
  for (const Case& c : cases) {
    riding.Exact(coin->transform());
    Slide(pool, -0.25f);
    ASSERT_FALSE(riding.Near(coin->transform()).exact()) << c.change << ": a slide is carried";
    c.apply();
    Slide(pool, -0.25f);
    const RidingZ::Span z = riding.Near(coin->transform());
    EXPECT_TRUE(z.exact()) << c.change;
    EXPECT_EQ(z.low, MadeZ()) << c.change;
    pool->transform().SetCarrier(true);
    row->transform().SetCarrier(false);
    page->transform().SetCarrier(false);
  }
}

TEST_F(RidingZTest, AnObjectWithNoCarrierAboveIsAlwaysMade) {
  coin->SetParent(page, true);
  for (int frame = 0; frame < 3; ++frame) {
    Slide(page, -0.5f);
    const RidingZ::Span z = riding.Near(coin->transform());
    EXPECT_TRUE(z.exact());
    EXPECT_EQ(z.low, MadeZ());
  }
}

}  // namespace
