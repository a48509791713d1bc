// The bonus-road banner: two gradient labels that tell the player what just happened.
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/SceneAnimation.h"
#include "roof/GameRoof.h"
#include "track/Gradient.h"

namespace {
// Fills one banner line. The font is set together with the text, and the colour goes to the end of
// the gradient, not to the label itself. A line lacking either component gets the other part.
void SetLine(engine::GameObject* line, const std::string& text, Color32 endColor) {
  if (!line) return;
  if (auto* label = line->GetComponent<engine::ui::Text>()) {
    label->SetText(text);
    label->SetFont(AllLanguages::FontA());
  }
  if (auto* gradient = line->GetComponent<Gradient>()) gradient->SetEndColor(endColor);
}
}  // namespace

void GameRoof::ShowMessageBonusRoad(int typeMessage) {
  if (!panelTextEffectBonus) return;
  // A win or lose banner that is showing is not replaced.
  if (panelTextEffectBonus->activeInHierarchy() && (oldTypeMessage == 0 || oldTypeMessage == 1))
    return;
  panelTextEffectBonus->SetActive(true);

  // Type 0 is the green win text, type 1 the red lose text, and any other value the orange bonus
  // road text.
  Color32 color;
  const AllLanguages::Texts *top, *bottom;
  if (typeMessage == 0) {
    color = {0, 255, 0, 255};
    top = &AllLanguages::playWinTop;
    bottom = &AllLanguages::playWinDown;
  } else if (typeMessage == 1) {
    color = {255, 0, 0, 255};
    top = &AllLanguages::playLoseTop;
    bottom = &AllLanguages::playLoseDown;
  } else {
    color = {255, 150, 0, 255};
    top = &AllLanguages::playBonus;
    bottom = &AllLanguages::playRoad;
  }
  if (engine::GameObject* lines = panelTextEffectBonus->GetChild(1)) {
    SetLine(lines->GetChild(0), AllLanguages::Text(*top), color);
    SetLine(lines->GetChild(1), AllLanguages::Text(*bottom), color);
  }
  PlayState(*panelTextEffectBonus, "TextEffectBonusRoadRun");
  // Remembered for the check at the top: a bonus banner (2) on screen gives way to a win (0), but
  // a win on screen drops later calls until the panel is hidden.
  oldTypeMessage = typeMessage;
}
