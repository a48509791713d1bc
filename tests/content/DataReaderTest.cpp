// The content's data files are read strictly: a missing field, a field of the wrong type, text
// that is not JSON or nesting past the limit stops the start with an error naming the file and
// the field, and the real files load without one.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "GameFixture.h"
#include "content/Data.h"
#include "content/DataReader.h"
#include "content/GameData.h"
#include "content/HeroContent.h"
#include "content/ItemContent.h"
#include "content/TrackContent.h"
#include "floor/GameTuning.h"
#include "hero/HighItemsController.h"

namespace {

using content::DataError;
using nlohmann::json;
using testing_support::GameFixture;

// Breaks one data file at a time and checks the error that stops the start, then checks how single
// fields are read. Start runs the loading and building steps in order in the fixture's world, and
// StartError turns a DataError from any of them into text that a test can compare. Changed makes a
// broken copy of an embedded file, which a ScopedDataText puts in place for one case. The last two
// tests parse small texts of their own and need no start.
class DataFiles : public GameFixture {
 protected:
  // What the game does with the data when it starts: read every file, then build the templates
  // of the loading scene.
  void Start() {
    content::LoadGameData();
    content::BuildHeroTemplates(world());
    content::BuildItemTemplates(world());
    // The pool object gets its HighItemsController before BuildItemPools receives it; keep that
    // order.
    engine::GameObject* pool = world().CreateObject("PoolOthers");
    pool->AddComponent<HighItemsController>();
    content::BuildItemPools(world(), *pool);
    content::ConfigureBlockPool(world(), *world().CreateObject("PoolTerrains"));
  }

  // The embedded file `file` with `change` made to it.
  static std::string Changed(const std::string& file, const std::function<void(json&)>& change) {
    // The parse makes a separate document, so a change never touches the embedded text. An unknown
    // file name makes at() throw std::out_of_range, which StartError does not catch.
    json j = json::parse(content::EmbeddedFiles().at(file));
    // On a non-const json, operator[] creates a missing key and erase ignores one. A change that
    // names a field the file no longer has therefore raises no error here; it shows up when the
    // expected message fails to appear.
    change(j);
    return j.dump();
  }

