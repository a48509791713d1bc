// libFuzzer target for the content's data readers: the input is the text of a data file, parsed
// with the depth limit and read by every reader that needs no world (track, settings, texts,
// controllers, and the hero's files with the input as either of them). A DataError is the
// expected answer to bad input; any other exception, a crash or a sanitizer report is a bug.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "content/Controllers.h"
#include "content/DataReader.h"
#include "content/GameData.h"
#include "content/HeroContent.h"
#include "content/TrackContent.h"

namespace {

void Expect(const std::function<void()>& read) {
  try {
    read();
  } catch (const content::DataError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Expect([&] {
    const content::DataNode root = content::ParseDataFile("fuzz.json", text);
    const content::DataNode clips = content::DataDocument("hero_clips.json");
    const content::DataNode hero = content::DataDocument("hero.json");
    Expect([&] { content::ReadTrackSpec(root); });
    Expect([&] { content::ReadSettings(root); });
    Expect([&] { content::ReadTextData(root); });
    Expect([&] { content::ReadControllers(root); });
    Expect([&] { content::ReadHeroFiles(root, clips); });
    Expect([&] { content::ReadHeroFiles(hero, root); });
  });
  return 0;
}
