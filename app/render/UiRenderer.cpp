/*
 * Turns the interface's draw list into one vertex array and a list of runs, then draws each run
 * that has vertices from a single buffer. Draw sends each visible item to AddText or AddGraphic;
 * both call Push to continue or open a run, then Emit, which appends a vertex and counts it in the
 * last run. Runs are drawn in the order they were opened, so later items cover earlier ones.
 * Prepare must have succeeded before Draw, and both need the GL context current.
 */
#include "render/UiRenderer.h"

#include <cmath>
#include <cstddef>

#include "engine/ui/Text.h"
#include "render/Shaders.h"

namespace app {

using engine::Vector2;
using engine::ui::UiDrawItem;

// The GL context must still be current here. Names still 0, because Prepare stopped early, are
// ignored by GL.
UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

bool UiRenderer::Prepare(std::string& error) {
  // Both programs come from the same sources and differ only in the UNTEXTURED define, so one
  // vertex layout serves both.
  if (!program_.Build(shaders::kUiVertex, shaders::kUiFragment, "", error) ||
      !plain_.Build(shaders::kUiVertex, shaders::kUiFragment, "#define UNTEXTURED 1\n", error))
    return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  textures_.Get(nullptr);
  return true;
}

// Compares with the last run only, as joining an older one would change what covers what: textures
// A, B, A give three runs. The clip rectangle counts only when both sides are clipped.
void UiRenderer::Push(const engine::Texture* texture, bool atlas, const UiDrawItem& item) {
  if (!runs_.empty()) {
    const Run& r = runs_.back();
    bool sameClip = r.clipped == item.clipped && (!item.clipped || r.clip == item.clip);
    if (r.texture == texture && r.atlas == atlas && sameClip) return;
  }
  // The run starts at the current end of vertices_ with no vertices, so Push has to come before
  // the item's first Emit.
  runs_.push_back(
      {texture, atlas, item.clipped, item.clip, vertices_.size(), 0, texture != nullptr || atlas});
}

// Needs an open run. With screenSpace, p is already in pixels and the item's matrix is not applied
// again. A single vertex below full alpha makes its whole run blended.
void UiRenderer::Emit(const UiDrawItem& item, Vector2 p, Vector2 uv, engine::Color c,
                      bool screenSpace) {
  engine::Vector3 s =
      screenSpace ? engine::Vector3(p.x, p.y, 0) : item.matrix.MultiplyPoint({p.x, p.y, 0});
  c = c * item.tint;
  vertices_.push_back({s.x, s.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
  Run& run = runs_.back();
  ++run.count;
  if (c.a < 1) run.blended = true;
}

namespace {
// Whether any vertex of the mesh shows through the item's tint.
bool ShowsAnything(const engine::ui::UiMesh& mesh, const UiDrawItem& item) {
  if (item.tint.a <= 0) return false;
  for (const engine::ui::UiVertex& v : mesh.vertices)
    if (v.color.a > 0) return true;
  return false;
}
}  // namespace

void UiRenderer::AddGraphic(const UiDrawItem& item) {
  const engine::ui::UiMesh& mesh = item.graphic->MeshFor(item.rect);
  // Leaving before Push keeps an invisible item from splitting a run: two widgets with one texture
  // stay in one draw call although a transparent one with another texture lies between them.
  if (mesh.indices.empty() || !ShowsAnything(mesh, item)) return;
  Push(item.graphic->mainTexture(), false, item);
  for (uint32_t i : mesh.indices) {
    if (i >= mesh.vertices.size()) continue;
    const engine::ui::UiVertex& v = mesh.vertices[i];
    Emit(item, v.position, v.uv, v.color);
  }
}

void UiRenderer::AddText(const UiDrawItem& item, engine::ui::Text& text,
                         engine::text::TextService& service) {
  const engine::ui::UiMesh& mesh = text.MeshFor(item.rect);
  const engine::ui::TextLayout& layout = text.layout();
  const auto& quads = text.glyphQuads();
  if (mesh.vertices.size() != quads.size() * 4) {
    // A modifier changed the geometry: draw it as it is, each quad over its glyph's picture.
    AddGraphic(item);
    return;
  }
  const engine::Matrix4x4& m = item.matrix;
  // The length of the matrix's first row, which a turn leaves unchanged: scale 2 turned by 30
  // degrees has 1.73 and 1 in size there, giving 2 again, so a font size of 20 is rasterised at
  // 40. Zero must leave here, as the turned case divides by it.
  const float scale = std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1]);
  if (scale <= 0 || !ShowsAnything(mesh, item)) return;
  // Unturned text is put on whole screen pixels, where its glyph pictures are sharpest.
  const bool upright = std::fabs(m.m[0][1]) < 1e-4f && std::fabs(m.m[1][0]) < 1e-4f;
  Push(nullptr, true, item);
  for (size_t q = 0; q < quads.size(); ++q) {
    if (quads[q] >= layout.glyphs.size()) continue;
    const engine::ui::PositionedGlyph& g = layout.glyphs[quads[q]];
    const engine::ui::UiVertex* v =
        &mesh.vertices[q * 4];  // lower-left, upper-left, upper-right, lower-right
    // The pen position in rectangle space, recovered from the quad the label built.
    Vector2 pen{v[0].position.x - g.boxMin.x, v[1].position.y + g.boxMin.y};
    engine::text::GlyphImage img =
        service.Glyph(g.glyph, static_cast<float>(text.fontSize()) * scale);
    // A glyph without a picture adds no vertices; if no glyph has one, the run can stay empty and
    // Draw skips it.
    if (img.rect.width <= 0 || img.rect.height <= 0) continue;
    // Same corner order as the label's vertices. The picture's y grows downwards and the screen's
    // upwards, hence the subtraction below: with the base at (100, 50), boxMin (1, -12) and boxMax
    // (9, 2), the lower-left corner is (101, 48) and the upper-right (109, 62).
    Vector2 corners[4] = {{img.boxMin.x, img.boxMax.y},
                          {img.boxMin.x, img.boxMin.y},
                          {img.boxMax.x, img.boxMin.y},
                          {img.boxMax.x, img.boxMax.y}};
    Vector2 screen[4];
    if (upright) {
      engine::Vector3 p = m.MultiplyPoint({pen.x, pen.y, 0});
      Vector2 base{std::round(p.x), std::round(p.y)};
      for (int k = 0; k < 4; ++k) screen[k] = {base.x + corners[k].x, base.y - corners[k].y};
    } else {
      // The picture is measured in screen pixels, but the matrix scales again: at scale 2 an 8
      // pixel offset goes in as 4 and comes out as 8.
      for (int k = 0; k < 4; ++k) {
        engine::Vector3 p =
            m.MultiplyPoint({pen.x + corners[k].x / scale, pen.y - corners[k].y / scale, 0});
        screen[k] = {p.x, p.y};
      }
    }
    const float x0 = static_cast<float>(img.rect.x), y0 = static_cast<float>(img.rect.y);
    const float x1 = x0 + static_cast<float>(img.rect.width),
                y1 = y0 + static_cast<float>(img.rect.height);
    // In atlas texels, not 0 to 1; Draw sets uUvScale to one over the atlas size, read after all
    // glyphs were requested.
    const Vector2 uv[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int k : {0, 1, 2, 0, 2, 3}) Emit(item, screen[k], uv[k], v[k].color, true);
  }
}

int UiRenderer::Draw(engine::World& world, int screenWidth, int screenHeight) {
  vertices_.clear();
  runs_.clear();
  // Null when the current shaper is another kind; labels are then drawn from their own mesh by
  // AddGraphic.
  auto* service = dynamic_cast<engine::text::TextService*>(&engine::ui::CurrentTextShaper());
  engine::ui::UiSystem* ui = world.GetModule<engine::ui::UiSystem>();
  if (ui)
    for (const UiDrawItem& item : ui->drawList()) {
      if (!item.visible || !item.graphic) continue;
      auto* text = dynamic_cast<engine::ui::Text*>(item.graphic);
      if (text && service)
        AddText(item, *text, *service);
      else
        AddGraphic(item);
    }
  // Comes before this frame's Get calls, so their uploads stay readable after Draw returns, and
  // before the early return, so unused textures age even when nothing is drawn.
  textures_.EndFrame();
  if (vertices_.empty()) return 0;

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  bool blending = false;
  glDisable(GL_BLEND);

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > capacity_) capacity_ = bytes * 2;
  // A fresh store each frame lets the driver keep the old one for draws still in flight. The
  // doubled capacity avoids a new size for each small growth.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  const Vector2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  plain_.Use();
  plain_.Set("uScreen", screen);
  plain_.Set("uUvScale", Vector2(1, 1));
  // Uniforms belong to the program in use, so each is set after its own Use. This one goes last to
  // match `current` below.
  program_.Use();
  program_.Set("uScreen", screen);
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  const GlProgram* current = &program_;
  int calls = 0;
  for (const Run& r : runs_) {
    if (r.count == 0) continue;
    if (r.blended != blending) {
      blending = r.blended;
      if (blending)
        glEnable(GL_BLEND);
      else
        glDisable(GL_BLEND);
    }
    const engine::Texture* texture = r.atlas && service ? service->atlas().get() : r.texture;
    // An atlas run keeps the textured program even if there is no atlas texture; Get then supplies
    // the white one.
    const GlProgram* wanted = texture || r.atlas ? &program_ : &plain_;
    if (wanted != current) {
      current = wanted;
      current->Use();
    }
    if (current == &program_) {
      glBindTexture(GL_TEXTURE_2D, textures_.Get(texture));
      if (r.atlas && texture)
        program_.Set("uUvScale", Vector2(1.0f / static_cast<float>(texture->width()),
                                         1.0f / static_cast<float>(texture->height())));
      else
        program_.Set("uUvScale", Vector2(1, 1));
    }
    if (r.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(r.clip.x)), static_cast<GLint>(std::floor(r.clip.y)),
                static_cast<GLsizei>(std::ceil(r.clip.width)),
                static_cast<GLsizei>(std::ceil(r.clip.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++calls;
  }
  // Scissor and depth mask also limit glClear, so neither may stay as the runs left it. Depth
  // testing and face culling remain off.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return calls;
}

}  // namespace app
