/*
 * Holds the game's texts for eleven languages and picks the current one. Build turns the loaded
 * data into static lists, filling gaps with English and joining the composed texts from their
 * parts. Text, FontA and FontB then choose an entry by Modules::indexLanguage at each call, and
 * SetText applies both to a label. The key macros drive the definitions, the filling and the key
 * lists alike, so these stay in step.
 */
#include "AllLanguages.h"

#include "Modules.h"
#include "engine/ui/Text.h"

const std::vector<std::string> AllLanguages::listLanguage = {
    "English", "Русский", "Français", "Deutsche", "Español",   "Português",
    "عربى",    "日本語",  "한국어",   "中文",     "Tiếng Việt"};
// A language is known by its position, so this list, listLanguage, the icons, the fonts and the
// strings of each key must keep the same order.
const std::vector<std::string> AllLanguages::listLangShort = {"EN", "RU", "FR", "DE", "ES", "PT",
                                                              "SA", "JP", "KR", "CN", "VN"};
const std::vector<bool> AllLanguages::listSupport(11, true);

std::vector<engine::Sprite> AllLanguages::listIconLang;
std::vector<engine::ui::FontHandle> AllLanguages::listFontLangA;
std::vector<engine::ui::FontHandle> AllLanguages::listFontLangB;
std::string AllLanguages::gameName;

// Expands to one static member definition for each key in the list.
#define LANERUSH_DEFINE_TEXT(key) AllLanguages::Texts AllLanguages::key;
LANERUSH_TEXT_KEYS(LANERUSH_DEFINE_TEXT)
LANERUSH_COMPOSED_TEXT_KEYS(LANERUSH_DEFINE_TEXT)
#undef LANERUSH_DEFINE_TEXT
#define LANERUSH_DEFINE_NESTED(key) std::vector<AllLanguages::Texts> AllLanguages::key;
LANERUSH_NESTED_TEXT_KEYS(LANERUSH_DEFINE_NESTED)
#undef LANERUSH_DEFINE_NESTED

namespace {
bool isBuilt = false;

// Names that exist only in the data, since the finished texts are built from them. DataKeys adds
// them so that MissingEnglish checks them too.
const char* const kComposedParts[] = {"menuNoteInvite.start", "menuNoteInvite.end",
                                      "menuInforDetail.sentence", "menuInforEnd.start",
                                      "menuInforEnd.end"};

// Exactly one string per language; gaps take the English string.
AllLanguages::Texts Complete(const std::vector<std::string>* given) {
  // Given "Play", "" and "Jouer", slots 0 to 2 become "Play", "Play", "Jouer" and slots 3 to 10
  // become "Play". A null list gives eleven empty strings, and strings beyond the eleventh are
  // ignored.
  AllLanguages::Texts out(AllLanguages::kLanguageCount);
  if (!given) return out;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = i < given->size() && !(*given)[i].empty() ? (*given)[i] : (*given)[0];
  return out;
}

const std::vector<std::string>* Find(const TextData& d, const std::string& key) {
  auto it = d.texts.find(key);
  // An empty list counts as not given, so callers that get a pointer can read its first string.
  return it == d.texts.end() || it->second.empty() ? nullptr : &it->second;
}
}  // namespace

