// The text table: every text the game shows, one string per language in a fixed language
// order, picked by Modules::indexLanguage; with the language list itself and, per language, a
// flag picture and two fonts (A for titles, buttons and values, B for long descriptions).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "TextKeys.h"
#include "engine/image/Sprite.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
class Text;
}

// The text data as the content provides it: per key, the strings in language order (a
// language without a string, or an empty one, falls back to English). Composed texts are given
// by their parts: "menuNoteInvite.start", "menuNoteInvite.end", "menuInforDetail.sentence",
// "menuInforEnd.start", "menuInforEnd.end".
struct TextData {
  std::map<std::string, std::vector<std::string>> texts;
  std::map<std::string, std::vector<std::vector<std::string>>> nested;
  std::string gameName;
};

class AllLanguages {
 public:
  using Texts = std::vector<std::string>;

  static const std::vector<std::string> listLanguage;
  static const std::vector<std::string> listLangShort;
  static const std::vector<bool> listSupport;
  static constexpr int kLanguageCount = 11;

  // Replaced at start-up by the resource object's lists (one entry per language).
  static std::vector<engine::Sprite> listIconLang;
  static std::vector<engine::ui::FontHandle> listFontLangA;
  static std::vector<engine::ui::FontHandle> listFontLangB;

  static std::string gameName;
#define LANERUSH_DECLARE_TEXT(key) static Texts key;
  LANERUSH_TEXT_KEYS(LANERUSH_DECLARE_TEXT)
  LANERUSH_COMPOSED_TEXT_KEYS(LANERUSH_DECLARE_TEXT)
#undef LANERUSH_DECLARE_TEXT
#define LANERUSH_DECLARE_NESTED(key) static std::vector<Texts> key;
  LANERUSH_NESTED_TEXT_KEYS(LANERUSH_DECLARE_NESTED)
#undef LANERUSH_DECLARE_NESTED

  // Builds the table from the text data; every list gets exactly kLanguageCount strings.
  static void Build(const TextData& data);
  static bool built();
  // The key's string in the current language (English when out of range).
  static const std::string& Text(const Texts& key);
  // Font A / B of the current language (empty: the text service's default).
  static engine::ui::FontHandle FontA();
  static engine::ui::FontHandle FontB();
  // A label shows the key in the current language, in font A (titles, buttons, values) or B
  // (long descriptions); a missing label is skipped.
  static void SetText(engine::ui::Text* label, const Texts& key, bool fontB = false);

  // The keys the text data gives: the single texts and the parts of the composed ones; and the
  // nested keys.
  static const std::vector<std::string>& DataKeys();
  static const std::vector<std::string>& NestedKeys();
  // Keys of the table that the data did not give in English, for checks of the content.
  static std::vector<std::string> MissingEnglish(const TextData& data);
};
