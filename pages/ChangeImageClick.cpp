#include "ChangeImageClick.h"

#include "engine/ui/Image.h"
#include "pages/PageConstructHero.h"

void ChangeImageClick::ButtonClick(const std::string& function) {
  if (PageConstructHero* page = PageConstructHero::On(Modules::containHeroConstruct)) {
    if (function == "ButtonSkisClick")
      page->ButtonSkisClick(codeObject);
    else
      page->ButtonHeroClick(codeObject);
  }
  OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
    if (spriteFrontButton.valid()) image->SetSprite(spriteFrontButton);
    image->SetColor(colorFontButton);
  }
  if (engine::GameObject* badge = gameObject().GetChild(0))
    Modules::SetLayer(badge, "Default", true);
  spinning = speedRotate != 0;
}

void ChangeImageClick::CloseImageFront() {
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
    if (spriteOriginButton.valid()) image->SetSprite(spriteOriginButton);
    image->SetColor(colorOriginButton);
  }
  if (engine::GameObject* badge = gameObject().GetChild(0))
    Modules::SetLayer(badge, "PXR-Night", true);
  if (spinning)
    if (engine::GameObject* model = gameObject().GetChild(1))
      model->transform().SetLocalEulerAngles(originAngle);
  spinning = false;
}

void ChangeImageClick::FixedUpdate() {
  if (!spinning) return;
  engine::GameObject* model = gameObject().GetChild(1);
  if (!model) return;
  engine::Vector3 angles = model->transform().localEulerAngles();
  angles.z += speedRotate * world().time().fixedDeltaTime();
  model->transform().SetLocalEulerAngles(angles);
}
