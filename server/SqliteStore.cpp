/*
 * Keeps scores, replay checks and offers in SQLite through statements made once per connection.
 * Writes take the writer's mutex, open its connection on first use and run there, so the writes of
 * several stores go one after another. Reads bind, step and reset a store's own statements without
 * a lock, so a store must serve one thread at a time; StorePool sees to that by lending it to one
 * holder.
 */
#include "server/SqliteStore.h"

#include "server/StoreQueries.h"

namespace scored {

struct SqliteWriter::Open {
  explicit Open(const std::filesystem::path& file)
      : connection(file),
        post(connection, sql::post),
        verified(connection, sql::verifiedPost),
        rejected(connection, sql::rejectedPost),
        deleteOffers(connection, sql::deleteOffers),
        insertOffer(connection, sql::insertOffer) {}

  // Declared before the statements because members are built in this order and destroyed in
  // reverse: a statement needs a live connection.
  SqliteConnection connection;
  SqliteConnection::Statement post, verified, rejected, deleteOffers, insertOffer;
};

SqliteWriter::SqliteWriter(std::filesystem::path file) : file_(std::move(file)) {}

SqliteWriter::~SqliteWriter() = default;

// The caller holds mutex_. If opening throws, open_ stays null and the next write tries again.
SqliteWriter::Open& SqliteWriter::Connection() {
  if (!open_) open_ = std::make_unique<Open>(file_);
  return *open_;
}

PostResult SqliteWriter::Post(const ScoreRecord& r) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open& w = Connection();
  w.post
      .Bind(r.idUser, r.secretHash, r.name, r.avatar, r.country, r.score, r.win, r.lose, r.fail,
            r.timeMs)
      .Run();
  // A new id or a matching secret hash changes one row; another hash fails the statement's WHERE
  // and changes none. Read under the lock, before another write replaces the count.
  return w.connection.changes() == 1 ? PostResult::stored : PostResult::notOwner;
}

void SqliteWriter::RecordCheck(const ReplayCheck& c) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open& w = Connection();
  if (c.verified)
    w.verified.Bind(c.idUser, c.score, c.timeMs, c.replay).Run();
  else
    w.rejected.Bind(c.idUser, c.score, c.timeMs, c.reason).Run();
}

void SqliteWriter::ReplaceOffers(const std::vector<OfferEntry>& entries) {
  std::lock_guard<std::mutex> lock(mutex_);
  Open& w = Connection();
  // Takes the write lock before anything is deleted. Other connections see the old offers until
  // COMMIT, and keep them if an insert fails, for example on a duplicate key.
  w.connection.Execute("BEGIN IMMEDIATE");
  try {
    w.deleteOffers.Bind().Run();
    for (const OfferEntry& e : entries)
      w.insertOffer.Bind(sql::KindName(e.kind), e.date, e.position, e.body).Run();
    w.connection.Execute("COMMIT");
  } catch (...) {
    try {
      w.connection.Execute("ROLLBACK");
    } catch (const StoreError&) {
      // The failed statement may have ended the transaction already.
    }
    throw;
  }
}

SqliteStore::SqliteStore(const std::filesystem::path& file, std::shared_ptr<SqliteWriter> writer)
    : writer_(std::move(writer)),
      connection_(file),
      world_(connection_, sql::worldBoard),
      country_(connection_, sql::countryBoard),
      multiplayer_(connection_, sql::multiplayerBoard),
      offer_(connection_, sql::offer),
      worldReplay_(connection_, sql::worldReplay),
      countryReplay_(connection_, sql::countryReplay) {}

// Ranks start at 1 and offsets at 0, so rank 1 reads offset 0.
std::optional<std::string> SqliteStore::VerifiedReplay(BoardKind kind, std::string_view country,
                                                       int rank) {
  SqliteConnection::Statement& s = kind == BoardKind::country ? countryReplay_ : worldReplay_;
  if (kind == BoardKind::country)
    s.Bind(country, rank - 1);
  else
    s.Bind(rank - 1);
  std::optional<std::string> replay;
  if (s.Step()) replay = s.Text(0);
  s.Reset();
  return replay;
}

void SqliteStore::ReadBoard(BoardKind kind, std::string_view country, int limit,
                            std::vector<BoardRow>& rows) {
  rows.clear();
  SqliteConnection::Statement& s = kind == BoardKind::world     ? world_
                                   : kind == BoardKind::country ? country_
                                                                : multiplayer_;
  if (kind == BoardKind::country)
    s.Bind(country, limit);
  else
    s.Bind(limit);
  while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Text(2), s.Integer(3)});
  s.Reset();
}

// With three undated offers, day number 7 picks turn 7 % 3 = 1, unless an offer carries the day's
// own date.
std::optional<std::string> SqliteStore::OfferBody(OfferKind kind, const CalendarDay& day) {
  offer_.Bind(sql::KindName(kind), day.date, day.number);
  std::optional<std::string> body;
  if (offer_.Step()) body = offer_.Text(0);
  offer_.Reset();
  return body;
}

}  // namespace scored
