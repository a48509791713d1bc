/*
 * Checks how the offers file becomes the lines sent to players. ParseOffers reads a JSON object
 * with missions and challenges into one list of entries, each with a kind, a ready-made body, a
 * position and possibly a date of its own. DayOf turns a time into a calendar day, and OfferText
 * puts that day's date in front of an entry's body. A bad file is refused as a whole, with a
 * message that names the fault. The last test puts the starter file through the same path.
 */
#include "server/Offers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace scored {
namespace {

using namespace std::chrono;

// Counts the separators and adds one: "M1;2;5;0;500" has four semicolons and so five fields, and
// the date in front makes it six.
size_t FieldCount(const std::string& text) {
  return std::count(text.begin(), text.end(), ';') + 1;
}

TEST(Offers, EntriesBecomeTheOfferLines) {
  std::vector<OfferEntry> entries;
  std::string error;
  ASSERT_TRUE(ParseOffers(R"({
    "missions": [ {"id": "M1", "item": 2, "count": 5, "reward": 0, "amount": 500},
                  {"id": "M2", "item": 0, "count": 1, "reward": 4, "amount": 1,
                   "date": "2025-12-24"},
                  {"id": "M3", "item": 1, "count": 9, "reward": 1, "amount": 3} ],
    "challenges": [ {"id": "C1", "word": "RUN", "reward": 1, "min": 2, "max": 2} ] })",
                          entries, error))
      << error;
  // Both lists end up in one vector in file order, the missions before the challenge, and the
  // indexes below rely on that.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].body, "M1;2;5;0;500");
  EXPECT_EQ(entries[0].position, 0);
  EXPECT_EQ(entries[1].date, "2025-12-24");
  EXPECT_EQ(entries[2].position, 1);  // turns count the undated entries only
  EXPECT_EQ(entries[3].kind, OfferKind::challenge);
  // The minimum and maximum are joined by a comma and so form a single field. That is why a
  // challenge line has five fields with its date, while a mission line has six.
  EXPECT_EQ(entries[3].body, "C1;RUN;1;2,2");
  CalendarDay day{"2025-01-02", 20090};
  EXPECT_EQ(OfferText(day, entries[0].body), "2025-01-02;M1;2;5;0;500");
  EXPECT_EQ(FieldCount(OfferText(day, entries[0].body)), 6u);
  EXPECT_EQ(FieldCount(OfferText(day, entries[3].body)), 5u);
}

