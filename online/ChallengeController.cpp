/*
 * Reads the challenge text through one parser, both to check it and to show its word.
 */
#include "online/ChallengeController.h"

#include "engine/ui/Text.h"
#include "floor/MissionOffer.h"

bool ChallengeController::Readable(const std::string& text) {
  return ReadChallengeOffer(text).has_value();
}

void ChallengeController::SetValueContent(const std::string& dataString) {
  const std::optional<ChallengeOffer> offer = ReadChallengeOffer(dataString);
  // Unreadable text leaves the label as it was.
  if (!offer || !textValueText) return;
  std::string word;
  // Letters "C", "A" and "T" are joined in order to "CAT".
  for (const std::string& letter : offer->letters) word += letter;
  textValueText->SetText(word);
}
