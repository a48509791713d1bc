/*
 * Tests the store itself, below forms and HTTP, with the same expectations on both database
 * backends. Each test fills the store through Post or ReplaceOffers and reads it back through
 * ReadBoard or OfferBody. Times and day numbers are passed in by the test, so no result depends on
 * the real clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BackendTest.h"
#include "server/DeviceSecret.h"
#include "server/StorePool.h"

namespace scored {
namespace {

class StoreTest : public scored_test::BackendTest {
 protected:
  // A skip or a fatal failure in the base SetUp returns only from that function, so it has to be
  // asked for here before the database is opened. store_ then stays null, and the test body is not
  // run.
  void SetUp() override {
    BackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    store_ = StorePool::OpenerFor(db())();
  }

  ScoreRecord Record(const std::string& id, int64_t score, int64_t timeMs,
                     const std::string& country = "DE") {
    ScoreRecord r;
    r.idUser = id;
    // Derived from the id alone, so two records for one id come from the same owner unless a test
    // replaces the hash.
    r.secretHash = HashDeviceSecret("secret-of-" + id);
    r.name = "name " + id;
    r.avatar = "Null";
    r.country = country;
    r.score = score;
    r.timeMs = timeMs;
    return r;
  }
  // Puts a board into one line of name=value pairs, each followed by a space, the last one too. An
  // empty board gives an empty string.
  std::string Board(BoardKind kind, const std::string& country = "", int limit = 30) {
    std::vector<BoardRow> rows;
    store_->ReadBoard(kind, country, limit, rows);
    std::string text;
    for (const BoardRow& row : rows) text += row.name + "=" + std::to_string(row.value) + " ";
    return text;
  }

  std::unique_ptr<ScoreStore> store_;
};

TEST_P(StoreTest, BestScoreOnlyRisesAndTalliesAddUp) {
  ScoreRecord r = Record("a", 500, 1);
  r.win = 2;
  r.lose = 1;
  ASSERT_EQ(store_->Post(r), PostResult::stored);
  r.score = 300;  // a worse run later
  r.win = 1;
  r.lose = 0;
  r.fail = 4;
  r.name = "renamed";
  r.country = "FR";
  ASSERT_EQ(store_->Post(r), PostResult::stored);
  std::vector<BoardRow> rows;
  store_->ReadBoard(BoardKind::world, "", 30, rows);
  // One row after two posts: the second one updated the device and did not add another.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].value, 500);
  EXPECT_EQ(rows[0].name, "renamed");  // the name and country follow the latest post
  EXPECT_EQ(Board(BoardKind::country, "FR"), "renamed=500 ");
  // Wins are summed, 2 + 1, although the best score ignored the second post.
  EXPECT_EQ(Board(BoardKind::multiplayer), "renamed=3 ");
  r.score = 800;
  ASSERT_EQ(store_->Post(r), PostResult::stored);
  EXPECT_EQ(Board(BoardKind::world), "renamed=800 ");
}

// The forged record has a higher score, a new name and wins, so any part of it that got stored
// would show on one of the boards. The multiplayer board stays empty because the owner's post had
// no tallies.
TEST_P(StoreTest, AnotherSecretChangesNothing) {
  ASSERT_EQ(store_->Post(Record("a", 500, 1)), PostResult::stored);
  ScoreRecord forged = Record("a", 99999, 2);
  forged.secretHash = HashDeviceSecret("guessed");
  forged.name = "forged";
  forged.win = 50;
  EXPECT_EQ(store_->Post(forged), PostResult::notOwner);
  EXPECT_EQ(Board(BoardKind::world), "name a=500 ");
  EXPECT_EQ(Board(BoardKind::multiplayer), "");
}

TEST_P(StoreTest, BoardsRankBestFirstWithinTheirLimit) {
  // Equal scores rank by who reached them first, then by device.
  store_->Post(Record("late", 700, 20));
  // Posted after its rival but with the smaller time, so the order comes from timeMs and not from
  // the order of the posts.
  store_->Post(Record("early", 700, 10));
  store_->Post(Record("low", 100, 5));
  store_->Post(Record("top", 900, 30, "JP"));
  store_->Post(Record("none", 800, 40, "Null"));
  EXPECT_EQ(Board(BoardKind::world),
            "name top=900 name none=800 name early=700 name late=700 name low=100 ");
  EXPECT_EQ(Board(BoardKind::world, "", 2), "name top=900 name none=800 ");
  EXPECT_EQ(Board(BoardKind::country, "DE"), "name early=700 name late=700 name low=100 ");
  EXPECT_EQ(Board(BoardKind::country, "Null"), "name none=800 ");
  EXPECT_EQ(Board(BoardKind::country, "US"), "");
  // Multiplayer: racers only, by wins, then fewest losses.
  ScoreRecord a = Record("a", 1, 1), b = Record("b", 1, 1), c = Record("c", 1, 1);
  a.win = 3;
  a.lose = 5;
  b.win = 3;
  b.lose = 1;
  c.fail = 1;
  store_->Post(a);
  store_->Post(b);
  store_->Post(c);
  EXPECT_EQ(Board(BoardKind::multiplayer), "name b=3 name a=3 name c=0 ");
}

TEST_P(StoreTest, OffersByCalendarDay) {
  // With no offers loaded there is no body at all, not an empty one.
  EXPECT_FALSE(store_->OfferBody(OfferKind::mission, {"2025-03-01", 20148}));
  std::vector<OfferEntry> entries = {
      {OfferKind::mission, "", 0, "M0;0;1;0;100"},
      {OfferKind::mission, "", 1, "M1;0;1;0;100"},
      {OfferKind::mission, "", 2, "M2;0;1;0;100"},
      {OfferKind::mission, "2025-03-02", 0, "XMAS;0;1;0;100"},
      {OfferKind::challenge, "", 0, "C0;RUN;0;1,2"},
  };
  store_->ReplaceOffers(entries);
  struct Case {
    OfferKind kind;
    CalendarDay day;
    const char* body;
  };
  // An entry for the exact day comes first; otherwise the undated ones take turns by day number.
  // Day 20149 would be M1's turn, 20149 % 3 == 1, but the dated entry wins. Dated entries do not
  // count in the rotation: 20151 % 3 == 0 gives M0 again, while a count of four would give 3.
  const Case cases[] = {
      {OfferKind::mission, {"2025-03-01", 20148}, "M0;0;1;0;100"},  // 20148 % 3 == 0
      {OfferKind::mission, {"2025-03-02", 20149}, "XMAS;0;1;0;100"},
      {OfferKind::mission, {"2025-03-03", 20150}, "M2;0;1;0;100"},
      {OfferKind::mission, {"2025-03-04", 20151}, "M0;0;1;0;100"},
      {OfferKind::challenge, {"2025-03-02", 20149}, "C0;RUN;0;1,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.date);
    EXPECT_EQ(store_->OfferBody(c.kind, c.day).value_or("none"), c.body);
  }
  // A new file replaces the old one whole.
  store_->ReplaceOffers({{OfferKind::challenge, "2025-03-02", 0, "D;GO;1;1,1"}});
  EXPECT_FALSE(store_->OfferBody(OfferKind::mission, {"2025-03-01", 20148}));
  // A dated challenge is offered on its own day only, and no undated one is left to fill the
  // others.
  EXPECT_FALSE(store_->OfferBody(OfferKind::challenge, {"2025-03-01", 20148}));
  EXPECT_EQ(store_->OfferBody(OfferKind::challenge, {"2025-03-02", 20149}).value_or(""),
            "D;GO;1;1,1");
}

SCORED_ON_BOTH_BACKENDS(StoreTest);

}  // namespace
}  // namespace scored