TEST(Offers, BadFilesAreRefusedWithTheEntryNamed) {
  struct Case {
    const char* json;
    const char* error;  // a part of the message
  };
  // Several rows sit right at the edge of a rule. The huge amount is 2^64 - 1, which fits an
  // unsigned 64-bit number but not a signed one. "2025-02-30" has the right shape but is no real
  // day, and "2025-1-05" is a real day in the wrong shape. Two entries of one kind may not claim
  // the same date.
  const Case cases[] = {
      {"", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"missions": {}})", "missions must be a list"},
      {R"({"mission": []})", "unknown key \"mission\""},
      {R"({"missions": [1]})", "missions[0]: must be an object"},
      {R"({"missions": [{"item": 0, "count": 1, "reward": 0, "amount": 1}]})",
       "missions[0]: missing id"},
      {R"({"missions": [{"id": "a;b", "item": 0, "count": 1, "reward": 0, "amount": 1}]})",
       "missions[0]: id must be"},
      {R"({"missions": [{"id": "M", "item": -1, "count": 1, "reward": 0, "amount": 1}]})",
       "item must be a whole number from 0"},
      {R"({"missions": [{"id": "M", "item": 0, "count": 1.5, "reward": 0, "amount": 1}]})",
       "count must be a whole number"},
      {R"({"missions": [{"id": "M", "item": 0, "count": 1, "reward": 5, "amount": 1}]})",
       "reward must be a whole number from 0 to 4"},
      {R"({"missions": [{"id": "M", "item": 0, "count": 1, "reward": 0,
           "amount": 18446744073709551615}]})",
       "amount must be"},
      {R"({"missions": [{"id": "M", "item": 0, "count": 1, "reward": 0, "amount": "5"}]})",
       "amount must be"},
      {R"({"missions": [{"id": "M", "item": 0, "count": 1, "reward": 0, "amount": 1,
           "colour": 1}]})",
       "unknown key \"colour\""},
      {R"({"missions": [{"id": "M", "item": 0, "count": 1, "reward": 0, "amount": 1,
           "date": "2025-02-30"}]})",
       "date must be a calendar day"},
      {R"({"missions": [{"id": "M", "item": 0, "count": 1, "reward": 0, "amount": 1,
           "date": "2025-1-05"}]})",
       "date must be a calendar day"},
      {R"({"missions": [
           {"id": "A", "item": 0, "count": 1, "reward": 0, "amount": 1, "date": "2025-03-01"},
           {"id": "B", "item": 0, "count": 1, "reward": 0, "amount": 1, "date": "2025-03-01"}]})",
       "missions[1]: a second entry for 2025-03-01"},
      {R"({"challenges": [{"id": "C", "word": "run", "reward": 0, "min": 1, "max": 2}]})",
       "challenges[0]: word must be"},
      {R"({"challenges": [{"id": "C", "word": "", "reward": 0, "min": 1, "max": 2}]})",
       "word must be"},
      {R"({"challenges": [{"id": "C", "word": "R;N", "reward": 0, "min": 1, "max": 2}]})",
       "word must be"},
      {R"({"challenges": [{"id": "C", "word": "RUN", "reward": 0, "min": 3, "max": 2}]})",
       "max must not be below min"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<OfferEntry> entries;
    std::string error;
    EXPECT_FALSE(ParseOffers(c.json, entries, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Good entries read before the bad one are dropped too, as in the row with a repeated date,
    // where entry "A" is valid by itself.
    EXPECT_TRUE(entries.empty());
  }
}

TEST(Offers, CalendarDaysAreUtcDays) {
  struct Case {
    sys_seconds time;
    const char* date;
    int64_t number;
  };
  // The number counts whole days from 1970-01-01 and is rounded down: 23:59 still belongs to its
  // own day, and one second before New Year 2025 gives the last day of 2024.
  const Case cases[] = {
      {sys_days{1970y / 1 / 1}, "1970-01-01", 0},
      {sys_days{2024y / 2 / 29} + hours(23) + minutes(59), "2024-02-29", 19782},
      {sys_days{2025y / 1 / 1} - seconds(1), "2024-12-31", 20088},
  };
  for (const Case& c : cases) {
    CalendarDay day = DayOf(c.time);
    EXPECT_EQ(day.date, c.date);
    EXPECT_EQ(day.number, c.number);
  }
}

TEST(Offers, StarterFileHoldsAMonthOfValidOffers) {
  std::vector<OfferEntry> entries;
  std::string error;
  ASSERT_TRUE(LoadOffersFile(SCORED_OFFERS_FILE, entries, error)) << error;
  size_t missions = 0, challenges = 0;
  for (const OfferEntry& e : entries) {
    // Dated entries are left out of the count, since they take no place in the turns and cannot
    // help to fill an ordinary month.
    if (!e.date.empty()) continue;
    (e.kind == OfferKind::mission ? missions : challenges) += 1;
    // Any date would do here, as only the number of fields is checked. A stray semicolon inside a
    // body would raise it.
    EXPECT_EQ(FieldCount(OfferText({"2025-01-01", 0}, e.body)),
              e.kind == OfferKind::mission ? 6u : 5u);
  }
  // The bound of 28 for each kind is the length of the shortest month.
  EXPECT_GE(missions, 28u);
  EXPECT_GE(challenges, 28u);
}

}  // namespace
}  // namespace scored
