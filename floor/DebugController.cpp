#include "DebugController.h"

#include <charconv>

#include "Modules.h"
#include "engine/ui/RectTransform.h"

void DebugController::Awake() {
  Modules::textDebug = textDebug;
}

void DebugController::Start() {
  if (checkFPS) InvokeRepeating("ShowFPS", 1.0f, 1.0f);
  InvokeRepeating("ClearText", 3.0f, 3.0f);
}

void DebugController::ShowFPS() {
  if (!textDebug) return;
  float fps = 1.0f / world().time().smoothDeltaTime();
  // The shortest text that reads back as the same float, as the label always showed it.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, fps);
  std::string value = ec == std::errc() ? std::string(buffer, end) : "0";
  ShowText(textDebug->text() + "\nFPS:" + value);
}

void DebugController::ClearText() {
  if (!textDebug) return;
  std::vector<std::string> lines = Modules::SplitText(textDebug->text(), '\n');
  if (lines.size() < 31) return;
  lines.erase(lines.begin(), lines.end() - 30);
  ShowText(Modules::JoinText(lines, '\n'));
}

void DebugController::ShowText(std::string text) {
  textDebug->SetText(std::move(text));
  // The label grows with its lines instead of covering a column of the screen.
  if (auto* rect = textDebug->gameObject().GetComponent<engine::ui::RectTransform>())
    rect->SetSizeDelta({rect->sizeDelta().x, textDebug->preferredHeight()});
}
