// The schema and the queries, one text for both databases: parameters are written $1, $2, ...
// (PostgreSQL's form, which SQLite reads as named parameters), and only SQL both understand is
// used (CASE instead of MAX/GREATEST, NULLIF against a modulo by zero).
#pragma once

#include "server/ScoreForms.h"

namespace scored::sql {

inline constexpr const char* schema[] = {
    "CREATE TABLE IF NOT EXISTS players ("
    " id_user TEXT PRIMARY KEY,"
    " secret_hash TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " avatar TEXT NOT NULL,"
    " country TEXT NOT NULL,"
    " score BIGINT NOT NULL,"
    " score_time BIGINT NOT NULL,"
    " win BIGINT NOT NULL,"
    " lose BIGINT NOT NULL,"
    " fail BIGINT NOT NULL,"
    " post_time BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS players_by_score ON players (score DESC, score_time, id_user)",
    "CREATE INDEX IF NOT EXISTS players_by_country"
    " ON players (country, score DESC, score_time, id_user)",
    "CREATE INDEX IF NOT EXISTS players_by_wins ON players (win DESC, lose, id_user)",
    "CREATE TABLE IF NOT EXISTS offers ("
    " kind TEXT NOT NULL,"
    " offer_day TEXT NOT NULL,"
    " turn INTEGER NOT NULL,"
    " body TEXT NOT NULL,"
    " PRIMARY KEY (kind, offer_day, turn))",
    // The best score of each device that the server replayed to the same score, with that
    // run's replay (base64 of its zlib stream) for ghost races.
    "CREATE TABLE IF NOT EXISTS verified_scores ("
    " id_user TEXT PRIMARY KEY,"
    " score BIGINT NOT NULL,"
    " score_time BIGINT NOT NULL,"
    " replay TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS verified_by_score ON verified_scores (score DESC, score_time, "
    "id_user)",
    // Posted scores whose replay did not give them: kept apart, never on a board.
    "CREATE TABLE IF NOT EXISTS rejected_scores ("
    " id_user TEXT NOT NULL,"
    " score BIGINT NOT NULL,"
    " post_time BIGINT NOT NULL,"
    " reason TEXT NOT NULL)",
};

// $1 id, $2 secret hash, $3 name, $4 avatar, $5 country, $6 score, $7 win, $8 lose, $9 fail,
// $10 time. Equal scores rank by who reached them first, so score_time moves only with a rise.
// When the row exists with another hash the WHERE leaves it untouched: zero rows changed.
inline constexpr const char* post =
    "INSERT INTO players (id_user, secret_hash, name, avatar, country, score, score_time,"
    " win, lose, fail, post_time)"
    " VALUES ($1, $2, $3, $4, $5, CAST($6 AS BIGINT), CAST($10 AS BIGINT), CAST($7 AS BIGINT),"
    " CAST($8 AS BIGINT), CAST($9 AS BIGINT), CAST($10 AS BIGINT))"
    " ON CONFLICT (id_user) DO UPDATE SET"
    " name = excluded.name, avatar = excluded.avatar, country = excluded.country,"
    " score = CASE WHEN excluded.score > players.score THEN excluded.score"
    " ELSE players.score END,"
    " score_time = CASE WHEN excluded.score > players.score THEN excluded.score_time"
    " ELSE players.score_time END,"
    " win = players.win + excluded.win, lose = players.lose + excluded.lose,"
    " fail = players.fail + excluded.fail, post_time = excluded.post_time"
    " WHERE players.secret_hash = excluded.secret_hash";

// The score boards: first the verified scores, best first; below them the scores of devices
// with none verified, posted by clients that send no replay (players.score counts only those
// posts). A score whose replay did not give it is on neither. $1 limit.
#define SCORED_BOARD_ROWS(where)                                                              \
  "SELECT p.id_user, p.name, p.avatar, COALESCE(v.score, p.score) FROM players p"             \
  " LEFT JOIN verified_scores v ON v.id_user = p.id_user"                                     \
  " WHERE " where                                                                             \
  "(v.id_user IS NOT NULL OR p.score > 0)"                                                    \
  " ORDER BY CASE WHEN v.id_user IS NULL THEN 1 ELSE 0 END, COALESCE(v.score, p.score) DESC," \
  " COALESCE(v.score_time, p.score_time), p.id_user"
inline constexpr const char* worldBoard = SCORED_BOARD_ROWS("") " LIMIT CAST($1 AS BIGINT)";
// $1 country, $2 limit.
inline constexpr const char* countryBoard =
    SCORED_BOARD_ROWS("p.country = $1 AND ") " LIMIT CAST($2 AS BIGINT)";
#undef SCORED_BOARD_ROWS

// $1 id, $2 score, $3 time, $4 replay. A device keeps its best verified run.
inline constexpr const char* verifiedPost =
    "INSERT INTO verified_scores (id_user, score, score_time, replay)"
    " VALUES ($1, CAST($2 AS BIGINT), CAST($3 AS BIGINT), $4)"
    " ON CONFLICT (id_user) DO UPDATE SET score = excluded.score,"
    " score_time = excluded.score_time, replay = excluded.replay"
    " WHERE excluded.score > verified_scores.score";
// $1 id, $2 score, $3 time, $4 reason.
inline constexpr const char* rejectedPost =
    "INSERT INTO rejected_scores (id_user, score, post_time, reason)"
    " VALUES ($1, CAST($2 AS BIGINT), CAST($3 AS BIGINT), $4)";
// The replay of a verified row of the world board (the rows come first there). $1 offset.
inline constexpr const char* worldReplay =
    "SELECT v.replay FROM verified_scores v JOIN players p ON p.id_user = v.id_user"
    " ORDER BY v.score DESC, v.score_time, v.id_user LIMIT 1 OFFSET CAST($1 AS BIGINT)";
// $1 country, $2 offset.
inline constexpr const char* countryReplay =
    "SELECT v.replay FROM verified_scores v JOIN players p ON p.id_user = v.id_user"
    " WHERE p.country = $1"
    " ORDER BY v.score DESC, v.score_time, v.id_user LIMIT 1 OFFSET CAST($2 AS BIGINT)";
// Players who raced at least once, by races won, then fewest lost. $1 limit.
inline constexpr const char* multiplayerBoard =
    "SELECT id_user, name, avatar, win FROM players WHERE win + lose + fail > 0"
    " ORDER BY win DESC, lose, id_user LIMIT CAST($1 AS BIGINT)";

// $1 kind, $2 date, $3 day number. The dated entry sorts before the one whose turn it is.
inline constexpr const char* offer =
    "SELECT body FROM offers WHERE kind = $1 AND (offer_day = $2 OR (offer_day = '' AND"
    " turn = CAST($3 AS BIGINT) % NULLIF((SELECT COUNT(*) FROM offers"
    " WHERE kind = $1 AND offer_day = ''), 0)))"
    " ORDER BY offer_day DESC LIMIT 1";
inline constexpr const char* deleteOffers = "DELETE FROM offers";
// $1 kind, $2 date or '', $3 turn, $4 body.
inline constexpr const char* insertOffer =
    "INSERT INTO offers (kind, offer_day, turn, body) VALUES ($1, $2, CAST($3 AS INTEGER), $4)";

inline const char* BoardQuery(BoardKind kind) {
  switch (kind) {
    case BoardKind::world:
      return worldBoard;
    case BoardKind::country:
      return countryBoard;
    case BoardKind::multiplayer:
      return multiplayerBoard;
  }
  return worldBoard;
}

inline const char* KindName(OfferKind kind) {
  return kind == OfferKind::mission ? "mission" : "challenge";
}

}  // namespace scored::sql
