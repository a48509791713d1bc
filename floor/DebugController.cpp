#include "DebugController.h"

#include <algorithm>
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
  // Counted in place: the look comes every 3 s and mostly finds a short label, which a split
  // into lines would copy for nothing.
  const std::string& text = textDebug->text();
  if (std::count(text.begin(), text.end(), '\n') < 30) return;
  std::vector<std::string> lines = Modules::SplitText(text, '\n');
  lines.erase(lines.begin(), lines.end() - 30);
  ShowText(Modules::JoinText(lines, '\n'));
}

void DebugController::ShowText(std::string text) {
  textDebug->SetText(std::move(text));
  // The label grows with its lines instead of covering a column of the screen.
  if (auto* rect = textDebug->gameObject().GetComponent<engine::ui::RectTransform>())
    rect->SetSizeDelta({rect->sizeDelta().x, textDebug->preferredHeight()});
}
