// The preference store: named text and integer entries kept in one file.
//
// Save() writes the whole store to "<file>.tmp", syncs it to disk and renames it over the file,
// so an interrupted save leaves the previous complete file in place.
//
// Reading keeps whatever can be read. Lines that are not entries (a damaged line, "1.5" for an
// integer, a last line cut short) are skipped with one log line, a copy of the original is kept
// as "<file>.corrupt-<n>" for inspection, and the clean store is saved over it. A file that is
// not a store at all (no header line) is moved aside to "<file>.corrupt-<n>" and the store
// starts empty. Only a regular file is opened; when the file cannot be read at all (not a
// regular file, no permission) it is left alone, the store starts empty and Save() refuses to
// replace it.
#pragma once

#include <filesystem>
#include <functional>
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
  // error, the first success after it as information; the failures between are quiet. Always
  // false when the file could not be read at start.
  bool Save();

  // Called after every save that wrote the file: a host whose files live in memory until told
  // otherwise (the browser's storage) keeps them from there.
  void SetSavedHandler(std::function<void()> handler) { saved_ = std::move(handler); }

  // Keeps a copy of the file as it stands as "<file>.<tag>-<n>"; the copy's path, or empty when
  // there is no file or it could not be copied (with a log line).
  std::filesystem::path KeepCopy(std::string_view tag);

  const std::filesystem::path& file() const { return file_; }
  // Entries were read from the file at start: there is a profile.
  bool readFromFile() const { return readFromFile_; }
  size_t size() const { return entries_.size(); }

 private:
  void Load();
  using Value = std::variant<int, std::string>;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> entries_;
  bool dirty_ = false;
  bool readFromFile_ = false;
  std::string unreadable_;  // why the file could not be read; saves are refused then
  bool refusalLogged_ = false;
  bool failing_ = false;  // the last write failed
  std::function<void()> saved_;
};

}  // namespace engine
