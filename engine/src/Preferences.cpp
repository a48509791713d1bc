#include "engine/Preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {

// File format, one entry per line, keys and texts percent-escaped so that any bytes survive:
//   lanerush-preferences 1
//   i <key> <integer>
//   s <key> <text>
//   end <number of entries>
// A file without its end line (or with a wrong count) is incomplete and treated as corrupt.
namespace {
constexpr const char* kHeader = "lanerush-preferences 1";

std::string Escape(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c <= 0x20 || c == '%' || c >= 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return false;
    int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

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
}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

void Preferences::Load() {
  std::error_code ec;
  // A temporary file left by an interrupted save is incomplete by definition.
  std::filesystem::remove(file_.string() + ".tmp", ec);
  if (!std::filesystem::exists(file_, ec)) return;

  std::ifstream in(file_, std::ios::binary);
  std::string line;
  bool ok = in.good() && std::getline(in, line) && line == kHeader;
  std::map<std::string, Value, std::less<>> loaded;
  bool ended = false;
  while (ok && !ended && std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, key, value, rawKey;
    fields >> kind;
    if (kind == "end") {
      size_t count = 0;
      ok = static_cast<bool>(fields >> count) && count == loaded.size();
      ended = true;
      break;
    }
    ok = static_cast<bool>(fields >> rawKey) && Unescape(rawKey, key);
    if (!ok) break;
    if (kind == "i") {
      long long v;
      ok = static_cast<bool>(fields >> v) && v >= INT32_MIN && v <= INT32_MAX;
      if (ok) loaded[key] = static_cast<int>(v);
    } else if (kind == "s") {
      std::string rawValue;
      fields >> rawValue;  // an empty text has no field
      ok = Unescape(rawValue, value);
      if (ok) loaded[key] = value;
    } else {
      ok = false;
    }
  }
  if (ok && ended) {
    entries_ = std::move(loaded);
    return;
  }
  // Keep the unreadable file for inspection under a name that is not taken yet.
  std::filesystem::path aside;
  for (int n = 1;; ++n) {
    aside = file_.string() + ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(aside, ec)) break;
  }
  std::filesystem::rename(file_, aside, ec);
  Log::Warning("preferences: " + file_.string() + " could not be read; moved to " + aside.string() +
               ", starting with an empty store");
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
  std::string data = std::string(kHeader) + "\n";
  for (const auto& [key, value] : entries_) {
    if (auto* i = std::get_if<int>(&value))
      data += "i " + Escape(key) + " " + std::to_string(*i) + "\n";
    else
      data += "s " + Escape(key) + " " + Escape(std::get<std::string>(value)) + "\n";
  }
  data += "end " + std::to_string(entries_.size()) + "\n";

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
    // The game saves after every change; one line per streak of failures is enough to read.
    if (!failing_)
      Log::Error("preferences: saving " + file_.string() + " failed: " + std::strerror(err) +
                 " (retried at every save; said again only once it works)");
    failing_ = true;
    return false;
  }
  if (failing_) Log::Info("preferences: saving " + file_.string() + " works again");
  failing_ = false;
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
