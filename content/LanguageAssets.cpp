#include "LanguageAssets.h"

#include "Flags.h"

namespace content {

void InstallLanguageAssets(ListResourcesGame& assets) {
  // In the language order: EN RU FR DE ES PT SA JP KR CN VN. Vietnamese stacks its marks with
  // the Latin face; the CJK faces of one collection give each language its own glyph forms.
  const char* const kFaces[] = {"NotoSans",      "NotoSans",      "NotoSans",       "NotoSans",
                                "NotoSans",      "NotoSans",      "NotoSansArabic", "NotoSansCJK",
                                "NotoSansCJKkr", "NotoSansCJKsc", "NotoSans"};
  assets.listFontLangA.clear();
  assets.listFontLangB.clear();
  for (const char* face : kFaces) {
    assets.listFontLangA.push_back(std::string(face) + "-Bold");
    assets.listFontLangB.push_back(face);
  }
  assets.listIconLang = LanguageFlags();
}

}  // namespace content
