// Where the scores and the offers live. One store object is one connection to the database and
// is used by one request at a time (StorePool hands them out); several stores, in one process
// or in several, may share the database.
//
// The rules that make posts safe to repeat and impossible to forge are the database's: a post
// raises the best score only when it is higher, adds its race tallies to the stored ones, and
// changes nothing when the device's rows were claimed with another secret.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Offers.h"
#include "server/ScoreForms.h"

namespace scored {

// A database that failed or cannot be reached; the request answers 503.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScoreRecord {
  std::string idUser;
  std::string secretHash;
  std::string name;
  std::string avatar;
  std::string country;
  int64_t score = 0;
  int64_t win = 0;
  int64_t lose = 0;
  int64_t fail = 0;
  int64_t timeMs = 0;  // when the post arrived, milliseconds since 1970 (orders equal scores)
};

enum class PostResult { stored, notOwner };

// What replaying a posted score's replay found.
struct ReplayCheck {
  std::string idUser;
  int64_t score = 0;  // as posted
  int64_t timeMs = 0;
  bool verified = false;
  std::string replay;  // the form's field, kept with a verified score
  std::string reason;  // why it is not verified
};

struct BoardRow {
  std::string idUser;  // not shown: it tells the board cache whose rows a board holds
  std::string name;
  std::string avatar;
  int64_t value = 0;  // the score, or the races won on the multiplayer board
};

class ScoreStore {
 public:
  virtual ~ScoreStore() = default;

  virtual PostResult Post(const ScoreRecord& record) = 0;
  // Best first; `country` only for the country board.
  virtual void ReadBoard(BoardKind kind, std::string_view country, int limit,
                         std::vector<BoardRow>& rows) = 0;
  // The body of the day's offer: the entry dated that day, else the entry whose turn it is.
  // A verified score (kept when the device's best) or a rejected one (kept apart).
  virtual void RecordCheck(const ReplayCheck& check) = 0;
  // The replay of verified row `rank` (from 1) of the world or country board.
  virtual std::optional<std::string> VerifiedReplay(BoardKind kind, std::string_view country,
                                                    int rank) = 0;
  virtual std::optional<std::string> OfferBody(OfferKind kind, const CalendarDay& day) = 0;
  // Replaces every offer at once, so a server never serves half of an old and a new file.
  virtual void ReplaceOffers(const std::vector<OfferEntry>& entries) = 0;
};

}  // namespace scored
