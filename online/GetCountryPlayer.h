// The player's country code. For now: the fixed mapping from the system language to the code
// that the score server files scores under (also the first choice of the display language).
#pragma once

#include <map>
#include <string>

#include "engine/Device.h"

class GetCountryPlayer {
 public:
  static const std::map<engine::SystemLanguage, std::string> COUTRY_CODES;
  // The table's code of the language; a language without an entry gives "Null".
  static std::string ToCountryCode(engine::SystemLanguage language);
};
