/*
 * Builds the language list from one template row and applies the player's choice. StartShowMessage
 * clears the copies of the last opening, then fills and places a row for each supported language,
 * with this box as the row's target. A tap comes back as ChangeLanguage, which saves the index,
 * refreshes the texts and closes the list. The template is the child named "Item" and has to keep
 * that name, since children with other names are destroyed at the next opening.
 */
#include "MessageListLanguage.h"

#include <vector>

#include "ButtonLanguage.h"
#include "MessagePauseGame.h"
#include "MessageSetting.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/LabelLanguage.h"
#include "floor/RoofLinks.h"
#include "floor/SceneAnimation.h"

using engine::GameObject;

namespace {
// Copies of the template row are named apart from it, so the next opening finds and removes them.
std::string RowName(int index) {
  return "Language" + std::to_string(index);
}

void FillRow(GameObject& row, int index, GameObject& box) {
  const auto i = static_cast<size_t>(index);
  // An icon list shorter than the language list leaves the row's picture as it was; the font below
  // is guarded the same way.
  if (GameObject* avatar = row.Find("Avatar"))
    if (auto* image = avatar->GetComponent<engine::ui::Image>();
        image && i < AllLanguages::listIconLang.size())
      image->SetSprite(AllLanguages::listIconLang[i]);
  if (GameObject* name = row.Find("Name"))
    if (auto* label = name->GetComponent<engine::ui::Text>()) {
      // Each name in its own script, whatever the current language.
      if (i < AllLanguages::listFontLangA.size()) label->SetFont(AllLanguages::listFontLangA[i]);
      label->SetText(AllLanguages::listLanguage[i]);
    }
  if (auto* button = row.GetComponent<ButtonLanguage>()) {
    // This is the language's own index, not its place in the list, as the two differ once an
    // unsupported language is skipped.
    button->indexLang = index;
    button->listLanguageBox = &box;
  }
}
}  // namespace

void MessageListLanguage::StartShowMessage() {
  AllLanguages::SetText(textTitle.get(), AllLanguages::menuLanguage);
  if (!contentList) return;
  GameObject* item = nullptr;
  std::vector<GameObject*> earlier;
  for (size_t c = 0; c < contentList->childCount(); ++c) {
    GameObject* child = contentList->GetChild(c);
    if (child->name() == "Item")
      item = child;
    else
      earlier.push_back(child);
  }
  // The old rows are gathered first and destroyed afterwards, so the loop over the children never
  // runs on a changing list.
  for (GameObject* old : earlier) world().Destroy(old);
  if (!item) return;

  auto* itemRect = item->GetComponent<engine::ui::RectTransform>();
  // The template's place is the grid's origin. The first row shown is put exactly there, so
  // opening the list again does not shift it.
  const engine::Vector2 origin = itemRect ? itemRect->anchoredPosition() : engine::Vector2{};
  int shown = 0;
  for (int i = 0; i < AllLanguages::kLanguageCount; ++i) {
    if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
    // Language 0 takes the template itself and the others are copies of it, made after that row
    // was filled. FillRow therefore has to set whatever differs between languages.
    GameObject* row = i == 0 ? item : world().Instantiate(*item, contentList.get());
    if (i != 0) row->SetName(RowName(i));
    FillRow(*row, i, gameObject());
    if (auto* rect = row->GetComponent<engine::ui::RectTransform>()) {
      const int column = shown % columns, line = shown / columns;
      rect->SetAnchoredPosition({origin.x + static_cast<float>(column) * rowStep.x,
                                 origin.y - static_cast<float>(line) * rowStep.y});
    }
    // Every supported language is offered, so a player can always come back from any of them.
    row->SetActive(true);
    ++shown;
  }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
  // The range tests come first because they guard the array lookup. A refused index changes
  // nothing and leaves the list open.
  if (indexLang < 0 || indexLang >= AllLanguages::kLanguageCount ||
      !AllLanguages::listSupport[static_cast<size_t>(indexLang)])
    return;
  // The index is set before the refreshes below, so a text they look up by it is already in the
  // new language.
  Modules::indexLanguage = indexLang;
  Modules::SaveSettingValue();
  if (settingBox)
    if (auto* setting = settingBox->GetComponent<MessageSetting>()) setting->StartShowMessage();
  if (pauseBox)
    if (auto* pause = pauseBox->GetComponent<MessagePauseGame>()) pause->UpdateLanguages();
  Roof().ChangeAllLanguage();
  // The captions of the boxes that no controller refreshes by name.
  LabelLanguage::RefreshAll(world());
  CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
  FireTrigger(gameObject(), "TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
