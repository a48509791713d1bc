// The live 3D thumbnails of a list. The thumbnail models hang under the list's items, so they
// stand in the canvas's own space (canvas units, scaled by the canvas object's transform); a
// camera in front of the list's viewport draws them into a texture the size of the viewport on
// the screen, and a raw image over the viewport shows it. The models thus scroll and clip with
// their items, and a list costs one camera and one small texture whatever its length.
//
// It sits on the viewport; the camera is a child of it, the picture a widget over the items.
// Without a window the texture keeps its empty pixels.
#pragma once

#include <memory>

#include "engine/Engine.h"

namespace engine {
class Camera;
class Texture;
namespace ui {
class RawImage;
}  // namespace ui
}  // namespace engine

class ThumbnailCamera : public engine::Script<ThumbnailCamera> {
 public:
  engine::Ref<engine::Camera> view;
  engine::Ref<engine::ui::RawImage> picture;
  float distance = 400;  // canvas units from the camera to the items' plane
  float depth = 100;     // canvas units either side of that plane that are drawn
  // The largest side of the texture in pixels, whatever the screen.
  int maxPixels = 1024;

  // Fits the camera and its texture to the viewport as it is laid out now.
  void LateUpdate() override;

 private:
  std::shared_ptr<engine::Texture> texture_;
};
