// The text table as the content gives it: every key in all eleven languages, each string
// keeping the English string's colour tags, "?" placeholders, line breaks, numbers and the
// names of the game's things, and every character drawable in its language's own fonts.
#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "content/GameData.h"
#include "content/LanguageAssets.h"
#include "engine/text/TextService.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"
#include "floor/AllLanguages.h"
#include "floor/ListResourcesGame.h"
#include "floor/Modules.h"

namespace {

using testing_support::GameFixture;

// Every list of strings is indexed by language from 0 to kLanguages - 1. Index 0 is English, which
// the other languages are measured against.
constexpr int kLanguages = AllLanguages::kLanguageCount;

// Gives the colour tags in the order they stand, repeats included, so comparing two results
// compares count, order and colour names at once. "<color=green>(300)</color>" gives
// "<color=green>" and "</color>". Only lower-case colour names match; a tag written any other way
// counts as plain text.
std::vector<std::string> Tags(const std::string& text) {
  std::vector<std::string> tags;
  // Static, so the pattern is compiled once and not again for each of the many strings checked.
  static const std::regex tag("</?color(=[a-z]+)?>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator();
       ++it)
    tags.push_back(it->str());
  return tags;
}

// Every opening tag is closed, in order, with nothing nested.
bool Balanced(const std::vector<std::string>& tags) {
  // One flag is enough because nesting is refused: a second opening tag before a close fails, and
  // so does a close with nothing open. An empty list is balanced.
  bool open = false;
  for (const std::string& t : tags) {
    if (t.rfind("</", 0) == 0) {
      if (!open) return false;
      open = false;
    } else {
      if (open) return false;
      open = true;
    }
  }
  // A tag still open at the end of the text also fails.
  return !open;
}

// Takes out the same tags that Tags() finds, so the font check sees only the characters a player
// reads. The two patterns must stay the same.
std::string StripTags(const std::string& text) {
  static const std::regex tag("</?color(=[a-z]+)?>");
  return std::regex_replace(text, tag, "");
}

// Question marks of any script: a sentence may end in "؟" or "？", but every one is kept.
int QuestionMarks(const std::string& text) {
  int n = 0;
  // The loop has no step of its own: DecodeUtf8 moves pos past the character it reads. Going byte
  // by byte would miss the Arabic and full-width marks, which take several bytes each.
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = engine::ui::DecodeUtf8(text, pos);
    if (c == U'?' || c == U'؟' || c == U'？') ++n;
  }
  return n;
}

