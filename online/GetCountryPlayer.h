// The player's country code, kept in the scrambled store under "CodeCountry": at start the code
// of the system language when nothing useful is stored, then, where the player allows location
// access, the country a reverse-geocoding service finds for the device's position. The same
// language table chooses the first display language.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Device.h"
#include "engine/Engine.h"

class GetCountryPlayer : public engine::Script<GetCountryPlayer> {
 public:
  static const std::map<engine::SystemLanguage, std::string> COUTRY_CODES;
  // The table's code of the language; a language without an entry gives "Null".
  static std::string ToCountryCode(engine::SystemLanguage language);
  // The country's short name in a geocoding answer: the first result's first address component
  // of type "country". None when the answer is no XML, its status is not "OK", no component is a
  // country, or its short name is not two capital letters.
  static std::optional<std::string> CountryFromGeocode(const std::string& xml);
  // The geocoding request for a position; empty when the service has no address.
  static std::string GeocodeUrl(float latitude, float longitude);

  std::string nameVarCodeCountry = "CodeCountry";
  int maximumWait = 20;  // one-second waits allowed while the location service starts

  void Start() override;
  engine::Routine CheckLocation();
};
