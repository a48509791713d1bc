#include "engine/Preferences.h"

#include <cstring>

#include "DataFile.h"
#include "PreferencesFile.h"
#include "engine/Log.h"

namespace engine {

namespace {
// A profile is a few kilobytes; a file far beyond that is damage, not a store.
constexpr size_t kMaxFileBytes = 16u << 20;
}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

void Preferences::Load() {
  std::error_code ec;
  // A temporary file left by an interrupted save is incomplete by definition.
  std::filesystem::remove(file_.string() + ".tmp", ec);

  using data_file::ReadResult;
  std::string text;
  int err = 0;
  switch (data_file::ReadRegular(file_, kMaxFileBytes, text, err)) {
    case ReadResult::Missing:
      return;
    case ReadResult::Read:
    case ReadResult::TooLarge:
      break;
    case ReadResult::NotRegular:
    case ReadResult::Failed:
      // Not ours to replace: whatever stands there is left alone, and so are the saves.
      unreadable_ = err ? std::strerror(err) : "not a regular file";
      Log::Error("preferences: " + file_.string() + " cannot be read (" + unreadable_ +
                 "); starting with an empty store that is not saved");
      return;
  }

  prefs_detail::ParsedStore parsed;
  if (text.size() <= kMaxFileBytes) parsed = prefs_detail::ParseStore(text);
  if (!parsed.header) {
    // Nothing in it can be read: the whole file goes aside.
    std::filesystem::path aside = data_file::FreeAsideName(file_, "corrupt");
    std::filesystem::rename(file_, aside, ec);
    Log::Warning("preferences: " + file_.string() + " could not be read; moved to " +
                 aside.string() + ", starting with an empty store");
    return;
  }
  entries_ = std::move(parsed.entries);
  readFromFile_ = !entries_.empty();
  if (parsed.complete) return;

  // Damaged lines cost only themselves. The original stays in place until the clean store has
  // replaced it (an interrupted save keeps it), and a copy of it is kept aside for inspection.
  std::string what = parsed.badLines > 0 ? std::to_string(parsed.badLines) +
                                               " unreadable line(s) skipped, the first line " +
                                               std::to_string(parsed.firstBadLine)
                                         : "its end line missing or wrong";
  const std::filesystem::path aside = KeepCopy("corrupt");
  Log::Warning("preferences: " + file_.string() + ": " + what + "; " +
               std::to_string(entries_.size()) + " entries kept" +
               (aside.empty() ? "" : "; the original is kept as " + aside.string()));
  dirty_ = true;
  if (!aside.empty()) Save();
}

std::filesystem::path Preferences::KeepCopy(std::string_view tag) {
  std::error_code ec;
  if (file_.empty() || !std::filesystem::is_regular_file(file_, ec)) return {};
  std::filesystem::path aside = data_file::FreeAsideName(file_, tag);
  std::filesystem::copy_file(file_, aside, ec);
  if (ec) {
    Log::Error("preferences: could not keep a copy of " + file_.string() + " as " + aside.string() +
               ": " + ec.message());
    return {};
  }
  return aside;
}

bool Preferences::HasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto it = entries_.find(key);
  if (it != entries_.end())
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const {
  auto it = entries_.find(key);
  if (it != entries_.end())
    if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), Value(std::string(value)));
  dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) {
  entries_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
}

bool Preferences::Save() {
  if (file_.empty() || !dirty_) return true;
  if (!unreadable_.empty()) {
    if (!refusalLogged_)
      Log::Error("preferences: not saving " + file_.string() + ": it could not be read (" +
                 unreadable_ + ")");
    refusalLogged_ = true;
    return false;
  }
  const std::string data = prefs_detail::FormatStore(entries_);

  int err = 0;
  if (!data_file::WriteAtomically(file_, data, err)) {
    // The game saves after every change; one line per streak of failures is enough to read.
    if (!failing_)
      Log::Error("preferences: saving " + file_.string() + " failed: " + std::strerror(err) +
                 " (retried at every save; said again only once it works)");
    failing_ = true;
    return false;
  }
  if (failing_) Log::Info("preferences: saving " + file_.string() + " works again");
  failing_ = false;
  dirty_ = false;
  if (saved_) saved_();
  return true;
}

}  // namespace engine
