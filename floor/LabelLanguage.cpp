/*
 * Looks the text and font up anew on each update, and leaves the label untouched when it has no
 * Text component or no key.
 */
#include "LabelLanguage.h"

#include "engine/ui/Text.h"

void LabelLanguage::UpdateLanguage() {
  auto* label = GetComponent<engine::ui::Text>();
  if (!label || !key) return;
  label->SetFont(fontB ? AllLanguages::FontB() : AllLanguages::FontA());
  label->SetText(AllLanguages::Text(*key));
}

void LabelLanguage::RefreshAll(engine::World& world) {
  for (LabelLanguage* label : world.FindObjectsOfType<LabelLanguage>(true)) label->UpdateLanguage();
}
