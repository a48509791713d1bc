/*
 * Polls the download every 0.1 s until it is done or has failed. The panel, its Avatar child and
 * the Image are looked up only after that wait, so a page gone meanwhile is simply skipped.
 */
#include "floor/AvatarPicture.h"

#include "engine/ui/Image.h"
#include "floor/Modules.h"

engine::Routine LoadTargetAvatar(engine::World& world, std::string url) {
  std::shared_ptr<engine::web::WebRequest> request =
      engine::web::WebClient::Of(world).GetPicture(url);
  while (!request->IsDone() && !request->hasError()) co_await engine::WaitSeconds(0.1f);
  if (std::optional<engine::Sprite> sprite = AvatarSprite(*request, url))
    if (engine::GameObject* panel = Modules::panelHighScoreNow.get())
      if (engine::GameObject* avatar = panel->Find("Avatar"))
        if (auto* image = avatar->GetComponent<engine::ui::Image>()) image->SetSprite(*sprite);
  request->Cancel();  // lets go of the connection in every case
}