  // The error Start gives (empty: none).
  std::string StartError() {
    // Only DataError becomes text. Other exceptions pass through and fail the test, so a crash in
    // a builder is not taken for a refused file.
    try {
      Start();
    } catch (const DataError& e) {
      // The message is copied into the returned string before the exception object goes away.
      return e.what();
    }
    return "";
  }
};

// Lists inside one another, closed properly: Nested(3) is "[[[]]]". The text is valid JSON, so
// depth is the only reason to refuse it.
std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(DataFiles, TheGamesOwnDataLoadsWithoutAnError) {
  EXPECT_EQ(StartError(), "");
  // Exact comparison works here because 5 and 24 have exact float values.
  EXPECT_EQ(GameTuning::LaneWidth(), 5.0f);
  EXPECT_EQ(content::LoadTrackSpec().controller.numEditSpeed, 24.0f);
}

TEST_F(DataFiles, ABrokenFileOrFieldStopsTheStartNamingFileAndField) {
  // Each case either edits the embedded file through `change` or, with a null `change`, replaces
  // it with `text`. `error` need only be part of the message, so a case may leave out what follows
  // it.
  struct Case {
    const char* file;
    std::function<void(json&)> change;  // null: `text` replaces the file
    std::string text;
    const char* error;
  };
  // The word after "not" is the JSON type, which is "number" for whole numbers and fractions
  // alike; so a lane of 0.5 gives "should be a whole number, not number". Values out of range are
  // refused too: 1e12 does not fit a 32-bit int, and 1e300 is past the largest float, about
  // 3.4e38. The 200 nested lists sit inside an object, 201 levels against a limit of 64.
  const Case cases[] = {
      {"track.json", [](json& j) { j["controller"].erase("numEditSpeed"); }, "",
       "content/data/track.json: controller.numEditSpeed is missing"},
      {"track.json", [](json& j) { j["controller"]["numEditSpeed"] = "fast"; }, "",
       "content/data/track.json: controller.numEditSpeed should be a number, not string"},
      {"track.json", [](json& j) { j.erase("laneWidth"); }, "",
       "content/data/track.json: laneWidth is missing"},
      {"track.json", [](json& j) { j["blocks"][1]["objects"][0]["lane"] = 0.5; }, "",
       "content/data/track.json: blocks[1].objects[0].lane should be a whole number, not number"},
      {"track.json", [](json& j) { j["blocks"][0]["objects"][0].erase("count"); }, "",
       "content/data/track.json: blocks[0].objects[0].count is missing"},
      {"track.json", [](json& j) { j["blocks"][0]["objects"][0]["arc"] = 1; }, "",
       "content/data/track.json: blocks[0].objects[0].arc should be true or false, not number"},
      {"track.json", [](json& j) { j["blocks"] = json::object(); }, "",
       "content/data/track.json: blocks should be a list, not object"},
      {"track.json", nullptr, "{\"laneWidth\": 5,", "content/data/track.json is not valid JSON"},
      {"track.json", nullptr, "[1, 2]",
       "content/data/track.json: the top level should be an object"},
      {"track.json", nullptr, "{\"a\": " + Nested(200) + "}",
       "content/data/track.json nests objects and lists more than 64 levels deep"},
      {"hero.json", [](json& j) { j["characters"][0]["tuning"].erase("speedJumpNormal"); }, "",
       "content/data/hero.json: characters[0].tuning.speedJumpNormal is missing"},
      {"hero.json", [](json& j) { j["characters"][0]["tuning"]["moveLeftRight"] = 5; }, "",
       "content/data/hero.json: characters[0].tuning.moveLeftRight is not a tuning field"},
      {"hero.json", [](json& j) { j["chaser"]["pointZNear"] = "near"; }, "",
       "content/data/hero.json: chaser.pointZNear should be a number, not string"},
      {"hero.json",
       [](json& j) {
         // Becomes the list [0, 6.5], one number short. The type is right and the length wrong,
         // which is why the expected message ends in "not array".
         j["camera"]["originPoint"] = {0, 6.5};
       },
       "",
       "content/data/hero.json: camera.originPoint should be a list of three numbers, not array"},
      {"hero.json", [](json& j) { j["rigs"]["humanoid"][2]["parent"] = "Model/Nowhere"; }, "",
       "content/data/hero.json: rigs.humanoid[2].parent names no part made before it"},
      {"hero_clips.json", [](json& j) { j.erase("chaser"); }, "",
       "content/data/hero_clips.json: chaser is missing"},
      {"items.json", [](json& j) { j["powerUps"][0]["magnet"].erase("radius"); }, "",
       "content/data/items.json: powerUps[0].magnet.radius is missing"},
      {"items.json", [](json& j) { j["powerUps"][2]["effects"][0]["duration"] = true; }, "",
       "content/data/items.json: powerUps[2].effects[0].duration should be a number, not boolean"},
      {"items.json", [](json& j) { j["pools"]["trailCoins"] = 1e12; }, "",
       "content/data/items.json: pools.trailCoins should be a whole number"},
      {"items.json", [](json& j) { j["hoverboards"][0]["cost"] = 1e300; }, "",
       "content/data/items.json: hoverboards[0].cost should be a number"},
      {"items.json", nullptr, "{\"powerUps\": [}", "content/data/items.json is not valid JSON"},
      {"settings.json", [](json& j) { j["scrambleKey"] = 7; }, "",
       "content/data/settings.json: scrambleKey should be a string, not number"},
      {"settings.json", [](json& j) { j.erase("scrambleKey"); }, "",
       "content/data/settings.json: scrambleKey is missing"},
      {"texts.json", [](json& j) { j["texts"]["menuOn"] = {1}; }, "",
       "content/data/texts.json: texts.menuOn should be a list of strings, not array"},
      {"controllers.json", [](json& j) { j["controllers"][0]["clips"] = 3; }, "",
       "content/data/controllers.json: controllers[0] is not an animator controller"},
      {"look.json", [](json& j) { j["sky"].erase("sunHeight"); }, "",
       "content/data/look.json: sky.sunHeight is missing"},
      {"look.json", [](json& j) { j["signal"]["red"] = "red"; }, "",
       "content/data/look.json: signal.red should be a colour \"#rrggbb\", not string"},
      {"look.json", [](json& j) { j["cityColor"] = "#7088zz"; }, "",
       "content/data/look.json: cityColor should be a colour \"#rrggbb\", not string"},
      {"look.json", [](json& j) { j["heightFog"]["fogOrigin"] = {60}; }, "",
       "content/data/look.json: heightFog.fogOrigin should be a list of two numbers, not array"},
      {"look.json", [](json& j) { j["shadow"]["alpha"] = "half"; }, "",
       "content/data/look.json: shadow.alpha should be a number, not string"},
      {"results.json", [](json& j) { j["highScore"].erase("speedMove"); }, "",
       "content/data/results.json: highScore.speedMove is missing"},
      {"results.json", [](json& j) { j["openBox"]["rewards"][2]["codeItem"] = "keys"; }, "",
       "content/data/results.json: openBox.rewards[2].codeItem should be a whole number, not "
       "string"},
      {"results.json",
       [](json& j) {
         // Two numbers again where three are needed, this time in a file with nested objects above
         // the field.
         j["openBox"]["camera"]["at"] = {0, 2.6};
       },
       "",
       "content/data/results.json: openBox.camera.at should be a list of three numbers, not array"},
      {"results.json", [](json& j) { j["controllers"][1]["clips"] = 3; }, "",
       "content/data/results.json: controllers[1] is not an animator controller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Relaunch();  // a world without the templates of the case before
    // Changed runs before `broken` is constructed, and the previous override ended with its own
    // iteration, so each edit starts from the game's own file. `broken` must stay a named
    // variable: a temporary would be gone before StartError reads the file.
    content::ScopedDataText broken(c.file, c.change ? Changed(c.file, c.change) : c.text);
    const std::string error = StartError();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // Passes only if a failed start leaves nothing behind that spoils the next load.
  EXPECT_EQ(StartError(), "") << "the game's own files again once the broken ones are gone";
}

TEST_F(DataFiles, AnOptionalFieldFallsBackOnlyWhenAbsentAndIsStillTypeChecked) {
  const content::DataNode root =
      content::ParseDataFile("test.json", R"({"rise": 0.5, "loop": "yes", "scale": [1, 2, 3]})");
  EXPECT_EQ(content::Optional<float>(root, "rise", 0), 0.5f);
  // "spread" is absent, so the fallback 2 comes back; Required throws for the same field below.
  EXPECT_EQ(content::Optional<float>(root, "spread", 2), 2.0f);
  EXPECT_EQ(content::Optional<engine::Vector3>(root, "scale", {}), (engine::Vector3{1, 2, 3}));
  // "loop" is present but holds a string. Returning the fallback false would hide the mistake in
  // the file.
  EXPECT_THROW(content::Optional<bool>(root, "loop", false), DataError);
  EXPECT_THROW(content::Required<float>(root, "spread"), DataError);
  EXPECT_THROW(content::Optional<int>(root, "rise", 0), DataError) << "0.5 is not a whole number";
}

TEST_F(DataFiles, PairsAndColoursReadTheirValues) {
  const content::DataNode root = content::ParseDataFile(
      "test.json", R"({"range": [5, 10], "sun": "#fff4C8", "sky": "#3f7fd6", "short": "#fff"})");
  EXPECT_EQ(content::Required<engine::Vector2>(root, "range"), (engine::Vector2{5, 10}));
  // Two hex digits a channel, in either case: ff is 255, f4 is 244 and C8 is 200.
  EXPECT_EQ(content::Required<engine::Color>(root, "sun"), engine::Color::Bytes(255, 244, 200));
  EXPECT_EQ(content::Required<engine::Color>(root, "sky"), engine::Color::Bytes(63, 127, 214));
  // The three-digit short form is refused, not widened to six digits.
  EXPECT_THROW(content::Required<engine::Color>(root, "short"), DataError);
  EXPECT_THROW(content::Required<engine::Vector2>(root, "sun"), DataError);
}

}  // namespace
