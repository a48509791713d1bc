// The loading screen's bar and scene change, the pool it waits for, the "Loading" label and
// the frame-rate label.
#include "GameFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/DebugController.h"
#include "floor/Modules.h"
#include "floor/TextLoading.h"
#include "roof/LoadController.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainInformation.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

class Loading : public GameFixture {
 protected:
  // A pool of four instances over two scenes made from two templates.
  GameObject* MakePool() {
    // Two scenes of two codes make four instances to build. "ZZZ" matches no template but still
    // counts as one of the four, so progress can reach the end.
    GameObject* pool = world().CreateObject("PoolTerrains");
    auto* p = pool->AddComponent<CreatePoolTerrains>();
    for (const char* code : {"A00", "B00"}) {
      GameObject* t = world().CreateTemplate(code);
      t->AddComponent<TerrainInformation>()->codeTerrain = code;
      p->listTypeTerrain.emplace_back(t);
    }
    p->listSceneTerrain = {ListCodeTerrain({"A00", "B00"}), ListCodeTerrain({"A00", "ZZZ"})};
    return pool;
  }
};

TEST_F(Loading, ThePoolIsBuiltOneInstancePerPhysicsStep) {
  auto* pool = MakePool()->GetComponent<CreatePoolTerrains>();
  pool->CallStart();
  // The total is known as soon as the pool starts, before an instance is built, so the percentage
  // has its divisor from the beginning.
  EXPECT_EQ(pool->totalObject, 4);
  EXPECT_EQ(pool->GetPercent(), 0.0f);
  StepFrames(2, 0.02);
  EXPECT_EQ(pool->GetPercent(), 0.5f);
  // Seven steps in all for four instances: the steps left over must not push the progress past 1.
  StepFrames(5, 0.02);
  EXPECT_EQ(pool->GetPercent(), 1.0f);
  ASSERT_EQ(pool->listUseTerrain.size(), 2u);
  const auto& second = pool->listUseTerrain[1].listTerrain;
  ASSERT_EQ(second.size(), 2u);
  EXPECT_TRUE(second[0]);
  EXPECT_FALSE(second[1]);  // no template has the code: an empty entry
  EXPECT_FALSE(second[0]->activeSelf());
  EXPECT_EQ(second[0]->parent(), &pool->gameObject());
  // Four entries less the empty one leave three children.
  EXPECT_EQ(pool->gameObject().childCount(), 3u);
}

TEST_F(Loading, TheBarFillsAndColoursThenTheMainSceneLoads) {
  bool mainBuilt = false;
  // The builder just sets a flag, which lets the test tell a scene that is built from one that is
  // current.
  world().RegisterScene("MainGame", [&](engine::World&) { mainBuilt = true; });
  GameObject* pool = MakePool();
  GameObject* bar = world().CreateObject("Bar");
  auto* image = bar->AddComponent<engine::ui::Image>();
  GameObject* cover = world().CreateObject("Cover");
  // Off at first, so that finding it active later proves the loader switched it on.
  cover->SetActive(false);
  auto* loader = world().CreateObject("Loader")->AddComponent<LoadController>();
  loader->poolTerrains = pool;
  loader->imgProgress = image;
  loader->effectPanel = cover;
  loader->colorStart = {0, 0, 0, 0};
  // The end channels differ and the start is all zero, so at half progress each channel must be
  // half its own end value: 1, 0.5, 0.25, 1 give 0.5, 0.25, 0.125, 0.5.
  loader->colorEnd = {1, 0.5f, 0.25f, 1};
  loader->CallStart();
  EXPECT_EQ(Modules::poolTerrains.get(), pool);

  StepSeconds(1.0, 0.02);  // the pool starts after 1 s
  StepFrames(2, 0.02);     // two instances of four
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
  engine::Color c = image->color();
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_FLOAT_EQ(c.b, 0.125f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);

  EXPECT_FALSE(cover->activeSelf());
  // The last two of the four instances fill the bar; in that same stretch the cover goes on, the
  // polling stops and the main scene is prepared.
  StepFrames(2, 0.02);
  ASSERT_EQ(image->fillAmount(), 1.0f);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FALSE(loader->IsInvoking("CheckProgress"));
  // Built behind the full bar, loaded once the cover is on.
  EXPECT_TRUE(mainBuilt);
  EXPECT_TRUE(world().ScenePrepared("MainGame"));
  // The scene is prepared but not yet current 1.1 s after the bar filled, and current at 1.3 s, so
  // the change falls between the two.
  StepSeconds(1.1, 0.02);
  EXPECT_NE(world().sceneName(), "MainGame");
  StepSeconds(0.2, 0.02);
  EXPECT_EQ(world().sceneName(), "MainGame");
  // The pool survives the scene change.
  EXPECT_NE(world().Find("PoolTerrains"), nullptr);
}

