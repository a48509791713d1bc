// The requests of the game's score protocol, read from their decoded forms and checked field by
// field. A reader either fills its record with values the store and the board texts can take
// as they are, or refuses the whole form with the reason (one short phrase for the log and the
// answer); nothing of a refused form is stored.
#pragma once

#include <cstdint>
#include <string>

#include "server/FormFields.h"

namespace scored {

// The extra field of a score post: a random secret the device made once. The first post of a
// device keeps its hash; later posts for that device must carry the same secret.
inline constexpr const char* deviceSecretField = "deviceSecret";

// The "table" values the game sends. They only name the request's kind: the server's own
// tables are fixed, so no request text ever reaches a table name.
inline constexpr const char* scoreTable = "useZorvane";
inline constexpr const char* missionTable = "MissionsPlinq";
inline constexpr const char* challengeTable = "ChallengePlinq";

// Bounds of the values, chosen with the game's readers in mind: boards carry at most 30 rows,
// scores and tallies are read back as 32-bit integers, names show in one row of a list.
struct FormLimits {
  static constexpr int maxRows = 30;
  static constexpr int64_t maxScore = 2147483647;
  // Races counted on one device between two successful posts.
  static constexpr int64_t maxTallyPerPost = 100000;
  static constexpr size_t maxIdUserBytes = 64;
  static constexpr size_t maxNameCharacters = 32;
  static constexpr size_t maxNameBytes = 128;
  static constexpr size_t maxAvatarBytes = 512;
  static constexpr size_t minSecretBytes = 16;
  static constexpr size_t maxSecretBytes = 128;
  // The replay of a score post: base64 of its zlib stream. A minute of play takes a few
  // kilobytes; this holds well over an hour.
  static constexpr size_t maxReplayBytes = 150 * 1024;
};

// The optional field of a score post that carries the run's replay (see ScoreRoutes.h).
inline constexpr const char* replayField = "replay";

struct ScorePostForm {
  std::string idUser;
  std::string name;
  std::string avatar;   // an http(s) address, or "Null"
  std::string country;  // two capital letters, or "Null"
  int64_t score = 0;
  int64_t win = 0;
  int64_t lose = 0;
  int64_t fail = 0;
  std::string deviceSecret;
  std::string replay;  // empty: an old client's post, stored unverified
};

enum class BoardKind { world, country, multiplayer };

// Which verified run a ghost race asks for: the row `rank` (from 1) of a board's verified rows.
struct ReplayForm {
  BoardKind kind = BoardKind::world;
  std::string country;
  int rank = 1;
};

struct BoardForm {
  int limit = FormLimits::maxRows;
  std::string country;  // the country board's only
};

enum class OfferKind { mission, challenge };

bool ReadScorePost(const FormFields& form, ScorePostForm& post, std::string& error);
bool ReadBoardRequest(const FormFields& form, BoardKind kind, BoardForm& board, std::string& error);
bool ReadReplayRequest(const FormFields& form, ReplayForm& replay, std::string& error);
bool ReadOfferRequest(const FormFields& form, OfferKind kind, std::string& error);

}  // namespace scored
