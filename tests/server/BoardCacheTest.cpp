/*
 * Checks a cache of finished board texts that keeps each one for a limited age, holds a bounded
 * number of them and drops those a new post could change. A query takes generation() first and
 * hands it to Keep together with its rows and text, so that a post arriving in between can be
 * noticed. Posted compares the new record with the kept rows. The time is passed in by the caller,
 * so the tests move the clock without waiting.
 */
#include "server/BoardCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scored {
namespace {

using Clock = BoardCache::Clock;
using std::chrono::milliseconds;

// Builds a posted record; races are entered as wins, and the default of none keeps the record off
// a multiplayer board it is not yet on.
ScoreRecord Post(const std::string& id, int64_t score, const std::string& country = "DE",
                 int64_t races = 0) {
  ScoreRecord r;
  r.idUser = id;
  r.score = score;
  r.country = country;
  r.win = races;
  return r;
}

TEST(BoardCache, KeepsBoardsForTheirAge) {
  BoardCache cache(milliseconds(1000));
  BoardCache::Key key{BoardKind::world, "", 30};
  Clock::time_point t0{};
  EXPECT_FALSE(cache.Find(key, t0));
  // The age limit is exclusive: a board kept for 1000 ms is still found at 999 and gone at exactly
  // 1000.
  cache.Keep(key, cache.generation(), {{"a", "Ann", "Null", 5}}, "Ann;Null;5", t0);
  EXPECT_EQ(cache.Find(key, t0 + milliseconds(999)).value_or(""), "Ann;Null;5");
  EXPECT_FALSE(cache.Find(key, t0 + milliseconds(1000)));
  EXPECT_FALSE(cache.Find({BoardKind::world, "", 29}, t0));  // another limit, another board

  // An age of zero turns the cache off, even for a lookup at the same instant.
  BoardCache off(milliseconds(0));
  off.Keep(key, off.generation(), {}, "null", t0);
  EXPECT_FALSE(off.Find(key, t0));
}

TEST(BoardCache, KeepsABoundedNumberOfBoards) {
  BoardCache cache(milliseconds(1000));
  Clock::time_point t0{};
  // Every country, three row counts from `first`: more boards than are kept.
  auto keepAll = [&](Clock::time_point now, int first) {
    for (char a = 'A'; a <= 'Z'; ++a)
      for (char b = 'A'; b <= 'Z'; ++b)
        for (int limit = first; limit <= 30; limit += 10)
          cache.Keep({BoardKind::country, std::string{a, b}, limit}, cache.generation(), {}, "null",
                     now);
  };
  // The row counts are 1, 11 and 21 here and 2, 12 and 22 in the second round, so no key repeats.
  // One round offers 26 x 26 x 3 = 2028 boards.
  keepAll(t0, 1);
  EXPECT_EQ(cache.size(), BoardCache::maxEntries);
  // Once old, they make room for new ones.
  keepAll(t0 + milliseconds(1000), 2);
  EXPECT_EQ(cache.size(), BoardCache::maxEntries);
  // This was the first board of the second round, so later ones of the same age did not push it
  // out.
  EXPECT_TRUE(cache.Find({BoardKind::country, "AA", 2}, t0 + milliseconds(1000)));
}

TEST(BoardCache, AQueryOverlappingAPostIsNotKept) {
  BoardCache cache(milliseconds(1000));
  BoardCache::Key key{BoardKind::world, "", 30};
  // The generation must be read before the query runs; read after the post, it would make the
  // outdated result look current.
  uint64_t before = cache.generation();
  cache.Posted(Post("x", 1));  // the query may or may not have seen it
  cache.Keep(key, before, {}, "null", Clock::time_point{});
  EXPECT_FALSE(cache.Find(key, Clock::time_point{}));
}

TEST(BoardCache, PostsDropTheBoardsTheyCanChange) {
  // Boards of two rows: full at limit 2, not full at limit 3.
  const std::vector<BoardRow> rows = {{"a", "Ann", "Null", 500}, {"b", "Bo", "Null", 400}};
  struct Case {
    const char* label;
    BoardCache::Key key;
    ScoreRecord post;
    bool dropped;
  };
  // The limit in the key decides whether the two rows fill the board. On a full one, 399 stays
  // below the lowest score of 400 and changes nothing, while 400 ties with it and drops the board.
  // A device already shown drops it with any score, since its row may move or leave.
  const std::vector<Case> cases = {
      {"below a full board", {BoardKind::world, "", 2}, Post("c", 399), false},
      {"reaches the lowest row", {BoardKind::world, "", 2}, Post("c", 400), true},
      {"a board with room", {BoardKind::world, "", 3}, Post("c", 1), true},
      {"a shown device, lower score", {BoardKind::world, "", 2}, Post("a", 1), true},
      {"another country", {BoardKind::country, "DE", 3}, Post("c", 900, "FR"), false},
      {"the same country", {BoardKind::country, "DE", 3}, Post("c", 1, "DE"), true},
      {"a shown device leaves", {BoardKind::country, "DE", 2}, Post("b", 1, "FR"), true},
      {"no races", {BoardKind::multiplayer, "", 2}, Post("c", 99999), false},
      {"races", {BoardKind::multiplayer, "", 2}, Post("c", 1, "DE", 1), true},
      {"a shown racer renamed", {BoardKind::multiplayer, "", 2}, Post("a", 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BoardCache cache(milliseconds(1000));
    cache.Keep(c.key, cache.generation(), rows, "text", Clock::time_point{});
    cache.Posted(c.post);
    EXPECT_EQ(!cache.Find(c.key, Clock::time_point{}), c.dropped);
  }
}

}  // namespace
}  // namespace scored
