/*
 * Passes a tap on a thumbnail to the character page and switches the thumbnail between its lit and
 * dark looks. Each look is a sprite, a colour, a layer for the first two children and, where the
 * model has a spinner, its turning or resting state.
 */
#include "ChangeImageClick.h"

#include "engine/ui/Image.h"
#include "floor/RotateZModels.h"
#include "pages/PageConstructHero.h"

void ChangeImageClick::ButtonClick(const std::string& function) {
  if (PageConstructHero* page = PageConstructHero::On(Modules::containHeroConstruct)) {
    // Any name other than "ButtonSkisClick", even an empty one, is treated as a character.
    if (function == "ButtonSkisClick")
      page->ButtonSkisClick(codeObject);
    else
      page->ButtonHeroClick(codeObject);
  }
  // Lighting comes after the page's call, so this thumbnail ends lit whatever that call did to it.
  OpenImageFront();
}

void ChangeImageClick::SetLayers(const char* layer) {
  // The badge (child 0) and the thumbnail's model (child 1): the thumbnail camera draws both
  // layers, so the model shows either way.
  for (size_t i = 0; i < 2; ++i)
    if (engine::GameObject* child = gameObject().GetChild(i)) Modules::SetLayer(child, layer, true);
}

namespace {
// Null when the item has no second child or that child carries no spinner; both callers then leave
// out the rotation.
RotateZModels* Spinner(engine::GameObject& item) {
  engine::GameObject* model = item.GetChild(1);
  return model ? model->GetComponent<RotateZModels>() : nullptr;
}
}  // namespace

void ChangeImageClick::OpenImageFront() {
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
    // Without a valid sprite the image keeps its present one and only the colour changes.
    if (spriteFrontButton.valid()) image->SetSprite(spriteFrontButton);
    image->SetColor(colorFontButton);
  }
  SetLayers("Default");
  if (RotateZModels* spin = Spinner(gameObject())) spin->StartRotate();
}

void ChangeImageClick::CloseImageFront() {
  if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
    if (spriteOriginButton.valid()) image->SetSprite(spriteOriginButton);
    image->SetColor(colorOriginButton);
  }
  SetLayers("PXR-Night");
  if (RotateZModels* spin = Spinner(gameObject())) spin->StopRotate();
}
