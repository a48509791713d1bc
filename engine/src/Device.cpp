/*
 * Answers for the machine the engine runs on: a lasting identifier, the user's language, and
 * programs or web pages started through hooks that may be unset. The identifier is made on first
 * request, cached in id_ and kept in two files of the data folder, either of which can restore the
 * other. The language comes from an override or else from the environment. Without a hook,
 * starting a program is refused and a web address is only logged.
 */
#include "engine/Device.h"

#include <cstdlib>
#include <cstring>
#include <random>

#include "DataFile.h"
#include "engine/Log.h"

namespace engine {

// An empty folder leaves notifications_ empty too, instead of a path relative to the working
// directory. The test reads the member because the parameter has been moved from, so dataFolder_
// must be declared before notifications_.
Device::Device(std::filesystem::path dataFolder)
    : dataFolder_(std::move(dataFolder)),
      notifications_(dataFolder_.empty() ? std::filesystem::path()
                                         : dataFolder_ / "notifications") {}

namespace {
constexpr size_t kIdLength = 32;

// The identifier in the file, or empty when the file is missing or holds no identifier.
std::string ReadIdentifier(const std::filesystem::path& file, bool& present) {
  std::string text;
  int err = 0;
  data_file::ReadResult r = data_file::ReadRegular(file, 64, text, err);
  // Anything but a missing file counts as present, even an oversized or unreadable one, so that
  // the caller can tell damage from a first run.
  present = r != data_file::ReadResult::Missing;
  if (r != data_file::ReadResult::Read) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // Exactly 32 lowercase hex digits pass; a cut-off or edited file gives an empty string, which
  // the caller takes for no identifier.
  if (text.size() != kIdLength || text.find_first_not_of("0123456789abcdef") != std::string::npos)
    return {};
  return text;
}

std::string FreshIdentifier() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (size_t i = 0; i < kIdLength; ++i) id += hex[rd() & 15];
  return id;
}
}  // namespace

// Writes id_ as it stands, so id_ must be set before the call. A failure is only logged, and the
// identifier still serves for this run.
void Device::Keep(const std::filesystem::path& file) {
  int err = 0;
  if (!data_file::WriteAtomically(file, id_ + "\n", err))
    Log::Warning("device: could not keep the device identifier in " + file.string() + ": " +
                 std::strerror(err));
}

const std::string& Device::uniqueIdentifier() {
  if (!id_.empty()) return id_;
  if (dataFolder_.empty()) {
    id_ = FreshIdentifier();
    return id_;
  }
  const std::filesystem::path file = dataFolder_ / "device-id";
  const std::filesystem::path copy = dataFolder_ / "device-id.copy";
  bool hadFile = false, hadCopy = false;
  const std::string main = ReadIdentifier(file, hadFile);
  const std::string second = ReadIdentifier(copy, hadCopy);
  // The main file wins when both are valid but differ, and the copy is rewritten to match it.
  if (!main.empty()) {
    id_ = main;
    if (second != main) Keep(copy);
    return id_;
  }
  if (!second.empty()) {
    id_ = second;
    Log::Warning("device: " + file.string() + " " + (hadFile ? "is damaged" : "is missing") +
                 "; the device identifier was read back from " + copy.string());
    Keep(file);
    return id_;
  }
  id_ = FreshIdentifier();
  // With both files missing this is a first run, which is no error.
  if (hadFile || hadCopy)
    Log::Error("device: the device identifier in " + file.string() +
               " and its copy cannot be read; a new one is made, and entries the profile "
               "scrambled with the old one read as defaults");
  Keep(file);
  Keep(copy);
  // Comes last, with id_ set and both writes tried, so a callback that asks for the identifier
  // gets the new one from the cache. It is not called for an identifier made without a data
  // folder.
  if (onNewIdentifier_) onNewIdentifier_();
  return id_;
}

SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
  // "ll_CC.charset@modifier" or "ll-CC"; LANGUAGE may hold a list "fr:en".
  locale = locale.substr(0, locale.find(':'));
  // "pt_BR.UTF-8" gives lang "pt" and region "BR"; only Chinese looks at the region.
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
  // The first variable that is not empty decides, even when its language is not in the table and
  // gives Unknown. The English below is for all four unset or empty.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return LanguageFromLocale(v);
  }
  return SystemLanguage::English;
}

bool Device::IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://"))
    rest = url.substr(8);
  else if (url.starts_with("http://"))
    rest = url.substr(7);
  else
    return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == ':' || rest[0] == '@') return false;
  // Where char is signed, a UTF-8 byte above 0x7F would be negative and fail the c <= 0x20 test;
  // unsigned char lets it pass.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  return true;
}

ProgramId Device::StartProgram(const std::vector<std::string>& args) {
  if (!programStarter_) {
    Log::Warning("device: this front-end starts no other program");
    return 0;
  }
  return programStarter_->Start(args);
}

std::optional<int> Device::ProgramExitStatus(ProgramId id) {
  // StartProgram returns 0 when there is no starter, so that id gets -1 here.
  if (!programStarter_ || id == 0) return -1;
  return programStarter_->ExitStatus(id);
}

void Device::OpenURL(const std::string& url) {
  // The browser opens web pages only: no script, local file or other program's scheme, and
  // nothing a browser's command line could read as an option.
  if (!IsWebAddress(url)) {
    Log::Warning("device: '" + url + "' is not a web address; nothing was opened");
    return;
  }
  opened_.push_back(url);
  if (openUrl_)
    openUrl_(url);
  else
    Log::Info("device: open " + url);
}

}  // namespace engine
