#include "engine/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "PreferencesFile.h"
#include "engine/Log.h"

namespace engine {

namespace {
// A profile is a few kilobytes; a file far beyond that is damage, not a store.
constexpr size_t kMaxFileBytes = 16u << 20;

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

enum class ReadResult { Missing, Read, NotRegular, TooLarge, Failed };

// Reads the whole file. Opening does not wait (a FIFO in its place would block open() until a
// writer came), and only a regular file is read.
ReadResult ReadRegularFile(const std::filesystem::path& file, std::string& text, int& err) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return err == ENOENT || err == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
  }
  struct stat st {};
  ReadResult result = ReadResult::Read;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    result = ReadResult::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    result = ReadResult::NotRegular;
  } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
    result = ReadResult::TooLarge;
  } else {
    char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        result = ReadResult::Failed;
        break;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<size_t>(n));
      if (text.size() > kMaxFileBytes) {
        result = ReadResult::TooLarge;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

// A name beside the file that is not taken yet, for keeping a damaged file for inspection.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path aside = file.string() + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
  }
}
}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

void Preferences::Load() {
  std::error_code ec;
  // A temporary file left by an interrupted save is incomplete by definition.
  std::filesystem::remove(file_.string() + ".tmp", ec);

  std::string text;
  int err = 0;
  switch (ReadRegularFile(file_, text, err)) {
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
    std::filesystem::path aside = FreeAsideName(file_);
    std::filesystem::rename(file_, aside, ec);
    Log::Warning("preferences: " + file_.string() + " could not be read; moved to " +
                 aside.string() + ", starting with an empty store");
    return;
  }
  entries_ = std::move(parsed.entries);
  if (parsed.complete) return;

  // Damaged lines cost only themselves. The original stays in place until the clean store has
  // replaced it (an interrupted save keeps it), and a copy of it is kept aside for inspection.
  std::filesystem::path aside = FreeAsideName(file_);
  std::filesystem::copy_file(file_, aside, ec);
  std::string what = parsed.badLines > 0 ? std::to_string(parsed.badLines) +
                                               " unreadable line(s) skipped, the first line " +
                                               std::to_string(parsed.firstBadLine)
                                         : "its end line missing or wrong";
  Log::Warning("preferences: " + file_.string() + ": " + what + "; " +
               std::to_string(entries_.size()) + " entries kept; the original is kept as " +
               (ec ? std::string("(could not be copied: ") + ec.message() + ")" : aside.string()));
  dirty_ = true;
  if (!ec) Save();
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

  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string tmp = file_.string() + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (fd >= 0) ::close(fd);
  if (ok) {
    std::filesystem::rename(tmp, file_, ec);
    ok = !ec;
    if (ec) err = ec.value();
  }
  if (!ok) {
    std::filesystem::remove(tmp, ec);
    Log::Error("preferences: saving " + file_.string() + " failed: " + std::strerror(err));
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  dirty_ = false;
  return true;
}

}  // namespace engine
