/*
 * Forwards a tapped row's language index to the list box; without a box the tap does nothing.
 */
#include "ButtonLanguage.h"

void ButtonLanguage::ClickButton() {
  if (listLanguageBox)
    world().SendMessage(*listLanguageBox, "ChangeLanguage", static_cast<double>(indexLang));
}
