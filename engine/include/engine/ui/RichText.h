// Rich colour tags of label texts: "<color=green>GO</color>", "<color=#ff8800>…</color>" and
// "<color=#ff880080>…</color>" (with alpha). Tags nest; a closing tag returns to the colour
// outside it. What does not parse as a colour tag (an unknown colour name, a stray "</color>",
// a lone "<") is kept as text, so a player name with "<" in it shows as typed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// Splits `text` into runs of one colour each; `baseColor` is the colour outside every tag.
// Adjacent pieces of the same colour are merged; an empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);
// The same into `runs`, reusing its storage (for labels that change every frame; a label made
// in play takes it from the free lists).
void ParseRichTextInto(std::string_view text, Color baseColor, BlockVector<TextRun>& runs);
// One run of the whole text, tags and all.
std::vector<TextRun> PlainRuns(std::string_view text, Color baseColor);
// The same into `runs`, reusing its storage.
void PlainRunsInto(std::string_view text, Color baseColor, BlockVector<TextRun>& runs);

// "red", "green", ... or "#rrggbb" / "#rrggbbaa" (either case).
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace engine::ui
