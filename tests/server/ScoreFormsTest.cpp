/*
 * Checks the form readers without a server or a database: a body is parsed into FormFields, then
 * ReadScorePost, ReadBoardRequest or ReadOfferRequest turns those fields into typed values or
 * refuses them with a reason. Each test is a table of cases run in a loop, with a fresh form and a
 * fresh error string for each case, so no case depends on the one before it. The post cases start
 * from one good form and change a single field, which ties a refusal to that field.
 */
#include "server/ScoreForms.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ScoreClient.h"
#include "server/FieldChecks.h"

namespace scored {
namespace {

// One field of a good post set to a value (nullopt: the field left out), and what the reader
// says: accepted, or the reason of the refusal.
struct PostCase {
  // Compared by content with the field names of the good form; a name that is not there is
  // appended as an extra field.
  const char* field;
  std::optional<std::string> value;
  // The whole error text, not a part of it, so a change of wording in the reader has to be made
  // here too.
  const char* refusal;  // nullptr: accepted
};

// std::string(n, c) can repeat only a single byte, so names made of multi-byte UTF-8 characters
// are built here. A piece of four bytes repeated 33 times gives 132 bytes but 33 characters.
std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The table is built once, on the first call, and handed out by reference. Limits are tested in
// pairs, the last accepted size and the first refused one, and the sizes come from FormLimits, so
// most of them follow a change of the constants; the 32 and 33 repeats of the multi-byte names do
// not.
const std::vector<PostCase>& PostCases() {
  static const std::vector<PostCase> cases = {
      {"table", std::nullopt, "missing field table"},
      {"table", "players; DROP TABLE players", "unknown table"},
      {"table", "MissionsPlinq", "unknown table"},
      {"idUser", std::nullopt, "missing field idUser"},
      {"idUser", "Null", "bad idUser"},
      {"idUser", "", "bad idUser"},
      {"idUser", std::string(FormLimits::maxIdUserBytes, 'a'), nullptr},
      {"idUser", std::string(FormLimits::maxIdUserBytes + 1, 'a'), "bad idUser"},
      {"idUser", "ab cd", "bad idUser"},
      {"idUser", "1f0e-AB:c.d_e", nullptr},
      {"name", std::nullopt, "missing field name"},
      {"name", "", "bad name"},
      {"name", std::string(FormLimits::maxNameCharacters, 'x'), nullptr},
      {"name", std::string(FormLimits::maxNameCharacters + 1, 'x'), "bad name"},
      // 32 characters of three bytes each: counted as characters, not bytes.
      {"name", Repeat("\xE5\x90\x8D", 32), nullptr},
      {"name", Repeat("\xE5\x90\x8D", 33), "bad name"},
      {"name", Repeat("\xF0\x9F\x8F\x83", 32), nullptr},  // 128 bytes
      {"name", Repeat("\xF0\x9F\x8F\x83", 33), "bad name"},
      {"name", "Ann\xC3", "bad name"},           // cut UTF-8
      {"name", "\xC0\xAF", "bad name"},          // overlong "/"
      {"name", "\xED\xA0\x80", "bad name"},      // a surrogate half
      {"name", "\xF4\x90\x80\x80", "bad name"},  // above U+10FFFF
      {"name", "\xFF\xFE", "bad name"},
      {"name", "Ann;Null;99999", "bad name"},  // would forge a board row
      {"name", "Ann\nEve", "bad name"},
      {"name", "Ann\tEve", "bad name"},
      {"name", "Robert'); DROP TABLE players;--", "bad name"},
      {"name", "x' OR '1'='1", nullptr},  // stored as text, never run
      {"name", "Bo \xC3\xA9 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", nullptr},
      {"avatar", std::nullopt, "missing field avatar"},
      {"avatar", "Null", nullptr},
      {"avatar", "https://example.org/a/b.png?x=1", nullptr},
      {"avatar", "javascript:alert(1)", "bad avatar"},
      {"avatar", "http://example.org/a b.png", "bad avatar"},
      {"avatar", "http://example.org/a;b.png", "bad avatar"},
      {"avatar", "http://example.org/" + std::string(FormLimits::maxAvatarBytes, 'a'),
       "bad avatar"},
      {"score", std::nullopt, "missing field score"},
      {"score", "0", nullptr},
      {"score", "2147483647", nullptr},
      {"score", "2147483648", "bad score"},
      {"score", "-1", "bad score"},
      {"score", "+5", "bad score"},
      {"score", " 5", "bad score"},
      {"score", "1e3", "bad score"},
      {"score", "12.5", "bad score"},
      {"score", "", "bad score"},
      {"score", "99999999999999999999999", "bad score"},
      {"country", std::nullopt, "missing field country"},
      {"country", "Null", nullptr},
      {"country", "FR", nullptr},
      {"country", "fr", "bad country"},
      {"country", "FRA", "bad country"},
      {"country", "F1", "bad country"},
      {"country", "", "bad country"},
      {"win", "100000", nullptr},
      {"win", "100001", "bad win"},
      {"lose", "-3", "bad lose"},
      {"fail", std::nullopt, "missing field fail"},
      {"deviceSecret", std::nullopt, "missing field deviceSecret"},
      {"deviceSecret", std::string(FormLimits::minSecretBytes - 1, 's'), "bad deviceSecret"},
      {"deviceSecret", std::string(FormLimits::minSecretBytes, 's'), nullptr},
      {"deviceSecret", std::string(FormLimits::maxSecretBytes, 's'), nullptr},
      {"deviceSecret", std::string(FormLimits::maxSecretBytes + 1, 's'), "bad deviceSecret"},
      {"deviceSecret", "0123456789abcdef 01", "bad deviceSecret"},
      {"unknownExtra", "ignored", nullptr},
  };
  return cases;
}

// SCOPED_TRACE puts the field and its value into each failure message, since the cases share the
// same lines of code.
TEST(ScoreForms, EveryPostFieldIsChecked) {
  for (const PostCase& c : PostCases()) {
    SCOPED_TRACE(std::string(c.field) + " = " + (c.value ? *c.value : "(missing)"));
    scored_test::Form fields = scored_test::ScoreForm("dev-1", "0123456789abcdef", "Ann", 500);
    bool found = false;
    // The loop uses an iterator because a case may remove the field. erase() makes the iterator
    // invalid, so the break must follow before the loop would advance it.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (it->first != c.field) continue;
      found = true;
      if (c.value)
        it->second = *c.value;
      else
        fields.erase(it);
      break;
    }
    // Without this, a case such as unknownExtra would send the unchanged good form and prove
    // nothing about extra fields.
    if (!found && c.value) fields.push_back({c.field, *c.value});
    FormFields form;
    std::string error;
    // Even the cases with broken UTF-8 or control bytes must get through parsing: EncodeForm
    // escapes them, and it is ReadScorePost that has to judge the values. An error here would mean
    // that the case never reached the code it is for.
    ASSERT_TRUE(form.Parse(scored_test::EncodeForm(fields), error)) << error;
    ScorePostForm post;
    bool ok = ReadScorePost(form, post, error);
    if (c.refusal) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.refusal);
    } else {
      EXPECT_TRUE(ok) << error;
    }
  }
}

