/*
 * Both public switches go through Paint, which sets the button's interactable flag and recolours
 * whichever parts are assigned, the icon in the label's colour. enabled() reads that flag back
 * from the Button instead of keeping a copy, and is false without one.
 */
#include "ButtonStatus.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ButtonStatus::Enable() {
  Paint(true, enableColorBackground, enableColorText);
}

void ButtonStatus::Disable() {
  Paint(false, disableColorBackground, disableColorText);
}

bool ButtonStatus::enabled() const {
  const auto* button = gameObject().GetComponent<engine::ui::Button>();
  return button && button->interactable();
}

void ButtonStatus::Paint(bool on, engine::Color background, engine::Color text) {
  if (auto* button = gameObject().GetComponent<engine::ui::Button>()) button->SetInteractable(on);
  if (myBackground) myBackground->SetColor(background);
  if (myText) myText->SetColor(text);
  if (myIcon) myIcon->SetColor(text);
}
