// The device the game runs on: its identifier, its language, addresses opened for the player,
// the local notifications, starting this program again, the location service, screen sleep and
// quitting.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Notifications.h"
#include "engine/ProgramStarter.h"

namespace engine {

enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown
};

enum class LocationStatus { Stopped, Initializing, Running, Failed };

struct LocationFix {
  double latitude = 0, longitude = 0;
};

class Device {
 public:
  explicit Device(std::filesystem::path dataFolder);

  // 32 lowercase hexadecimal characters, made on first use and kept in the data folder, so it
  // stays the same across launches: the profile scrambles entries with it. It is written as the
  // preference store is (a whole file or none, synced) to "device-id" and to "device-id.copy";
  // when one of the two cannot be read, the other gives the identifier back and the damaged one
  // is written anew. When neither can be read a new one is made with a log line.
  const std::string& uniqueIdentifier();
  // Called when uniqueIdentifier() has made a new identifier for a data folder: on a first
  // launch, or when the one kept there is lost. The world keeps a copy of a profile found then.
  void SetNewIdentifierHandler(std::function<void()> handler) {
    onNewIdentifier_ = std::move(handler);
  }

  // From $LANGUAGE, $LC_ALL, $LC_MESSAGES or $LANG (the first one set), or the override.
  SystemLanguage systemLanguage() const;
  void OverrideSystemLanguage(SystemLanguage language) { languageOverride_ = language; }
  // "fr_FR.UTF-8" -> French, "zh_TW" -> ChineseTraditional, "C" -> English.
  static SystemLanguage LanguageFromLocale(std::string_view locale);

  // Hands an address to the host (the front-end opens the browser); remembered for tests. Only
  // web addresses (IsWebAddress) are handed on; anything else is refused with a warning.
  void OpenURL(const std::string& url);
  // An http or https address with a host and no spaces, control characters, quotes or angle
  // brackets.
  static bool IsWebAddress(std::string_view url);
  void SetOpenUrlHandler(std::function<void(const std::string&)> handler) {
    openUrl_ = std::move(handler);
  }
  const std::vector<std::string>& openedUrls() const { return opened_; }

  // The local notifications (Notifications.h), kept in the data folder.
  Notifications& notifications() { return notifications_; }
  // The data folder the device keeps its files in (empty: none).
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // Starting this program again with other arguments (ProgramStarter.h). The front-end that can
  // installs a starter; without one canStartProgram() is false and StartProgram gives 0.
  void SetProgramStarter(std::unique_ptr<ProgramStarter> starter) {
    programStarter_ = std::move(starter);
  }
  bool canStartProgram() const { return programStarter_ != nullptr; }
  ProgramId StartProgram(const std::vector<std::string>& args);
  // Nothing while the program runs, then its exit status (-1 for an id not given here).
  std::optional<int> ProgramExitStatus(ProgramId id);

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Screen sleep timeout in seconds; negative values are the platform's "never" / "system".
  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int seconds) { sleepTimeout_ = seconds; }

  // Location service. A desktop has none the player has allowed: it reports disabled and a
  // start ends in Failed at once.
  bool locationEnabledByUser() const { return false; }
  void StartLocation() { locationStatus_ = LocationStatus::Failed; }
  void StopLocation() { locationStatus_ = LocationStatus::Stopped; }
  LocationStatus locationStatus() const { return locationStatus_; }
  LocationFix lastLocation() const { return {}; }

 private:
  void Keep(const std::filesystem::path& file);

  std::filesystem::path dataFolder_;
  Notifications notifications_;
  std::unique_ptr<ProgramStarter> programStarter_;
  std::string id_;
  std::function<void()> onNewIdentifier_;
  std::function<void(const std::string&)> openUrl_;
  std::vector<std::string> opened_;
  SystemLanguage languageOverride_ = SystemLanguage::Unknown;
  LocationStatus locationStatus_ = LocationStatus::Stopped;
  int sleepTimeout_ = -2;
  bool quitRequested_ = false;
};

}  // namespace engine
