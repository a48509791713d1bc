// Runs the game's executable on the test scene with an offscreen window (no X server needed),
// then reads the PNG it wrote and checks pixels where the scene puts things.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "TestScene.h"
#include "WindowRunner.h"
#include "engine/image/ImageCodec.h"

namespace {

namespace fs = std::filesystem;
namespace scene = app::test_scene;

// Runs the executable with these arguments and an offscreen video driver; returns its exit
// status, or -1 when it did not exit normally. The leak checker stays on, with the
// suppressions for the system's libraries.
int RunGame(const std::vector<std::string>& args) {
  const char* lsan = std::getenv("LSAN_OPTIONS");
  std::string options = lsan ? lsan : "";
  if (options.find("suppressions=") == std::string::npos)
    options +=
        std::string(options.empty() ? "" : ":") + "suppressions=" + LANERUSH_LSAN_SUPPRESSIONS;
  return testing_support::RunGame(
      args,
      {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}, {"LSAN_OPTIONS", options}});
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lanerush-shot-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

engine::Color At(const engine::Texture& t, engine::Vector2 p) {
  return t.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

// Pixels inside a panel much brighter than the panel itself: the glyphs drawn on it.
int InkIn(const engine::Texture& t, const scene::PanelRect& r) {
  int ink = 0;
  for (const engine::Color& c : t.GetPixels(static_cast<int>(r.x), static_cast<int>(r.y),
                                            static_cast<int>(r.width), static_cast<int>(r.height)))
    if (c.r > 0.7f && c.g > 0.7f && c.b > 0.7f) ++ink;
  return ink;
}

// Renders the test scene with these extra options; false (with the test skipped) when no GL
// context can be made here.
bool Shoot(const fs::path& dir, const std::vector<std::string>& extra, engine::Texture& out) {
  const fs::path png = dir / "test-scene.png";
  std::vector<std::string> args = {"--scene", scene::kName, "--screenshot", png.string(),
                                   "--frames", "3", "--data-dir", (dir / "data").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  int status = RunGame(args);
  if (status == app::kExitNoDisplay) return false;
  EXPECT_EQ(status, 0);
  std::ifstream in(png, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  engine::DecodedImage image = engine::DecodeImage(bytes);
  EXPECT_TRUE(image.ok) << image.error;
  out = std::move(image.texture);
  return true;
}

// The lit box, the sky and both lines of text where the test scene puts them.
void ExpectTestScene(const engine::Texture& t) {
  ASSERT_EQ(t.width(), 480);
  ASSERT_EQ(t.height(), 800);

  engine::Color box = At(t, scene::kRedBoxFace);
  EXPECT_GT(box.r, 0.55f) << "the box's lit face is bright red";
  EXPECT_LT(box.g, 0.3f);
  EXPECT_LT(box.b, 0.3f);

  engine::Color sky = At(t, scene::kSky);
  EXPECT_GT(sky.b, sky.r) << "a blue sky above";
  EXPECT_GT(sky.b, 0.6f);

  for (const scene::PanelRect* panel : {&scene::kArabicPanel, &scene::kJapanesePanel}) {
    engine::Color corner = At(t, {panel->x + 2, panel->y + 2});
    EXPECT_NEAR(corner.r, scene::kPanelColor.r, 0.02f);
    EXPECT_NEAR(corner.b, scene::kPanelColor.b, 0.02f);
    // A line of 34-pixel glyphs leaves hundreds of white pixels; an empty panel none.
    EXPECT_GT(InkIn(t, *panel), 300) << "text on the panel at y " << panel->y;
  }
  // The text stays on its panels: the sky between them has no white strokes.
  EXPECT_EQ(InkIn(t, {40, 662, 400, 16}), 0);

  // The second camera's picture: the road seen from above in the middle, its dark background
  // at the sides.
  const scene::PanelRect& live = scene::kLivePicture;
  engine::Color road = At(t, {live.x + live.width / 2, live.y + live.height / 3});
  engine::Color side = At(t, {live.x + 3, live.y + live.height / 3});
  EXPECT_GT(road.g, 0.3f);
  EXPECT_LT(side.g, 0.15f);
}

TEST_F(ScreenshotTest, TestSceneShowsALitBoxTheSkyAndBothTextLines) {
  engine::Texture t{0, 0};
  if (!Shoot(dir_, {}, t)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
  ExpectTestScene(t);
}

// A quarter of the pixels for the scene, stretched; the text is drawn at the window's own
// resolution, so it keeps as much sharp ink as at full scale.
TEST_F(ScreenshotTest, ASceneDrawnAtHalfScaleShowsTheSameAndTheTextStaysSharp) {
  for (const char* filter : {"linear", "nearest"}) {
    SCOPED_TRACE(filter);
    engine::Texture t{0, 0};
    if (!Shoot(dir_, {"--render-scale", "0.5", "--render-filter", filter}, t))
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    ExpectTestScene(t);
  }
}

}  // namespace
