// The share of the window's resolution the scene is drawn at, and the options that choose it.
#include <gtest/gtest.h>

#include "Options.h"
#include "render/SceneTarget.h"

namespace {

TEST(RenderScale, FullResolutionUpToAPhoneOfSmallSizeThenTheSamePixelCount) {
  struct Case {
    int width, height;
    float scale;
  };
  const Case cases[] = {
      {480, 800, 1.0f},   {540, 960, 1.0f},   {800, 480, 1.0f},    {1080, 1920, 0.5f},
      {720, 1280, 0.75f}, {1920, 1080, 0.5f}, {8192, 8192, 0.25f},  // never below a quarter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const float s = app::DefaultRenderScale(c.width, c.height);
    EXPECT_NEAR(s, c.scale, 1e-4f);
    if (s > 0.25f && s < 1.0f) {
      const double pixels =
          static_cast<double>(app::ScaledSide(c.width, s)) * app::ScaledSide(c.height, s);
      EXPECT_NEAR(pixels, 540.0 * 960.0, 540.0 * 960.0 * 0.01);
    }
  }
  EXPECT_EQ(app::ScaledSide(1, 0.25f), 1) << "never an empty target";
}

// The window leaves out its own depth buffer exactly when the scene goes through the scaled
// target, so that the stretch and the interface can take the software renderer's fast path.
TEST(RenderScale, TheWindowHasADepthBufferOnlyForAFullResolutionScene) {
  struct Case {
    int width, height;
    float asked, chosen;
    bool depth;
  };
  const Case cases[] = {
      {480, 800, 0, 1.0f, true},       {1080, 1920, 0, 0.5f, false},  {1080, 1920, 1, 1.0f, true},
      {1080, 1920, 2, 1.0f, true},     {480, 800, 0.5f, 0.5f, false}, {720, 1280, 0, 0.75f, false},
      {480, 800, 0.9995f, 1.0f, true},  // rounds to the window's own size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                 std::to_string(c.asked));
    EXPECT_NEAR(app::ChosenRenderScale(c.width, c.height, c.asked), c.chosen, 1e-4f);
    EXPECT_EQ(app::ScreenNeedsDepth(c.width, c.height, c.asked), c.depth);
  }
}

TEST(RenderScale, OptionsTakeAScaleAndAFilterAndRefuseOthers) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    float scale;
    bool smooth;
  };
  const Case cases[] = {
      {{}, true, 0.0f, true},
      {{"--render-scale", "0.5"}, true, 0.5f, true},
      {{"--render-scale", "1", "--render-filter", "nearest"}, true, 1.0f, false},
      {{"--render-filter", "linear"}, true, 0.0f, true},
      {{"--render-scale", "0.1"}, false, 0, true},
      {{"--render-scale", "2"}, false, 0, true},
      {{"--render-scale", "half"}, false, 0, true},
      {{"--render-filter", "cubic"}, false, 0, true},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::string error;
    std::optional<app::Options> o = app::ParseOptions(c.args, error);
    ASSERT_EQ(o.has_value(), c.ok) << error;
    if (!o) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o->renderScale, c.scale);
    EXPECT_EQ(o->smoothStretch, c.smooth);
  }
}

}  // namespace