// A further call replaces the table: simple and composed texts are assigned anew, and nested lists
// are cleared before they are filled.
void AllLanguages::Build(const TextData& data) {
  gameName = data.gameName;
// #key is the member's own name, so it must match the key in the data; renaming one alone leaves
// its texts empty.
#define LANERUSH_FILL_TEXT(key) key = Complete(Find(data, #key));
  LANERUSH_TEXT_KEYS(LANERUSH_FILL_TEXT)
#undef LANERUSH_FILL_TEXT
#define LANERUSH_FILL_NESTED(key)                                \
  key.clear();                                                   \
  if (auto it = data.nested.find(#key); it != data.nested.end()) \
    for (const auto& entry : it->second) key.push_back(Complete(&entry));
  LANERUSH_NESTED_TEXT_KEYS(LANERUSH_FILL_NESTED)
#undef LANERUSH_FILL_NESTED

  Texts inviteStart = Complete(Find(data, "menuNoteInvite.start"));
  Texts inviteEnd = Complete(Find(data, "menuNoteInvite.end"));
  Texts detail = Complete(Find(data, "menuInforDetail.sentence"));
  Texts endStart = Complete(Find(data, "menuInforEnd.start"));
  Texts endEnd = Complete(Find(data, "menuInforEnd.end"));
  menuNoteInvite.assign(kLanguageCount, {});
  menuInforDetail.assign(kLanguageCount, {});
  menuInforEnd.assign(kLanguageCount, {});
  notifiTitle.assign(kLanguageCount, gameName);
  for (int i = 0; i < kLanguageCount; ++i) {
    // The bonus is written into the string here, so a later change of coinBonusInvite shows only
    // after another Build. With "Get ", 50 and " coins" the result is "Get 50 coins".
    menuNoteInvite[i] = inviteStart[i] + std::to_string(Modules::coinBonusInvite) + inviteEnd[i];
    menuInforDetail[i] = gameName + detail[i];
    menuInforEnd[i] = endStart[i] + gameName + endEnd[i];
  }
  isBuilt = true;
}

bool AllLanguages::built() {
  return isBuilt;
}

const std::string& AllLanguages::Text(const Texts& key) {
  // Static, so the reference returned for an empty key stays valid.
  static const std::string empty;
  if (key.empty()) return empty;
  // A negative index counts as 0, and one past the end also falls back to the first string below.
  size_t i = Modules::indexLanguage >= 0 ? static_cast<size_t>(Modules::indexLanguage) : 0;
  return i < key.size() ? key[i] : key[0];
}

engine::ui::FontHandle AllLanguages::FontA() {
  size_t i = Modules::indexLanguage >= 0 ? static_cast<size_t>(Modules::indexLanguage) : 0;
  // Unlike Text, an index past the end does not fall back to the first language; it gives an empty
  // handle.
  return i < listFontLangA.size() ? listFontLangA[i] : engine::ui::FontHandle();
}

engine::ui::FontHandle AllLanguages::FontB() {
  size_t i = Modules::indexLanguage >= 0 ? static_cast<size_t>(Modules::indexLanguage) : 0;
  return i < listFontLangB.size() ? listFontLangB[i] : engine::ui::FontHandle();
}

void AllLanguages::SetText(engine::ui::Text* label, const Texts& key, bool fontB) {
  if (!label) return;
  // Font and string are chosen together at this call, so a label must be set again after the
  // language changes.
  label->SetFont(fontB ? FontB() : FontA());
  label->SetText(Text(key));
}

const std::vector<std::string>& AllLanguages::DataKeys() {
  // The list is built once, on the first call, and the same one is returned afterwards.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
#define LANERUSH_LIST_TEXT(key) out.push_back(#key);
    LANERUSH_TEXT_KEYS(LANERUSH_LIST_TEXT)
#undef LANERUSH_LIST_TEXT
    out.insert(out.end(), std::begin(kComposedParts), std::end(kComposedParts));
    return out;
  }();
  return keys;
}

const std::vector<std::string>& AllLanguages::NestedKeys() {
  static const std::vector<std::string> keys = {
#define LANERUSH_LIST_NESTED(key) #key,
      LANERUSH_NESTED_TEXT_KEYS(LANERUSH_LIST_NESTED)
#undef LANERUSH_LIST_NESTED
  };
  return keys;
}

std::vector<std::string> AllLanguages::MissingEnglish(const TextData& data) {
  std::vector<std::string> missing;
  // The order of the tests matters: front() is reached only when Find returned a list.
  for (const std::string& key : DataKeys())
    if (!Find(data, key) || Find(data, key)->front().empty()) missing.push_back(key);
  // For nested keys only their presence is checked; their strings are not looked at.
  for (const std::string& key : NestedKeys())
    if (data.nested.find(key) == data.nested.end()) missing.push_back(key);
  return missing;
}
