/*
 * Keeps scores, replay checks and offers in PostgreSQL through one libpq connection. The
 * constructor connects, creates the schema and prepares the named statements. After that, data
 * goes through RunPrepared, which first restores a connection known to be lost, and transaction
 * commands go through Run. Database errors leave as StoreError, thrown by Fail. The methods take
 * no lock and libpq does not let two threads use one connection at once, so calls on one store
 * must not overlap.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <vector>

#include "server/StoreQueries.h"

namespace scored {
namespace {

struct Prepared {
  const char* name;
  const char* sql;
};

// The names are those passed to RunPrepared; a name missing here fails only when its statement is
// run.
constexpr Prepared prepared[] = {
    {"post", sql::post},
    {"world", sql::worldBoard},
    {"country", sql::countryBoard},
    {"multiplayer", sql::multiplayerBoard},
    {"offer", sql::offer},
    {"verified", sql::verifiedPost},
    {"rejected", sql::rejectedPost},
    {"world_replay", sql::worldReplay},
    {"country_replay", sql::countryReplay},
    {"delete_offers", sql::deleteOffers},
    {"insert_offer", sql::insertOffer},
};

// Any fixed number: the processes that start together take it in turns to create the schema
// (two concurrent CREATE TABLE IF NOT EXISTS of one table can fail in PostgreSQL).
constexpr const char* schemaLock = "SELECT pg_advisory_xact_lock(4711020519)";

void IgnoreNotice(void*, const char*) {}

}  // namespace

void PostgresStore::ResultDeleter::operator()(pg_result* result) const {
  PQclear(result);
}

PostgresStore::PostgresStore(std::string connection) : connection_(std::move(connection)) {
  // Null means that libpq could not allocate the object. A refused connection still gives one,
  // with the outcome in its status.
  conn_ = PQconnectdb(connection_.c_str());
  if (!conn_) throw StoreError("postgresql: out of memory");
  try {
    if (PQstatus(conn_) != CONNECTION_OK) Fail("connect");
    // "already exists, skipping" notices would go to stderr between the log lines.
    PQsetNoticeProcessor(conn_, IgnoreNotice, nullptr);
    Run("BEGIN");
    // The lock lasts until the transaction ends, so COMMIT makes the schema visible and lets the
    // next waiting process go on.
    Run(schemaLock);
    for (const char* statement : sql::schema) Run(statement);
    Run("COMMIT");
    StartSession();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the connection has to be closed
    // here.
    PQfinish(conn_);
    throw;
  }
}

PostgresStore::~PostgresStore() {
  PQfinish(conn_);
}

// Prepared statements live in one database session, so they have to be made again after each
// reconnect.
void PostgresStore::StartSession() {
  for (const Prepared& p : prepared) {
    Result r(PQprepare(conn_, p.name, p.sql, 0, nullptr));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) Fail("prepare", r.get());
  }
}

void PostgresStore::EnsureConnected() {
  // PQstatus tells what libpq last saw and does not ask the server. A connection lost while idle
  // therefore shows up when a statement fails, and the call after that reconnects.
  if (PQstatus(conn_) == CONNECTION_OK) return;
  PQreset(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) Fail("reconnect");
  StartSession();
}

// Always throws. The message is copied into the exception before unwinding frees the caller's
// result.
void PostgresStore::Fail(const char* what, pg_result* result) const {
  const char* message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
  std::string text = message && *message ? message : "error";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  throw StoreError(std::string("postgresql ") + what + ": " + text);
}

PostgresStore::Result PostgresStore::Run(const char* statement) {
  Result r(PQexec(conn_, statement));
  ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  // A statement that returns no rows by nature ends in COMMAND_OK; a query ends in TUPLES_OK even
  // when it found nothing.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("query", r.get());
  return r;
}

PostgresStore::Result PostgresStore::RunPrepared(const char* name,
                                                 std::initializer_list<std::string_view> params) {
  EnsureConnected();
  // libpq wants terminated texts.
  std::vector<std::string> texts(params.begin(), params.end());
  // These pointers lead into `texts`, which must not change until the statement has run.
  std::vector<const char*> values;
  values.reserve(texts.size());
  for (const std::string& t : texts) values.push_back(t.c_str());
  // The final 0 asks for results as text, which is why ReadBoard has to parse the value column.
  Result r(PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr,
                          nullptr, 0));
  ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(name, r.get());
  return r;
}

PostResult PostgresStore::Post(const ScoreRecord& r) {
  Result result =
      RunPrepared("post", {r.idUser, r.secretHash, r.name, r.avatar, r.country,
                           std::to_string(r.score), std::to_string(r.win), std::to_string(r.lose),
                           std::to_string(r.fail), std::to_string(r.timeMs)});
  // The affected row count comes as text; anything other than one row is reported as notOwner.
  return std::string_view(PQcmdTuples(result.get())) == "1" ? PostResult::stored
                                                            : PostResult::notOwner;
}

void PostgresStore::ReadBoard(BoardKind kind, std::string_view country, int limit,
                              std::vector<BoardRow>& rows) {
  rows.clear();
  std::string rowLimit = std::to_string(limit);
  Result r = kind == BoardKind::world     ? RunPrepared("world", {rowLimit})
             : kind == BoardKind::country ? RunPrepared("country", {country, rowLimit})
                                          : RunPrepared("multiplayer", {rowLimit});
  int count = PQntuples(r.get());
  rows.reserve(static_cast<size_t>(count));
  // Columns are taken by position, so all three board queries must give three texts first and the
  // value fourth.
  for (int i = 0; i < count; ++i)
    rows.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1), PQgetvalue(r.get(), i, 2),
                    std::strtoll(PQgetvalue(r.get(), i, 3), nullptr, 10)});
}

void PostgresStore::RecordCheck(const ReplayCheck& c) {
  if (c.verified)
    RunPrepared("verified",
                {c.idUser, std::to_string(c.score), std::to_string(c.timeMs), c.replay});
  else
    RunPrepared("rejected",
                {c.idUser, std::to_string(c.score), std::to_string(c.timeMs), c.reason});
}

std::optional<std::string> PostgresStore::VerifiedReplay(BoardKind kind, std::string_view country,
                                                         int rank) {
  // Ranks start at 1 and offsets at 0, so rank 1 skips no row.
  const std::string offset = std::to_string(rank - 1);
  Result r = kind == BoardKind::country ? RunPrepared("country_replay", {country, offset})
                                        : RunPrepared("world_replay", {offset});
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return std::string(PQgetvalue(r.get(), 0, 0));
}

std::optional<std::string> PostgresStore::OfferBody(OfferKind kind, const CalendarDay& day) {
  Result r = RunPrepared("offer", {sql::KindName(kind), day.date, std::to_string(day.number)});
  // No matching row is an ordinary answer here; a failed query has already thrown in RunPrepared.
  if (PQntuples(r.get()) == 0) return std::nullopt;
  return std::string(PQgetvalue(r.get(), 0, 0));
}

void PostgresStore::ReplaceOffers(const std::vector<OfferEntry>& entries) {
  // Run does not reconnect, so the connection must be restored before BEGIN. Deleting and
  // inserting in one transaction lets other sessions see the old offers or the new ones, not a
  // mixture.
  EnsureConnected();
  Run("BEGIN");
  try {
    RunPrepared("delete_offers", {});
    for (const OfferEntry& e : entries)
      RunPrepared("insert_offer",
                  {sql::KindName(e.kind), e.date, std::to_string(e.position), e.body});
    Run("COMMIT");
  } catch (...) {
    // Called directly because Run could throw and replace the error being passed on; the temporary
    // Result frees the answer.
    Result(PQexec(conn_, "ROLLBACK"));
    throw;
  }
}

}  // namespace scored