// The table above looks only at the verdict, so this test checks that each value lands in the
// right member and that numbers arrive converted.
TEST(ScoreForms, AcceptedPostKeepsItsValues) {
  FormFields form;
  std::string error;
  scored_test::Form fields = scored_test::ScoreForm("dev-1", "0123456789abcdef", "Ann", 500);
  // Set by position, so these two lines depend on the order in which ScoreForm lists its fields.
  // The expected country and win below fail if that order changes.
  fields[5].second = "Null";  // country
  fields[6].second = "3";     // win
  ASSERT_TRUE(form.Parse(scored_test::EncodeForm(fields), error));
  ScorePostForm post;
  ASSERT_TRUE(ReadScorePost(form, post, error)) << error;
  EXPECT_EQ(post.idUser, "dev-1");
  EXPECT_EQ(post.name, "Ann");
  // This test does not set the avatar: the text comes from ScoreForm and is kept as the literal
  // word, not turned into an empty value.
  EXPECT_EQ(post.avatar, "Null");
  EXPECT_EQ(post.score, 500);
  EXPECT_EQ(post.country, "Null");
  EXPECT_EQ(post.win, 3);
  EXPECT_EQ(post.deviceSecret, "0123456789abcdef");
}

struct BoardCase {
  BoardKind kind;
  std::string body;
  const char* refusal;
  // Compared only for accepted requests; the refused cases carry 0 and an empty country as
  // fillers.
  int limit;
  const char* country;
};

