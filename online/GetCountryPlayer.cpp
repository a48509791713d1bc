/*
 * Settles a country code in two stages. Start files a guess from the system language when the
 * store holds no usable code, then, if location is enabled, runs CheckLocation as a routine. That
 * routine waits for the device's position, asks the geocoding service about it and overwrites the
 * stored code when the answer yields one. A failure on the way leaves the stored code as it was,
 * so the guess has to be saved first.
 */
#include "GetCountryPlayer.h"

#include <sstream>

#include "engine/web/WebClient.h"
#include "engine/xml/XmlDocument.h"
#include "floor/GameSettings.h"
#include "floor/SaveLoadData.h"

using engine::SystemLanguage;

// Stored and sent exactly as listed, including the codes that are not their language's
// country: a leaderboard groups whoever sends the same text.
const std::map<SystemLanguage, std::string> GetCountryPlayer::COUTRY_CODES = {
    {SystemLanguage::Afrikaans, "ZA"},
    {SystemLanguage::Arabic, "SA"},
    {SystemLanguage::Basque, "US"},
    {SystemLanguage::Belarusian, "BY"},
    {SystemLanguage::Bulgarian, "BJ"},
    {SystemLanguage::Catalan, "ES"},
    {SystemLanguage::Chinese, "CN"},
    {SystemLanguage::Czech, "HK"},
    {SystemLanguage::Danish, "DK"},
    {SystemLanguage::Dutch, "BE"},
    {SystemLanguage::English, "US"},
    {SystemLanguage::Estonian, "EE"},
    {SystemLanguage::Faroese, "FU"},
    {SystemLanguage::Finnish, "FI"},
    {SystemLanguage::French, "FR"},
    {SystemLanguage::German, "DE"},
    {SystemLanguage::Greek, "JR"},
    {SystemLanguage::Hebrew, "IL"},
    {SystemLanguage::Hungarian, "HU"},
    {SystemLanguage::Icelandic, "IS"},
    {SystemLanguage::Indonesian, "ID"},
    {SystemLanguage::Italian, "IT"},
    {SystemLanguage::Japanese, "JP"},
    {SystemLanguage::Korean, "KR"},
    {SystemLanguage::Latvian, "LV"},
    {SystemLanguage::Lithuanian, "LT"},
    {SystemLanguage::Norwegian, "NO"},
    {SystemLanguage::Polish, "PL"},
    {SystemLanguage::Portuguese, "PT"},
    {SystemLanguage::Romanian, "RO"},
    {SystemLanguage::Russian, "RU"},
    {SystemLanguage::SerboCroatian, "SP"},
    {SystemLanguage::Slovak, "SK"},
    {SystemLanguage::Slovenian, "SI"},
    {SystemLanguage::Spanish, "ES"},
    {SystemLanguage::Swedish, "SE"},
    {SystemLanguage::Thai, "TH"},
    {SystemLanguage::Turkish, "TR"},
    {SystemLanguage::Ukrainian, "UA"},
    {SystemLanguage::Vietnamese, "VN"},
    {SystemLanguage::ChineseSimplified, "CN"},
    {SystemLanguage::ChineseTraditional, "CN"},
    {SystemLanguage::Unknown, "Null"},
};

// The fallback reads the table's Unknown row with at(), which throws on an absent key, so that row
// must stay in the table.
std::string GetCountryPlayer::ToCountryCode(SystemLanguage language) {
  auto it = COUTRY_CODES.find(language);
  return it == COUTRY_CODES.end() ? COUTRY_CODES.at(SystemLanguage::Unknown) : it->second;
}

void GetCountryPlayer::Start() {
  // A stored "Null" counts as nothing stored, so a device whose language had no code is tried
  // again at each start. A stored code such as "FR" is kept here, whatever the language is now.
  const std::string stored = SaveLoadData::LoadData(nameVarCodeCountry, true);
  if (stored.empty() || stored == "Null")
    SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(world().device().systemLanguage()),
                           true);
  if (world().device().locationEnabledByUser()) StartRoutine(CheckLocation());
}

// Each way out after StartLocation passes through one StopLocation, and the fix is read before it.
// The service is therefore already stopped while the web request runs.
engine::Routine GetCountryPlayer::CheckLocation() {
  engine::Device& device = world().device();
  device.StartLocation();
  maximumWait = 20;
  while (device.locationStatus() == engine::LocationStatus::Initializing) {
    if (maximumWait <= 0) {
      device.StopLocation();
      co_return;
    }
    co_await engine::WaitSeconds(1.0f);
    --maximumWait;
  }
  // Twenty waits take the countdown from 20 to 0, and a countdown at 0 ends the attempt even if
  // the service left Initializing during the last wait.
  if (device.locationStatus() == engine::LocationStatus::Failed || maximumWait <= 0) {
    device.StopLocation();
    co_return;
  }
  const engine::LocationFix fix = device.lastLocation();
  device.StopLocation();
  const std::string url =
      GeocodeUrl(static_cast<float>(fix.latitude), static_cast<float>(fix.longitude));
  if (url.empty()) co_return;
  std::shared_ptr<engine::web::WebRequest> request = engine::web::WebClient::Of(world()).Get(url);
  co_await *request;
  if (request->hasError()) co_return;
  if (std::optional<std::string> code = CountryFromGeocode(request->text()))
    SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
}

std::string GetCountryPlayer::GeocodeUrl(float latitude, float longitude) {
  const std::string base = GameSettings::Get("geocodeServer");
  if (base.empty()) return {};
  // Single-precision numbers in their default text form: up to 7 significant digits.
  std::ostringstream url;
  // The classic locale fixes the decimal point. With a decimal comma, 48.85 would be written 48,85
  // and run into the comma between the two numbers.
  url.imbue(std::locale::classic());
  // The stream's default of 6 digits would shorten 48.85837 to 48.8584.
  url.precision(7);
  url << base << "/maps/api/geocode/xml?latlng=" << latitude << "," << longitude << "&sensor=true";
  return url.str();
}

std::optional<std::string> GetCountryPlayer::CountryFromGeocode(const std::string& xml) {
  engine::xml::Document doc;
  if (!doc.Load(xml)) return std::nullopt;
  engine::xml::Element status = doc.FindFirst("status");
  if (!status || status.FirstChildText() != "OK") return std::nullopt;
  engine::xml::Element result = doc.FindFirst("result");
  if (!result) return std::nullopt;
  std::optional<std::string> candidate;
  bool country = false;
  for (engine::xml::Element part = result.FirstChildElement(); part;
       part = part.NextSiblingElement()) {
    if (part.name() != "address_component") continue;
    // Cleared for each component, so a type seen in one does not count for the next. The inner
    // loop reads a component to its end, since short_name may stand before or after type.
    country = false;
    for (engine::xml::Element field = part.FirstChildElement(); field;
         field = field.NextSiblingElement()) {
      if (field.name() == "short_name") candidate = field.FirstChildText();
      if (field.name() == "type" && field.FirstChildText() == "country") country = true;
    }
    if (country) break;
  }
  // The code is filed and sent as it is: only two capital letters are taken from outside.
  if (!country || !candidate || candidate->size() != 2) return std::nullopt;
  // "FR" passes; "fr" and "F1" have the right length but are refused here.
  for (char c : *candidate)
    if (c < 'A' || c > 'Z') return std::nullopt;
  return candidate;
}
