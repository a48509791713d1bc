/*
 * Turns decoded form fields into typed records, checking each against its bounds and character
 * set. Every public function builds a Reader over the form, checks the table name first and then
 * pulls the fields in turn. The Reader remembers the first failure and makes later reads do
 * nothing, so the calls can be written in a row without tests between them. When a function
 * returns false, its record may be partly filled and must not be used.
 */
#include "server/ScoreForms.h"

#include "server/FieldChecks.h"

namespace scored {
namespace {

constexpr std::string_view idCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._:-";
// The unreserved characters of an address: a secret needs no escaping anywhere.
constexpr std::string_view secretCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._~-";

// Reads the fields in one pass with one exit for the first failure.
class Reader {
 public:
  // Both references are kept, so the form and the error string must outlive the reader.
  Reader(const FormFields& form, std::string& error) : form_(form), error_(error) {}

  // Null means that the field is missing or that an earlier one failed; either way the reason is
  // already recorded.
  const std::string* Field(const char* name) {
    if (failed_) return nullptr;
    const std::string* value = form_.Find(name);
    if (!value) Fail(std::string("missing field ") + name);
    return value;
  }
  bool Table(const char* expected) {
    const std::string* table = Field("table");
    if (table && *table != expected) Fail("unknown table");
    return !failed_;
  }
  // A text field that `valid` accepts, else "bad <name>".
  template <typename Valid>
  void Text(const char* name, Valid valid, std::string& out) {
    const std::string* text = Field(name);
    if (!text) return;
    if (valid(std::string_view(*text)))
      out = *text;
    else
      Fail(std::string("bad ") + name);
  }
  void Number(const char* name, int64_t min, int64_t max, int64_t& out) {
    const std::string* text = Field(name);
    // ParseDigits is given the maximum, which leaves only the minimum to test here. A rank of "0"
    // parses but is below 1, so it ends as "bad rank", with out already overwritten.
    if (text && (!ParseDigits(*text, max, out) || out < min)) Fail(std::string("bad ") + name);
  }
  void Fail(std::string reason) {
    // Keeps the first reason, which is the one the client and the log see.
    if (failed_) return;
    failed_ = true;
    error_ = std::move(reason);
  }
  bool ok() const { return !failed_; }

 private:
  const FormFields& form_;
  std::string& error_;
  bool failed_ = false;
};

bool IsName(std::string_view name) {
  size_t characters = 0;
  // IsUtf8 fills in `characters`, so it must run before the character limit is tested. Both limits
  // matter: 32 characters of four bytes each just fit in 128 bytes, while 33 ASCII letters pass
  // the byte limit and fail the other.
  return !name.empty() && name.size() <= FormLimits::maxNameBytes && IsUtf8(name, characters) &&
         characters <= FormLimits::maxNameCharacters && IsFieldSafe(name);
}

bool IsAvatar(std::string_view avatar) {
  if (avatar == "Null") return true;
  if (avatar.size() > FormLimits::maxAvatarBytes) return false;
  if (!avatar.starts_with("http://") && !avatar.starts_with("https://")) return false;
  // Printable ASCII without spaces: an address as clients send it, already escaped.
  for (char c : avatar)
    if (c <= 0x20 || c >= 0x7F) return false;
  return IsFieldSafe(avatar);
}

}  // namespace

bool ReadScorePost(const FormFields& form, ScorePostForm& post, std::string& error) {
  Reader r(form, error);
  if (!r.Table(scoreTable)) return false;
  r.Text(
      "idUser",
      [](std::string_view id) {
        // "Null" is what every device without an identifier reports: it names no one device.
        return !id.empty() && id.size() <= FormLimits::maxIdUserBytes && OnlyOf(id, idCharacters) &&
               id != "Null";
      },
      post.idUser);
  r.Text("name", IsName, post.name);
  r.Text("avatar", IsAvatar, post.avatar);
  r.Number("score", 0, FormLimits::maxScore, post.score);
  r.Text("country", IsCountryCode, post.country);
  r.Number("win", 0, FormLimits::maxTallyPerPost, post.win);
  r.Number("lose", 0, FormLimits::maxTallyPerPost, post.lose);
  r.Number("fail", 0, FormLimits::maxTallyPerPost, post.fail);
  r.Text(
      deviceSecretField,
      [](std::string_view secret) {
        return secret.size() >= FormLimits::minSecretBytes &&
               secret.size() <= FormLimits::maxSecretBytes && OnlyOf(secret, secretCharacters);
      },
      post.deviceSecret);
  // Looked up directly instead of through Field, because a missing replay is no failure. The scan
  // is skipped when the form is already refused.
  if (const std::string* replay = form.Find(replayField); replay && r.ok()) {
    // Padded base64 comes in groups of four characters, so any other length is malformed. Only the
    // outer shape is tested here; decoding is left to ReplayVerifier::Check, away from the request
    // thread.
    if (replay->empty() || replay->size() > FormLimits::maxReplayBytes || replay->size() % 4 != 0 ||
        !OnlyOf(*replay, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
      r.Fail("bad replay");
    else
      post.replay = *replay;
  }
  return r.ok();
}

bool ReadReplayRequest(const FormFields& form, ReplayForm& replay, std::string& error) {
  Reader r(form, error);
  if (!r.Table(scoreTable)) return false;
  const std::string* board = r.Field("board");
  if (board && *board == "world")
    replay.kind = BoardKind::world;
  else if (board && *board == "country")
    replay.kind = BoardKind::country;
  else
    r.Fail("bad board");
  int64_t rank = 0;
  r.Number("rank", 1, FormLimits::maxRows, rank);
  // The cast cannot overflow: an accepted rank is at most 30. After a failure the value is
  // meaningless.
  replay.rank = static_cast<int>(rank);
  if (replay.kind == BoardKind::country) r.Text("country", IsCountryCode, replay.country);
  return r.ok();
}

bool ReadBoardRequest(const FormFields& form, BoardKind kind, BoardForm& board,
                      std::string& error) {
  Reader r(form, error);
  if (!r.Table(scoreTable)) return false;
  int64_t limit = 0;
  r.Number("limit", 1, FormLimits::maxRows, limit);
  board.limit = static_cast<int>(limit);
  // A country sent with another board is ignored and stays empty, so it cannot split that board's
  // cache entries in GetBoard.
  if (kind == BoardKind::country) r.Text("country", IsCountryCode, board.country);
  return r.ok();
}

bool ReadOfferRequest(const FormFields& form, OfferKind kind, std::string& error) {
  Reader r(form, error);
  return r.Table(kind == OfferKind::mission ? missionTable : challengeTable);
}

}  // namespace scored