// The kind decides which fields are needed: the same body with a table and limit=30 is accepted
// for the world board and refused for the country board. Limits 1 and 30 are the accepted ends, 0
// and 31 the first values outside them. The last case is percent-decoded by Parse before the
// country is checked, so escaping does not get a bad code through.
TEST(ScoreForms, BoardRequests) {
  const std::vector<BoardCase> cases = {
      {BoardKind::world, "table=useZorvane&limit=30", nullptr, 30, ""},
      {BoardKind::world, "table=useZorvane&limit=1", nullptr, 1, ""},
      {BoardKind::world, "table=useZorvane&limit=31", "bad limit", 0, ""},
      {BoardKind::world, "table=useZorvane&limit=0", "bad limit", 0, ""},
      {BoardKind::world, "table=useZorvane&limit=abc", "bad limit", 0, ""},
      {BoardKind::world, "table=useZorvane", "missing field limit", 0, ""},
      {BoardKind::multiplayer, "table=other&limit=30", "unknown table", 0, ""},
      {BoardKind::country, "table=useZorvane&limit=30&country=JP", nullptr, 30, "JP"},
      {BoardKind::country, "table=useZorvane&limit=30&country=Null", nullptr, 30, "Null"},
      {BoardKind::country, "table=useZorvane&limit=30", "missing field country", 0, ""},
      {BoardKind::country, "table=useZorvane&limit=30&country=%27%20OR%201", "bad country", 0, ""},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.body);
    FormFields form;
    std::string error;
    ASSERT_TRUE(form.Parse(c.body, error));
    BoardForm board;
    bool ok = ReadBoardRequest(form, c.kind, board, error);
    if (c.refusal) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(error, c.refusal);
      // A refused request leaves no values worth comparing.
      continue;
    }
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(board.limit, c.limit);
    EXPECT_EQ(board.country, c.country);
  }
}

// Each kind accepts its own table name only: the challenge table is valid for a challenge and
// refused for a mission.
TEST(ScoreForms, OfferRequestsNameTheirTable) {
  struct Case {
    OfferKind kind;
    const char* body;
    bool ok;
  };
  // Each element names its type because a range-for over a braced list has to deduce one element
  // type, which bare inner braces would not give.
  for (Case c : {Case{OfferKind::mission, "table=MissionsPlinq", true},
                 Case{OfferKind::challenge, "table=ChallengePlinq", true},
                 Case{OfferKind::mission, "table=ChallengePlinq", false},
                 Case{OfferKind::challenge, "", false}}) {
    SCOPED_TRACE(c.body);
    FormFields form;
    std::string error;
    // The empty body parses without error into a form with no fields; the refusal comes from the
    // reader, which misses the table.
    ASSERT_TRUE(form.Parse(c.body, error));
    EXPECT_EQ(ReadOfferRequest(form, c.kind, error), c.ok);
  }
}

}  // namespace
}  // namespace scored
