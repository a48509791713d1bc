/*
 * Checks the parsing of posted form bodies and the readers that turn a parsed form into a request.
 * Parse either yields decoded name and value pairs in their order or refuses the whole body with
 * an error and no fields. The readers run only on a form that parsed, and they can still refuse
 * it. Tables of exact cases are joined by cut-off, random and oversized bodies.
 */
#include "server/FormFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ScoreClient.h"
#include "server/ScoreForms.h"

namespace scored {
namespace {

// The body is a std::string because a case may hold a NUL byte, which would end a C string early.
struct ParseCase {
  const char* label;
  std::string body;
  bool accepted;
  std::vector<FormField> fields;  // when accepted
};

// Names are compared after decoding, so "a" and "%61" count as the same name twice. In the two
// cases around the size limit, "a=" takes two bytes: maxBodyBytes - 2 further bytes fill the limit
// exactly, and one more goes over it.
std::vector<ParseCase> ParseCases() {
  return {
      {"empty body", "", true, {}},
      {"one field", "table=useZorvane", true, {{"table", "useZorvane"}}},
      {"escapes and plus", "name=Bo+%C3%A9%3B", true, {{"name", "Bo \xC3\xA9;"}}},
      {"lower-case escape", "a=%c3%a9", true, {{"a", "\xC3\xA9"}}},
      {"escaped name", "ta%62le=x", true, {{"table", "x"}}},
      {"empty value", "a=&b=", true, {{"a", ""}, {"b", ""}}},
      {"no equals sign", "a&b=1", true, {{"a", ""}, {"b", "1"}}},
      {"empty pieces", "&&a=1&&", true, {{"a", "1"}}},
      {"equals in value", "a=b=c", true, {{"a", "b=c"}}},
      {"a NUL byte", std::string("a=x\0y", 5), true, {{"a", std::string("x\0y", 3)}}},
      {"escaped NUL", "a=%00", true, {{"a", std::string(1, '\0')}}},
      {"truncated escape", "a=%4", false, {}},
      {"lone percent", "a=%", false, {}},
      {"escape at the end of a name", "a%=1", false, {}},
      {"bad hex", "a=%zz", false, {}},
      {"empty name", "=x", false, {}},
      {"name twice", "a=1&a=2", false, {}},
      {"name twice once escaped", "a=1&%61=2", false, {}},
      {"long name", std::string(FormFields::maxNameBytes + 1, 'n') + "=1", false, {}},
      {"body at the limit",
       "a=" + std::string(FormFields::maxBodyBytes - 2, 'x'),
       true,
       {{"a", std::string(FormFields::maxBodyBytes - 2, 'x')}}},
      {"body over the limit", "a=" + std::string(FormFields::maxBodyBytes - 1, 'x'), false, {}},
      {"too many fields",
       [] {
         // The loop runs up to and including maxFields, which makes one field too many. The "&" at
         // the end adds only an empty piece, which is skipped.
         std::string body;
         for (size_t i = 0; i <= FormFields::maxFields; ++i)
           body += "f" + std::to_string(i) + "=1&";
         return body;
       }(),
       false,
       {}},
  };
}

TEST(FormFields, ParsesOrRefusesEveryCase) {
  for (const ParseCase& c : ParseCases()) {
    SCOPED_TRACE(c.label);
    FormFields form;
    std::string error;
    bool ok = form.Parse(c.body, error);
    EXPECT_EQ(ok, c.accepted) << error;
    if (!ok) {
      EXPECT_FALSE(error.empty());
      // Pairs read before the fault must not remain: "a=1&a=2" is refused at its second field, yet
      // the first may not be left behind.
      EXPECT_TRUE(form.fields().empty());
      continue;
    }
    ASSERT_EQ(form.fields().size(), c.fields.size());
    for (size_t i = 0; i < c.fields.size(); ++i) {
      EXPECT_EQ(form.fields()[i].name, c.fields[i].name);
      EXPECT_EQ(form.fields()[i].value, c.fields[i].value);
    }
  }
}

// Every cut of a complete post is refused: the last field is a one-digit number, so no prefix
// reads as a post with other values; nothing crashes on the way.
TEST(FormFields, TruncatedPostsAreNeverReadAsPosts) {
  scored_test::Form fields =
      scored_test::ScoreForm("d1", "secret-0123456789", "Ann \xC3\xA9", 1234);
  // Swaps the last two fields. With the secret last, a cut inside it could leave a shorter but
  // acceptable secret and so a complete post.
  std::rotate(fields.end() - 2, fields.end() - 1, fields.end());  // the secret before "fail"
  ASSERT_EQ(fields.back().first, "fail");
  std::string body = scored_test::EncodeForm(fields);
  int accepted = 0;
  // The cuts run from the empty body to one byte short of the whole. The last one ends in "fail=",
  // which the parser accepts as an empty value, so there the refusal must come from ReadScorePost.
  for (size_t cut = 0; cut < body.size(); ++cut) {
    FormFields form;
    std::string error;
    ScorePostForm post;
    if (form.Parse(body.substr(0, cut), error) && ReadScorePost(form, post, error)) ++accepted;
  }
  EXPECT_EQ(accepted, 0);
  FormFields form;
  std::string error;
  ScorePostForm post;
  ASSERT_TRUE(form.Parse(body, error)) << error;
  ASSERT_TRUE(ReadScorePost(form, post, error)) << error;
  EXPECT_EQ(post.name, "Ann \xC3\xA9");
  EXPECT_EQ(post.score, 1234);
}

// Random bytes and random mixes of the form's own characters, through the parser and every
// request reader (the sanitizers watch).
TEST(FormFields, GarbageNeverCrashes) {
  // The fixed seed gives the same bodies in each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  const std::string alphabet = "=&%+;0123456789abcdefABCDEF\xC3\xA9\xFF\n";
  size_t parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 299. Even rounds use arbitrary bytes, odd ones the alphabet above,
    // which gets past the parser more easily.
    std::string body(random() % 300, '\0');
    bool bytes = round % 2 == 0;
    for (char& c : body)
      c = bytes ? static_cast<char>(random() & 0xFF) : alphabet[random() % alphabet.size()];
    FormFields form;
    std::string error;
    if (!form.Parse(body, error)) continue;
    ++parsed;
    ScorePostForm post;
    BoardForm board;
    // The results are ignored, because a refusal is as good as a success here.
    ReadScorePost(form, post, error);
    ReadBoardRequest(form, BoardKind::country, board, error);
    ReadOfferRequest(form, OfferKind::mission, error);
  }
  // Without a single parsed body the readers would not have run at all.
  EXPECT_GT(parsed, 0u);
}

TEST(FormFields, HugeBodiesAreRefusedWhole) {
  for (size_t size : {FormFields::maxBodyBytes + 1, size_t{1} << 20}) {
    FormFields form;
    std::string error;
    EXPECT_FALSE(form.Parse(std::string(size, 'a'), error));
    // A body of nothing but "a" is also one overlong name, so the exact message shows that the
    // size is judged first.
    EXPECT_EQ(error, "form too long");
  }
}

}  // namespace
}  // namespace scored
