/*
 * Turns the operator's JSON text into checked offer entries, and time points into UTC days.
 * LoadOffersFile reads the text, ParseOffers checks the top-level keys, and ReadKind walks one
 * list, giving each object to an EntryReader from which MissionBody or ChallengeBody builds the
 * body. The first error stops the reading and travels back up, gaining the file name in
 * LoadOffersFile. ParseOffers then clears the list, so no partly read file gets through.
 */
#include "server/Offers.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "server/FieldChecks.h"

namespace scored {
namespace {

using nlohmann::json;

// Reward kinds the game pays: coins, keys, hoverboards, head starts, score boosters.
constexpr int64_t maxRewardKind = 4;
constexpr int64_t maxRewardAmount = 100000;
// Indices into the game's list of mission item kinds; the list itself is content.
constexpr int64_t maxItemKind = 99;
constexpr int64_t maxItemCount = 1000;
constexpr size_t maxWordLetters = 16;

// Writes `day` only on success. The length is tested before any character is looked at, so no
// index passes the end. A text such as "2025-02-29" has the right form and is refused by ok(), as
// that year has no such day.
bool ParseDate(const std::string& text, CalendarDay& day) {
  // Gives -1 when a character is not a digit, a value no run of digits can produce.
  auto digits = [&](size_t from, size_t count) {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (y < 0 || m < 0 || d < 0) return false;
  std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                  std::chrono::day(unsigned(d))};
  if (!ymd.ok()) return false;
  day.date = text;
  // The count starts at 1970-01-01, so "1970-01-02" gives 1; DayOf numbers its days the same way.
  day.number = std::chrono::sys_days(ymd).time_since_epoch().count();
  return true;
}

// Reads the keys of one JSON object and remembers the first failure. Reading goes on after a
// failure with 0 or empty texts, so callers can ask for all keys in a row, but must test ok()
// before they use the outcome. The entry is held by reference, so the document must outlive the
// reader.
class EntryReader {
 public:
  EntryReader(const json& entry, std::string where) : entry_(entry), where_(std::move(where)) {}