TEST_F(Loading, TheLoadingLabelCyclesItsFullStops) {
  auto* label = world().CreateObject("Label")->AddComponent<engine::ui::Text>();
  auto* loading = label->gameObject().AddComponent<TextLoading>();
  loading->textLoading = label;
  loading->CallStart();
  struct Point {
    // The label changes about once a second; looking 0.3 s into each second keeps the checks away
    // from the moment of change.
    double at;  // seconds after the start
    const char* text;
  } points[] = {{0.30, "Loading."},
                {1.30, "Loading.."},
                {2.30, "Loading..."},
                {3.30, "Loading"},
                {4.30, "Loading."}};
  double done = 0;
  for (const Point& p : points) {
    // The points count from the start, so just the difference is stepped: from 0.30 to 1.30 is 1.0
    // s.
    StepSeconds(p.at - done, 0.02);
    done = p.at;
    EXPECT_EQ(label->text(), p.text) << p.at;
  }
  // A new start restarts the cycle: one pending step, not two.
  loading->CallStart();
  StepSeconds(0.3, 0.02);
  EXPECT_EQ(label->text(), "Loading.");
}

TEST_F(Loading, TheFrameRateLabelKeepsItsLastThirtyLines) {
  engine::ui::Text* label;
  DebugController* debug;
  {
    engine::World::BuildBatch batch(world());  // as a scene builds it: fields before Awake
    label = world().CreateObject("Debug")->AddComponent<engine::ui::Text>();
    debug = label->gameObject().AddComponent<DebugController>();
    debug->textDebug = label;
  }
  std::string lines;
  // The numbers 1 to 31 with a break between them and none at the end: 31 lines, one more than the
  // label keeps.
  for (int i = 1; i <= 31; ++i) lines += (i > 1 ? "\n" : "") + std::to_string(i);
  label->SetText(lines);
  debug->ClearText();
  EXPECT_EQ(label->text().substr(0, 3), "2\n3");
  // Thirty lines hold 29 breaks. The oldest line, "1", is the one dropped, and a second trim at
  // exactly thirty lines changes nothing.
  EXPECT_EQ(std::count(label->text().begin(), label->text().end(), '\n'), 29);
  std::string thirty = label->text();
  debug->ClearText();
  EXPECT_EQ(label->text(), thirty);

  label->SetText("");
  StepSeconds(1.05, 0.02);
  // The frame-rate line brings its own leading break, so on an emptied label the text begins with
  // one.
  EXPECT_EQ(label->text().substr(0, 5), "\nFPS:");
  EXPECT_EQ(Modules::textDebug.get(), label);

  // Without the frame rate, trimming still runs.
  auto* quiet = world().CreateObject("Quiet")->AddComponent<engine::ui::Text>();
  world().Destroy(&debug->gameObject());
  auto* quietDebug = quiet->gameObject().AddComponent<DebugController>();
  // Set before any frame is stepped, so no frame-rate line gets in; the 31 lines must then shrink
  // to 30 through the component's own updates, as ClearText is not called here.
  quietDebug->checkFPS = false;
  quietDebug->textDebug = quiet;
  quiet->SetText(lines);
  StepSeconds(3.1, 0.02);
  EXPECT_EQ(quiet->text().find("FPS"), std::string::npos);
  EXPECT_EQ(std::count(quiet->text().begin(), quiet->text().end(), '\n'), 29);
}

}  // namespace
