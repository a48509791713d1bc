// The race result's backdrop colours.
#include "GameFixture.h"
#include "online/ColorBGWinLose.h"

namespace {

using testing_support::GameFixture;

// The four colours all differ from one another and from the white both materials start with. The
// loss is set after the win on the same two materials, so a SetColor that skipped either one would
// leave an old colour behind and fail here.
TEST_F(GameFixture, TheLastResultsColoursStayOnBothSharedMaterials) {
  auto* colors = world().CreateObject("ResultOnline")->AddComponent<ColorBGWinLose>();
  colors->matBackground = engine::Material::Create("Back", engine::Color::White());
  colors->matGlow = engine::Material::Create("Glow", engine::Color::White());
  colors->winBackground = {0, 0.6f, 0.2f, 1};
  colors->winGlow = {0.9f, 1, 0.4f, 1};
  colors->loseBackground = {0.5f, 0, 0, 1};
  colors->loseGlow = {1, 0.3f, 0.2f, 0.8f};
  colors->SetColor(true);
  EXPECT_EQ(colors->matBackground->color(), colors->winBackground);
  EXPECT_EQ(colors->matGlow->color(), colors->winGlow);
  colors->SetColor(false);
  EXPECT_EQ(colors->matBackground->color(), colors->loseBackground);
  EXPECT_EQ(colors->matGlow->color(), colors->loseGlow);
}

}  // namespace
