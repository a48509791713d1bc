// Operator settings of the game: addresses of the servers, the default scrambling key and the
// like. Their values come with the content (a settings data file installed at start-up); an
// environment variable LANERUSH_<NAME IN CAPITALS> overrides any of them, so an operator can
// point a build at other servers without rebuilding it.
#pragma once

#include <map>
#include <string>
#include <string_view>

class GameSettings {
 public:
  // Replaces the values (called by the content at start-up).
  static void Install(std::map<std::string, std::string, std::less<>> values);
  // The value of a setting: the environment override, else the installed value, else "".
  static std::string Get(std::string_view name);

 private:
  static std::map<std::string, std::string, std::less<>>& Values();
};
