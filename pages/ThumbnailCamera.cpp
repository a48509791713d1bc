/*
 * Renders a camera's view into a texture sized to the object's rectangle on the canvas, and places
 * the camera so that the rectangle exactly fills its view. The work is repeated in each
 * LateUpdate, so changes of layout or scale are followed.
 */
#include "ThumbnailCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void ThumbnailCamera::LateUpdate() {
  auto* viewport = gameObject().GetComponent<engine::ui::RectTransform>();
  engine::ui::Canvas* canvas = viewport ? viewport->canvas() : nullptr;
  if (!view || !canvas) return;
  const engine::ui::Rect area = viewport->rect();
  const float pixelsPerUnit = canvas->scaleFactor();
  auto side = [&](float units) {
    // 100 units at a scale of 1.5 give 150 pixels; an empty rectangle still gets 1.
    return std::clamp(static_cast<int>(std::lround(units * pixelsPerUnit)), 1, maxPixels);
  };
  const int width = side(area.width), height = side(area.height);
  if (!texture_ || texture_->width() != width || texture_->height() != height) {
    texture_ = std::make_shared<engine::Texture>(width, height);
    view->SetTargetTexture(texture_);
    // Camera and picture must change together, or the picture would keep showing the old texture.
    if (picture) picture->SetTexture(texture_);
  }
  const engine::Vector2 centre = area.center();
  view->transform().SetLocalPosition({centre.x, centre.y, -distance});
  view->transform().SetLocalRotation(engine::Quaternion::Identity());
  // The camera's planes are in world units; the canvas object may scale canvas units.
  const float worldPerUnit = std::fabs(gameObject().transform().lossyScale().y);
  // distance must be greater than depth to keep the near plane in front of the camera.
  view->SetClipPlanes((distance - depth) * worldPerUnit, (distance + depth) * worldPerUnit);
  // Half the height over the distance is the tangent of half the angle: 200 high at distance 100
  // gives 2 * 45 = 90 degrees.
  view->SetFieldOfView(2 * std::atan(0.5f * area.height / distance) * engine::Mathf::Rad2Deg);
}