  // A missing key returns 0 with the failure recorded. A value of 5.0 is refused too, since the
  // parser keeps it as a floating-point number. `max` must not be negative, because it is also
  // compared as uint64_t.
  int64_t Number(const char* key, int64_t min, int64_t max) {
    const json* v = Find(key);
    if (!v) return 0;
    // Unsigned JSON numbers above the signed range would wrap when read as int64_t.
    bool inRange = v->is_number_integer() &&
                   !(v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(max)) &&
                   v->get<int64_t>() >= min && v->get<int64_t>() <= max;
    if (!inRange) {
      Fail(std::string(key) + " must be a whole number from " + std::to_string(min) + " to " +
           std::to_string(max));
      return 0;
    }
    return v->get<int64_t>();
  }
  std::string Text(const char* key) {
    const json* v = Find(key);
    if (v && !v->is_string()) Fail(std::string(key) + " must be a text");
    // ok() is false after a wrong type, so get is not called on a value that is no string, where
    // it would throw. A failure of an earlier key gives an empty text as well.
    return ok() && v ? v->get<std::string>() : std::string();
  }
  std::string Id() {
    std::string id = Text("id");
    if (ok() && (id.empty() || id.size() > 24 ||
                 !OnlyOf(id, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-")))
      Fail("id must be 1 to 24 letters, digits, '_' or '-'");
    return id;
  }
  // Keys other than these are refused, so a misspelt key is not silently dropped.
  void OnlyKeys(std::initializer_list<const char*> keys) {
    for (const auto& [key, value] : entry_.items()) {
      // "date" is accepted in both kinds of entry, as ReadKind reads it itself.
      bool known = key == "date";
      for (const char* k : keys) known = known || key == k;
      if (!known) Fail("unknown key \"" + key + "\"");
    }
  }
  void Fail(std::string reason) {
    if (error_.empty()) error_ = where_ + ": " + reason;
  }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  const json* Find(const char* key) {
    auto it = entry_.find(key);
    if (it == entry_.end()) {
      Fail(std::string("missing ") + key);
      return nullptr;
    }
    return &*it;
  }

  const json& entry_;
  std::string where_;
  std::string error_;
};

std::string MissionBody(EntryReader& r) {
  r.OnlyKeys({"id", "item", "count", "reward", "amount"});
  std::string id = r.Id();
  int64_t item = r.Number("item", 0, maxItemKind);
  int64_t count = r.Number("count", 1, maxItemCount);
  int64_t reward = r.Number("reward", 0, maxRewardKind);
  int64_t amount = r.Number("amount", 1, maxRewardAmount);
  // The first mission in the header's example gives "M01;2;5;0;500". After a failure the text is
  // still built, but ReadKind drops it.
  return id + ";" + std::to_string(item) + ";" + std::to_string(count) + ";" +
         std::to_string(reward) + ";" + std::to_string(amount);
}

std::string ChallengeBody(EntryReader& r) {
  r.OnlyKeys({"id", "word", "reward", "min", "max"});
  std::string id = r.Id();
  std::string word = r.Text("word");
  // The letters on the track are the capitals A to Z.
  if (r.ok() &&
      (word.empty() || word.size() > maxWordLetters || !OnlyOf(word, "ABCDEFGHIJKLMNOPQRSTUVWXYZ")))
    r.Fail("word must be 1 to 16 capital letters A to Z");
  int64_t reward = r.Number("reward", 0, maxRewardKind);
  int64_t min = r.Number("min", 1, maxRewardAmount);
  int64_t max = r.Number("max", 1, maxRewardAmount);
  // Equal bounds are accepted: 3 and 3 give "3,3".
  if (r.ok() && max < min) r.Fail("max must not be below min");
  return id + ";" + word + ";" + std::to_string(reward) + ";" + std::to_string(min) + "," +
         std::to_string(max);
}

// Appends one list's entries to `out`; a document without that list is accepted and adds none. On
// failure the entries before the bad one remain in `out`, and the caller has to clear them.
bool ReadKind(const json& doc, const char* key, OfferKind kind, std::vector<OfferEntry>& out,
              std::string& error) {
  auto list = doc.find(key);
  if (list == doc.end()) return true;
  if (!list->is_array()) {
    error = std::string(key) + " must be a list";
    return false;
  }
  // Dates must be unique within one kind only: a mission and a challenge may share a day, as each
  // call has its own set.
  std::set<std::string> dates;
  int position = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      error = where + ": must be an object";
      return false;
    }
    EntryReader r(entry, where);
    OfferEntry offer;
    offer.kind = kind;
    offer.body = kind == OfferKind::mission ? MissionBody(r) : ChallengeBody(r);
    if (entry.contains("date")) {
      CalendarDay day;
      std::string date = r.Text("date");
      if (r.ok() && !ParseDate(date, day)) r.Fail("date must be a calendar day YYYY-MM-DD");
      if (r.ok() && !dates.insert(date).second) r.Fail("a second entry for " + date);
      offer.date = date;
    } else {
      // Only undated entries advance the counter, so their turns have no gaps: in the order
      // undated, dated, undated, the undated ones get 0 and 1.
      offer.position = position++;
    }
    if (!r.ok()) {
      error = r.error();
      return false;
    }
    out.push_back(std::move(offer));
  }
  return true;
}

}  // namespace

CalendarDay DayOf(std::chrono::system_clock::time_point time) {
  // floor rounds toward the past, so one hour before the epoch falls on day -1, 1969-12-31, and
  // not on day 0.
  auto days = std::chrono::floor<std::chrono::days>(time);
  std::chrono::year_month_day ymd{days};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return {text, days.time_since_epoch().count()};
}

bool ParseOffers(std::string_view text, std::vector<OfferEntry>& entries, std::string& error) {
  entries.clear();
  // With exceptions switched off, broken JSON comes back as a discarded value.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Checked before either list is read, so a misspelt "mission" does not pass for a file without
  // missions.
  for (const auto& [key, value] : doc.items()) {
    if (key != "missions" && key != "challenges") {
      error = "unknown key \"" + key + "\"";
      return false;
    }
  }
  if (!ReadKind(doc, "missions", OfferKind::mission, entries, error) ||
      !ReadKind(doc, "challenges", OfferKind::challenge, entries, error)) {
    entries.clear();
    return false;
  }
  return true;
}

bool LoadOffersFile(const std::filesystem::path& file, std::vector<OfferEntry>& entries,
                    std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!ParseOffers(text.str(), entries, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace scored
