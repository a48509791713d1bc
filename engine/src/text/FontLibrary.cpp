/*
 * Finds the known font files on disk and hands out opened faces by handle, by number or by
 * character. Create indexes the folders once and records a FontFace for each known font whose file
 * was found; apart from the default one, which it opens at once, a face is opened by Open when a
 * lookup first needs it. The lookups lean on what Create guarantees: faces_ is not empty and its
 * first entry is the default font, already open.
 */
#include "text/FontLibrary.h"

#include <cstdlib>
#include <map>
#include <system_error>

#include "engine/Log.h"

namespace engine::text {

namespace {

struct KnownFont {
  const char* handle;
  const char* file;
  int faceIndex;
};

// The first entry is the default; the order is also the order of the fallback search. Face
// indices of the CJK collection: 0 Japanese, 1 Korean, 2 simplified and 3 traditional Chinese.
constexpr KnownFont kKnownFonts[] = {
    {"NotoSans", "NotoSans-Regular.ttf", 0},
    {"NotoSansArabic", "NotoSansArabic-Regular.ttf", 0},
    {"NotoSansCJK", "NotoSansCJK-Regular.ttc", 0},
    {"NotoSansCJKkr", "NotoSansCJK-Regular.ttc", 1},
    {"NotoSansCJKsc", "NotoSansCJK-Regular.ttc", 2},
    {"NotoSansCJKtc", "NotoSansCJK-Regular.ttc", 3},
    {"NotoSans-Bold", "NotoSans-Bold.ttf", 0},
    {"NotoSansArabic-Bold", "NotoSansArabic-Bold.ttf", 0},
    {"NotoSansCJK-Bold", "NotoSansCJK-Bold.ttc", 0},
    {"NotoSansCJKkr-Bold", "NotoSansCJK-Bold.ttc", 1},
    {"NotoSansCJKsc-Bold", "NotoSansCJK-Bold.ttc", 2},
    {"NotoSansCJKtc-Bold", "NotoSansCJK-Bold.ttc", 3},
};

// Every regular file under the folders, by file name (the first one found wins).
std::map<std::string, std::filesystem::path> IndexFolders(
    const std::vector<std::filesystem::path>& folders) {
  std::map<std::string, std::filesystem::path> found;
  for (const auto& folder : folders) {
    std::error_code ec;
    // A folder that does not exist only sets ec, so the loop is skipped and the next folder is
    // tried.
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // emplace keeps an existing entry, so earlier folders take precedence over later ones.
      found.emplace(it->path().filename().string(), it->path());
    }
  }
  return found;
}

}  // namespace

std::unique_ptr<FontLibrary> FontLibrary::Create(const std::vector<std::filesystem::path>& given) {
  std::vector<std::filesystem::path> folders = given;
  if (folders.empty()) {
    // Listed ahead of the system folders so that its files win over files of the same name there.
    if (const char* dir = std::getenv("LANERUSH_FONT_DIR"); dir && *dir) folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts");
    folders.emplace_back("/usr/local/share/fonts");
  }
  auto files = IndexFolders(folders);

  std::unique_ptr<FontLibrary> lib(new FontLibrary());
  if (FT_Init_FreeType(&lib->ft_) != 0) {
    Log::Error("text: FreeType could not start");
    return nullptr;
  }
  for (const KnownFont& k : kKnownFonts) {
    auto it = files.find(k.file);
    // Missing fonts take no number: without the Arabic file, NotoSansCJK becomes face 1 instead of
    // 2.
    if (it == files.end()) continue;
    auto face = std::make_unique<FontFace>();
    face->handle = k.handle;
    face->file = it->second;
    face->faceIndex = k.faceIndex;
    lib->faces_.push_back(std::move(face));
  }
  if (lib->faces_.empty() || lib->faces_[0]->handle != kKnownFonts[0].handle ||
      !lib->Open(*lib->faces_[0])) {
    Log::Error(std::string("text: the default font ") + kKnownFonts[0].file + " was not found");
    return nullptr;
  }
  return lib;
}

// FreeType itself must go last: FT_Done_FreeType also frees faces that are still open, and closing
// them afterwards would touch freed memory.
FontLibrary::~FontLibrary() {
  for (auto& f : faces_) {
    if (f->hb) hb_font_destroy(f->hb);
    if (f->ft) FT_Done_Face(f->ft);
  }
  if (ft_) FT_Done_FreeType(ft_);
}

// Both outcomes are remembered, so a broken file is tried and logged once.
bool FontLibrary::Open(FontFace& f) {
  if (f.ft) return true;
  if (f.failed) return false;
  if (FT_New_Face(ft_, f.file.c_str(), f.faceIndex, &f.ft) != 0) {
    f.ft = nullptr;
    f.failed = true;
    Log::Warning("text: cannot open font " + f.file.string());
    return false;
  }
  hb_blob_t* blob = hb_blob_create_from_file(f.file.c_str());
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(f.faceIndex));
  f.hb = hb_font_create(face);
  // The font holds its own reference to the face, and the face to the blob, so the local
  // references can be dropped here.
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  f.unitsPerEm = f.ft->units_per_EM > 0 ? f.ft->units_per_EM : 1000;
  float upem = static_cast<float>(f.unitsPerEm);
  f.ascent = static_cast<float>(f.ft->ascender) / upem;
  // FreeType's descender is negative below the baseline, while descent is kept positive. With 1000
  // units per em, ascender 1000, descender -300 and height 1400 give ascent 1.0, descent 0.3 and
  // line gap 0.1.
  f.descent = -static_cast<float>(f.ft->descender) / upem;
  f.lineGap = std::max(0.0f, static_cast<float>(f.ft->height) / upem - f.ascent - f.descent);
  return true;
}

// A known handle whose file cannot be opened also ends at the default face.
FontFace* FontLibrary::Resolve(std::string_view handle) {
  for (auto& f : faces_)
    if (f->handle == handle && Open(*f)) return f.get();
  return Open(*faces_[0]) ? faces_[0].get() : nullptr;
}

FontFace* FontLibrary::Face(int index) {
  if (index < 0 || index >= static_cast<int>(faces_.size())) return nullptr;
  return Open(*faces_[index]) ? faces_[index].get() : nullptr;
}

int FontLibrary::IndexOf(const FontFace* face) const {
  for (size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].get() == face) return static_cast<int>(i);
  return 0;
}

// Tells only that the file was found; Resolve can still fall back if it fails to open.
bool FontLibrary::Has(std::string_view handle) const {
  for (const auto& f : faces_)
    if (f->handle == handle) return true;
  return false;
}

// `preferred` must already be open. Glyph index 0 means the font lacks the character. The search
// opens faces as it goes, so a character no font has ends up opening every face that can be
// opened.
FontFace* FontLibrary::ForCharacter(FontFace* preferred, char32_t c) {
  if (preferred && FT_Get_Char_Index(preferred->ft, c) != 0) return preferred;
  for (auto& f : faces_) {
    if (f.get() == preferred || !Open(*f)) continue;
    if (FT_Get_Char_Index(f->ft, c) != 0) return f.get();
  }
  return preferred;
}

}  // namespace engine::text
