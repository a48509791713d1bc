// Draws the widget tree over the scene: the interface system's draw list in order, as screen
// pixel triangles, merged into one draw call for as long as the texture and the clipping
// rectangle stay the same. Widgets that show nothing (fully transparent, such as full-screen
// touch areas) are left out of the drawing, not out of the hit tests; runs of untextured,
// opaque triangles are drawn without blending, which software rasterisers fill much faster. Text
// labels take their glyph pictures from the text service's atlas, rasterised at the size they
// appear on the screen so that a scaled canvas stays sharp.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/text/TextService.h"
#include "engine/ui/UiSystem.h"
#include "render/GlProgram.h"
#include "render/TextureCache.h"

namespace engine::ui {
class Text;
}

namespace app {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Prepare(std::string& error);
  // Returns the number of draw calls made.
  int Draw(engine::World& world, int screenWidth, int screenHeight);
  TextureCache& textures() { return textures_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Run {
    const engine::Texture* texture;  // null: white, unless `atlas`
    bool atlas;                      // the text service's glyph atlas
    bool clipped;
    engine::ui::Rect clip;
    size_t first, count;
    bool blended;  // textured, or some vertex below full alpha
  };
  void AddGraphic(const engine::ui::UiDrawItem& item);
  void AddText(const engine::ui::UiDrawItem& item, engine::ui::Text& text,
               engine::text::TextService& service);
  void Push(const engine::Texture* texture, bool atlas, const engine::ui::UiDrawItem& item);
  void Emit(const engine::ui::UiDrawItem& item, engine::Vector2 p, engine::Vector2 uv,
            engine::Color c, bool screenSpace = false);

  GlProgram program_, plain_;  // textured, and vertex colours alone
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  TextureCache textures_;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace app
