/*
 * Get turns a setting's name into its environment variable and falls back to the installed map,
 * which is one function-local static shared by both calls.
 */
#include "GameSettings.h"

#include <cctype>
#include <cstdlib>

std::map<std::string, std::string, std::less<>>& GameSettings::Values() {
  static std::map<std::string, std::string, std::less<>> values;
  return values;
}

void GameSettings::Install(std::map<std::string, std::string, std::less<>> values) {
  Values() = std::move(values);
}

std::string GameSettings::Get(std::string_view name) {
  // The prefix has 9 characters; the size test below spares a leading capital a second underscore.
  std::string var = "LANERUSH_";
  for (char c : name) {
    // scoreServer -> SCORE_SERVER
    if (std::isupper(static_cast<unsigned char>(c)) && var.size() > 9) var += '_';
    var += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // An empty variable counts as unset.
  if (const char* v = std::getenv(var.c_str()); v && *v) return v;
  auto it = Values().find(name);
  return it == Values().end() ? std::string() : it->second;
}
