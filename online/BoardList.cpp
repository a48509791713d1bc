/*
 * Copies the list template, sizes its content for the number of rows, then fills the rows from top
 * to bottom. The template's own row serves as the first one and as the model for the others. Parts
 * a row lacks, such as a label or a picture, are skipped.
 */
#include "online/BoardList.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"

using engine::GameObject;

namespace {
// Null when the child or its text component is absent, so callers test the result before writing.
engine::ui::Text* ChildText(GameObject& row, const char* name) {
  GameObject* child = row.Find(name);
  return child ? child->GetComponent<engine::ui::Text>() : nullptr;
}
}  // namespace

GameObject* BuildBoardList(engine::World& world, const GameObject& temp,
                           const std::vector<BoardRow>& rows, const AvatarLoader& loadAvatar,
                           const RowHook& eachRow) {
  GameObject* list = world.Instantiate(temp, {0, 0, 0}, engine::Quaternion::Identity());
  GameObject* content = list->Find("Content");
  GameObject* item = content ? content->Find("Item") : nullptr;
  if (!item) return list;
  // With no rows the model row is hidden rather than left showing its template text.
  item->SetActive(!rows.empty());
  // Rows stand one under the other, a small gap apart, and the content grows to hold them.
  auto* lead = item->GetComponent<engine::ui::RectTransform>();
  // A row 60 high gives a step of 64, so three rows make the content 192 high and stand at offsets
  // 0, 64 and 128.
  const float step = lead ? lead->sizeDelta().y + 4 : 0;
  if (auto* box = content->GetComponent<engine::ui::RectTransform>())
    box->SetSizeDelta({box->sizeDelta().x, step * static_cast<float>(rows.size())});
  for (size_t i = 0; i < rows.size(); ++i) {
    const BoardRow& row = rows[i];
    // Copies are taken after row 0 has been filled, so they start with its contents, including
    // whatever eachRow did to it, and are then overwritten field by field.
    GameObject* line = i == 0 ? item : world.Instantiate(*item, content);
    if (auto* rect = line->GetComponent<engine::ui::RectTransform>(); rect && lead && i > 0)
      rect->SetAnchoredPosition(lead->anchoredPosition() -
                                engine::Vector2(0, step * static_cast<float>(i)));
    // Row 0 is never tinted here, so the copies made from it start with the plain colour.
    if (i % 2 == 1)
      if (auto* tint = line->GetComponent<engine::ui::Image>())
        tint->SetColor(Modules::colorListLine);
    if (engine::ui::Text* name = ChildText(*line, "Name")) name->SetText(row.name);
    if (loadAvatar)
      if (GameObject* avatar = line->Find("Avatar"))
        if (auto* image = avatar->GetComponent<engine::ui::Image>())
          loadAvatar(static_cast<int>(i), row.avatar, *image);
    if (engine::ui::Text* score = ChildText(*line, "Score")) score->SetText(row.value);
    // Shown places start at 1, while the callbacks get the index from 0.
    if (engine::ui::Text* index = ChildText(*line, "Index")) index->SetText(std::to_string(i + 1));
    if (eachRow) eachRow(static_cast<int>(i), *line);
  }
  return list;
}
