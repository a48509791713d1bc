/*
 * Connects the UI's text requests to the font library, the paragraph layout and the glyph atlas. A
 * layout produces packed glyph values, and Glyph takes such a value apart again to fetch its image
 * from the same atlas. LayoutInto and Measure share one ParagraphLayout with its working lists, so
 * one layout must end before the next begins.
 */
#include "engine/text/TextService.h"

#include "engine/Log.h"
#include "engine/ui/Utf8.h"
#include "text/FontLibrary.h"
#include "text/GlyphAtlas.h"
#include "text/ParagraphLayout.h"

namespace engine::text {

struct TextService::Impl {
  std::unique_ptr<FontLibrary> fonts;
  GlyphAtlas atlas;
  ParagraphLayout paragraphs;
  ui::TextLayout measured;  // kept for Measure, which needs only the size
};

TextService::TextService(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextService::~TextService() = default;

std::shared_ptr<TextService> TextService::Create(std::vector<std::filesystem::path> fontFolders) {
  auto impl = std::make_unique<Impl>();
  impl->fonts = FontLibrary::Create(fontFolders);
  // The other methods use fonts without a check, so a service without a library is not handed out.
  if (!impl->fonts) return nullptr;
  return std::shared_ptr<TextService>(new TextService(std::move(impl)));
}

bool TextService::InstallDefault() {
  auto service = Create();
  if (!service) {
    Log::Warning("text: no fonts found, labels use the fixed-advance measurer");
    return false;
  }
  ui::SetTextShaper(std::move(service));
  return true;
}

void TextService::LayoutInto(const ui::TextLayoutRequest& request, ui::TextLayout& out) {
  impl_->paragraphs.Lay(*impl_->fonts, impl_->atlas, request, out);
}

Vector2 TextService::Measure(const ui::TextLayoutRequest& request) {
  // A full layout into the kept result, which replaces the previous measurement.
  impl_->paragraphs.Lay(*impl_->fonts, impl_->atlas, request, impl_->measured);
  return impl_->measured.preferredSize;
}

GlyphImage TextService::Glyph(uint32_t glyph, float fontSize) {
  // The high byte picks the face: 0x02000041 is glyph 0x41 of face 2.
  FontFace* face = impl_->fonts->Face(GlyphFace(glyph));
  if (!face) return {};
  return impl_->atlas.Get(*face, GlyphFace(glyph), GlyphId(glyph), PixelSizeOf(fontSize));
}

const std::shared_ptr<Texture>& TextService::atlas() const {
  return impl_->atlas.texture();
}

bool TextService::HasFont(std::string_view handle) const {
  return impl_->fonts->Has(handle);
}

// Lists each missing character once, in order of first appearance. With no usable face every
// character except the control ones counts as missing: "abca" gives "abc".
std::u32string TextService::MissingCharacters(std::string_view handle,
                                              std::string_view utf8) const {
  FontFace* face = impl_->fonts->Has(handle) ? impl_->fonts->Resolve(handle) : nullptr;
  if (face && face->handle != handle) face = nullptr;  // it did not open: the default stood in
  std::u32string missing;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = ui::DecodeUtf8(utf8, pos);
    if (c < 0x20 || c == 0x7F) continue;
    // FreeType returns index 0 for a character the face has no glyph for.
    if (face && face->ft && FT_Get_Char_Index(face->ft, c) != 0) continue;
    if (missing.find(c) == std::u32string::npos) missing.push_back(c);
  }
  return missing;
}

}  // namespace engine::text
