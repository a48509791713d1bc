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

// $1 limit.
inline constexpr const char* worldBoard =
    "SELECT id_user, name, avatar, score FROM players"
    " ORDER BY score DESC, score_time, id_user LIMIT CAST($1 AS BIGINT)";
// $1 country, $2 limit.
inline constexpr const char* countryBoard =
    "SELECT id_user, name, avatar, score FROM players WHERE country = $1"
    " ORDER BY score DESC, score_time, id_user LIMIT CAST($2 AS BIGINT)";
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
