// A rival's avatar from a finished picture download: the lower-left corner of the picture, at
// most 128 x 128 pixels (a crop, not a scaling), as the score server's pictures are laid out.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/image/Sprite.h"
#include "engine/web/WebClient.h"

// None while the request runs, when it failed, or for the server's "Null" (no picture).
inline std::optional<engine::Sprite> AvatarSprite(const engine::web::WebRequest& request,
                                                  const std::string& url) {
  if (!request.IsDone() || request.hasError() || url == "Null" || !request.texture())
    return std::nullopt;
  std::shared_ptr<const engine::Texture> texture = request.texture();
  const int w = std::min(texture->width(), 128);
  const int h = std::min(texture->height(), 128);
  return engine::Sprite::Create(texture, {0, 0, w, h}, {0, 0});
}

// Downloads a rival's picture and shows it on the "Avatar" image of the target-score panel
// (Modules::panelHighScoreNow); a failed download leaves the panel's picture as it was.
engine::Routine LoadTargetAvatar(engine::World& world, std::string url);
