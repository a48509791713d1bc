// The offers of the day: the file the operator writes, the table rows made from it, and the
// one-line texts served to the game.
//
// The file is JSON:
//
//   { "missions":   [ { "id": "M01", "item": 2, "count": 5, "reward": 0, "amount": 500 }, ... ],
//     "challenges": [ { "id": "C01", "word": "RUN", "reward": 1, "min": 1, "max": 3 }, ... ] }
//
// An entry with a "date" ("2025-12-24") is the offer of that calendar day; the entries without
// one take turns on the other days, one a day in file order. Days are UTC days. A mission reads
// "date;id;item;count;reward;amount" and a challenge "date;id;WORD;reward;min,max": the game
// keys a completed offer on its whole text, so the date in it makes tomorrow's turn of the same
// entry a new offer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "server/ScoreForms.h"

namespace scored {

struct OfferEntry {
  OfferKind kind = OfferKind::mission;
  std::string date;  // empty: one of the entries that take turns
  int position = 0;  // order among the entries of its kind that take turns
  std::string body;  // the text after the date: "id;item;count;reward;amount" or "id;WORD;..."
};

struct CalendarDay {
  std::string date;    // "YYYY-MM-DD"
  int64_t number = 0;  // days since 1970-01-01
};

CalendarDay DayOf(std::chrono::system_clock::time_point time);

// Every entry is checked; the first bad one refuses the whole file, named in `error`.
bool ParseOffers(std::string_view json, std::vector<OfferEntry>& entries, std::string& error);
bool LoadOffersFile(const std::filesystem::path& file, std::vector<OfferEntry>& entries,
                    std::string& error);

inline std::string OfferText(const CalendarDay& day, std::string_view body) {
  return day.date + ";" + std::string(body);
}

}  // namespace scored
