// The preference store: named text and integer entries kept in one file.
//
// Save() writes the whole store to "<file>.tmp", syncs it to disk and renames it over the file,
// so an interrupted save leaves the previous complete file in place. A file that cannot be read
// or parsed is moved aside to "<file>.corrupt-<n>" with one log line, and the store starts empty.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
 public:
  // An empty path gives a store that lives in memory only (Save() does nothing and succeeds).
  explicit Preferences(std::filesystem::path file = {});

  bool HasKey(std::string_view key) const;
  // The text entry, or `fallback` when there is none (or the entry is an integer).
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // The integer entry, or `fallback` when there is none (or the entry is a text).
  int GetInt(std::string_view key, int fallback = 0) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the store to disk when it changed. False when the write failed: the entries stay in
  // memory and the next Save() tries again. The first failure of a streak is logged as an
  // error, the first success after it as information; the failures between are quiet.
  bool Save();

  const std::filesystem::path& file() const { return file_; }
  size_t size() const { return entries_.size(); }

 private:
  void Load();
  using Value = std::variant<int, std::string>;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> entries_;
  bool dirty_ = false;
  bool failing_ = false;  // the last write failed
};

}  // namespace engine
