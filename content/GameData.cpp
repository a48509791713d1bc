#include "GameData.h"

#include <nlohmann/json.hpp>

#include "Data.h"
#include "engine/Log.h"
#include "floor/GameSettings.h"
#include "floor/Modules.h"
#include "roof/GameRoof.h"

namespace content {

using nlohmann::json;

void InstallSettings() {
  std::map<std::string, std::string, std::less<>> values;
  json j = json::parse(DataFile("settings.json"), nullptr, false);
  if (j.is_object())
    for (auto& [key, value] : j.items())
      if (value.is_string() && key != "note") values[key] = value.get<std::string>();
  if (j.is_discarded()) engine::Log::Error("content: settings.json is not valid JSON");
  GameSettings::Install(std::move(values));
  Modules::ResetToInitial();
}

TextData LoadTextData() {
  TextData data;
  json j = json::parse(DataFile("texts.json"), nullptr, false);
  if (!j.is_object()) {
    engine::Log::Error("content: texts.json is not valid JSON");
    return data;
  }
  data.gameName = j.value("gameName", "");
  for (auto& [key, list] : j["texts"].items())
    data.texts[key] = list.get<std::vector<std::string>>();
  for (auto& [key, entries] : j["nested"].items())
    data.nested[key] = entries.get<std::vector<std::vector<std::string>>>();
  return data;
}

void InstallTexts() {
  TextData data = LoadTextData();
  for (const std::string& key : AllLanguages::MissingEnglish(data))
    engine::Log::Warning("content: text '" + key + "' has no English string");
  AllLanguages::Build(data);
}

void InstallGameData() {
  InstallRoof();
  InstallSettings();
  InstallTexts();
}

}  // namespace content