// Gives each run of ASCII digits as text, not as a value, so "2000" stays "2000" and "1,000" gives
// "1" and "000".
std::vector<std::string> Numbers(const std::string& text) {
  std::vector<std::string> out;
  static const std::regex digits("[0-9]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), digits);
       it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// The game's things, named the same in every language wherever the English names them.
const char* const kNames[] = {"Stela",
                              "Outspace SL",
                              "HOVERBOARD",
                              "HOVERBIKE",
                              "Max",
                              "Stella",
                              "Tadita",
                              "Akio",
                              "Runubis",
                              "Rock Star",
                              "Kiki",
                              "Tourister 2000",
                              "Splitex G Force",
                              "Speedster",
                              "Impedus Magnus",
                              "Hunny Bunny",
                              "Rock Guitar",
                              "Gold Wings of Horus",
                              "Kareta",
                              "Turbo GX Sport",
                              "Facebook"};

// True when some occurrence of the name is not followed by an ASCII letter. In "Maximum" the "Max"
// is followed by "i", so the search goes on from the next character; "Max!" or a text ending in
// "Max" is accepted.
bool NamesWord(const std::string& text, const std::string& name) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    // The cast matters: bytes of a UTF-8 character can be negative as char, and isalpha is
    // undefined for those.
    if (end >= text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

// Holds one text's translations against its English string. A failed ASSERT here leaves only this
// function, so the caller still goes on to the next key. The key names the text in failure
// messages, and a "." in it marks a part of a composed text.
void CheckTranslations(const std::string& key, const std::vector<std::string>& strings) {
  SCOPED_TRACE(key);
  // This must come first: strings[0] and the loop below index the list without further checks.
  ASSERT_EQ(strings.size(), static_cast<size_t>(kLanguages)) << "one string per language";
  const std::string& en = strings[0];
  const auto enTags = Tags(en);
  // The parts of a composed text open a tag in one part and close it in the next.
  if (key.find('.') == std::string::npos) {
    ASSERT_TRUE(Balanced(enTags)) << en;
  }
  // A colour the labels do not know shows its tag as text.
  for (const std::string& t : enTags)
    if (const size_t eq = t.find('='); eq != std::string::npos) {
      // Cuts the colour name out from between "=" and ">". For "<color=green>" the size is 13 and
      // eq is 6, so 13 - 6 - 2 = 5 characters are taken from position 7: "green".
      EXPECT_TRUE(engine::ui::ParseColorName(t.substr(eq + 1, t.size() - eq - 2))) << t;
    }
  // English is run through the loop too. It matches itself trivially, but it must still not be
  // empty.
  for (int i = 0; i < kLanguages; ++i) {
    const std::string& s = strings[static_cast<size_t>(i)];
    SCOPED_TRACE(AllLanguages::listLangShort[static_cast<size_t>(i)] + ": " + s);
    EXPECT_FALSE(s.empty());
    EXPECT_EQ(Tags(s), enTags) << "the colour tags, in the same order";
    EXPECT_EQ(QuestionMarks(s), QuestionMarks(en));
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), std::count(en.begin(), en.end(), '\n'))
        << "the line breaks";
    // A number may stand anywhere in the translation, since word order differs between languages,
    // but it must be written in the same ASCII digits.
    for (const std::string& number : Numbers(en))
      EXPECT_NE(s.find(number), std::string::npos) << "the number " << number;
    for (const char* name : kNames) {
      // A name as a word of its own: "Maximum" does not name Max.
      if (NamesWord(en, name)) {
        // The translation is searched with a plain find, not NamesWord, so a name with a
        // grammatical ending attached to it still counts as kept.
        EXPECT_NE(s.find(name), std::string::npos) << "the name " << name;
      }
    }
  }
}

TEST(TextTable, EveryKeyIsGivenInEveryLanguageAndKeepsWhatTheEnglishKeeps) {
  const TextData data = content::LoadTextData();
  const auto& keys = AllLanguages::DataKeys();
  // Sets make the order of the keys irrelevant, and a mismatch prints both sides whole.
  std::set<std::string> expected(keys.begin(), keys.end());
  std::set<std::string> given;
  for (const auto& [key, strings] : data.texts) given.insert(key);
  EXPECT_EQ(given, expected) << "no key missing, no key the table does not have";
  for (const auto& [key, strings] : data.texts) CheckTranslations(key, strings);

  // Nested texts go one level deeper: a key gives a list of entries, and each entry holds one
  // string per language.
  const auto& nestedKeys = AllLanguages::NestedKeys();
  std::set<std::string> nestedGiven;
  for (const auto& [key, entries] : data.nested) nestedGiven.insert(key);
  EXPECT_EQ(nestedGiven, std::set<std::string>(nestedKeys.begin(), nestedKeys.end()));
  const std::pair<const char*, size_t> entries[] = {{"heroInfoHero", 7},
                                                    {"heroInfoHoverboard", 10},
                                                    {"otherNameItemBonus", 5},
                                                    {"otherInfoItemBonus", 5}};
  // The count is asserted before the entries are indexed. An entry is traced under a name such as
  // "heroInfoHero[0]", which has no ".", so its tags must balance within the entry itself.
  for (auto [key, count] : entries) {
    ASSERT_EQ(data.nested.at(key).size(), count) << key;
    for (size_t e = 0; e < count; ++e)
      CheckTranslations(std::string(key) + "[" + std::to_string(e) + "]", data.nested.at(key)[e]);
  }
  // The placeholder that the race result fills in is the plain "?" in every language.
  for (const std::string& s : data.texts.at("playWinXTimes"))
    EXPECT_EQ(std::count(s.begin(), s.end(), '?'), 1) << s;
}

TEST_F(GameFixture, ComposedTextsJoinTheirPartsWithTheGameNameAndTheInvitationReward) {
  const std::string& name = AllLanguages::gameName;
  // Asserted, because the expected English strings below spell the name out and would all fail
  // with it.
  ASSERT_EQ(name, "Zorvane - Multiplayer Runner");
  EXPECT_EQ(AllLanguages::menuNoteInvite[0],
            "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The "
            "more friends you invite, the more coins you will get.");
  EXPECT_EQ(AllLanguages::menuInforDetail[0],
            "Zorvane - Multiplayer Runner is a fun, addicting, endless running game.");
  EXPECT_EQ(AllLanguages::menuInforEnd[0],
            "points, in Zorvane - Multiplayer Runner, what about you?");
  for (int i = 0; i < kLanguages; ++i) {
    const auto l = static_cast<size_t>(i);
    SCOPED_TRACE(AllLanguages::listLangShort[l]);
    EXPECT_NE(AllLanguages::menuNoteInvite[l].find("300"), std::string::npos);
    // CheckTranslations lets the single parts go unbalanced; here, once joined, every opened tag
    // must be closed.
    EXPECT_TRUE(Balanced(Tags(AllLanguages::menuNoteInvite[l])));
    EXPECT_EQ(AllLanguages::menuInforDetail[l].rfind(name, 0), 0u) << "the name comes first";
    EXPECT_NE(AllLanguages::menuInforEnd[l].find(name), std::string::npos);
    // Exactly one mark of any script. The game name holds none, so the mark comes from the
    // translated parts.
    EXPECT_EQ(QuestionMarks(AllLanguages::menuInforEnd[l]), 1);
    EXPECT_EQ(AllLanguages::notifiTitle[l], name);
  }
}

TEST_F(GameFixture, EveryCharacterOfEveryTextIsInItsLanguagesFonts) {
  // Without the fonts the test is skipped, not failed, as nothing could be measured.
  auto fonts = engine::text::TextService::Create();
  if (!fonts) GTEST_SKIP() << "the Noto fonts are not installed";
  auto* assets = world().CreateObject("Resources")->AddComponent<ListResourcesGame>();
  // Fills the three per-language lists, whose sizes are asserted before the loop indexes them.
  content::InstallLanguageAssets(*assets);
  ASSERT_EQ(assets->listFontLangA.size(), static_cast<size_t>(kLanguages));
  ASSERT_EQ(assets->listFontLangB.size(), static_cast<size_t>(kLanguages));
  ASSERT_EQ(assets->listIconLang.size(), static_cast<size_t>(kLanguages));

  const TextData data = content::LoadTextData();
  for (int i = 0; i < kLanguages; ++i) {
    const auto l = static_cast<size_t>(i);
    // Collects what can be shown in this language: its own name and code, the composed texts that
    // carry the game name, then every plain and nested string of the table.
    std::vector<std::string> texts = {AllLanguages::listLanguage[l], AllLanguages::listLangShort[l],
                                      AllLanguages::menuNoteInvite[l],
                                      AllLanguages::menuInforDetail[l],
                                      AllLanguages::menuInforEnd[l]};
    for (const auto& [key, strings] : data.texts) texts.push_back(strings[l]);
    for (const auto& [key, entries] : data.nested)
      for (const auto& entry : entries) texts.push_back(entry[l]);
    // Both of the language's fonts must cover all of its texts, not just one of the two.
    for (const std::string& font : {assets->listFontLangA[l], assets->listFontLangB[l]}) {
      SCOPED_TRACE(AllLanguages::listLangShort[l] + " in " + font);
      ASSERT_TRUE(fonts->HasFont(font));
      for (const std::string& text : texts) {
        // Latin names and digits inside another script are drawn by the Latin face, which the
        // text service falls back to; everything else must be the language's own face's.
        for (char32_t c : fonts->MissingCharacters(font, StripTags(text))) {
          // The range test comes first, so the cast to char below never cuts a larger code point
          // short. An "M" missing from a script's own font passes if NotoSans has it; an "é"
          // (U+00E9) is beyond 0x80 and fails.
          const bool latinFallback =
              c < 0x80 &&
              fonts->MissingCharacters("NotoSans", std::string(1, static_cast<char>(c))).empty();
          // Turns the code point back into UTF-8 so that the failure message shows the character
          // itself.
          std::string shown;
          engine::ui::AppendUtf8(shown, c);
          EXPECT_TRUE(latinFallback) << "'" << shown << "' in: " << text;
        }
      }
    }
  }
}

}  // namespace
