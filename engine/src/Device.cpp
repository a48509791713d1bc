#include "engine/Device.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "engine/Log.h"

namespace engine {

Device::Device(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

const std::string& Device::uniqueIdentifier() {
  if (!id_.empty()) return id_;
  std::filesystem::path file = dataFolder_ / "device-id";
  if (!dataFolder_.empty()) {
    std::ifstream in(file);
    std::string stored;
    if (in >> stored && stored.size() == 32 &&
        stored.find_first_not_of("0123456789abcdef") == std::string::npos) {
      id_ = stored;
      return id_;
    }
  }
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) id_ += hex[rd() & 15];
  if (!dataFolder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);
    std::filesystem::path tmp = file.string() + ".tmp";
    {
      std::ofstream out(tmp, std::ios::trunc);
      out << id_ << "\n";
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) Log::Warning("device: could not keep the device identifier in " + file.string());
  }
  return id_;
}

SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
  // "ll_CC.charset@modifier" or "ll-CC"; LANGUAGE may hold a list "fr:en".
  locale = locale.substr(0, locale.find(':'));
  std::string_view lang = locale.substr(0, locale.find_first_of("_-.@"));
  std::string_view region;
  if (size_t p = locale.find_first_of("_-"); p != std::string_view::npos)
    region = locale.substr(p + 1, 2);
  struct Entry {
    const char* code;
    SystemLanguage language;
  };
  static const Entry table[] = {
      {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
      {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
      {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
      {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
      {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
      {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
      {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
      {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
      {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
      {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
      {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
      {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
      {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
      {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
      {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  };
  if (lang == "C" || lang == "POSIX") return SystemLanguage::English;
  if (lang == "zh") {
    if (region == "TW" || region == "HK" || region == "MO")
      return SystemLanguage::ChineseTraditional;
    if (region == "CN" || region == "SG") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  for (const Entry& e : table)
    if (lang == e.code) return e.language;
  return SystemLanguage::Unknown;
}

SystemLanguage Device::systemLanguage() const {
  if (languageOverride_ != SystemLanguage::Unknown) return languageOverride_;
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::English;
}

void Device::OpenURL(const std::string& url) {
  opened_.push_back(url);
  if (openUrl_)
    openUrl_(url);
  else
    Log::Info("device: open " + url);
}

}  // namespace engine
