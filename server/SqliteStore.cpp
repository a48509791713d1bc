#include "server/SqliteStore.h"

#include <sqlite3.h>

#include "server/StoreQueries.h"

namespace scored {

// A prepared statement, bound by the $N names of the shared query texts and reset after use.
class SqliteStore::Statement {
 public:
  Statement(SqliteStore& store, const char* sql) : store_(store) {
    if (sqlite3_prepare_v3(store.db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK)
      store.Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }

  // Binds $1, $2, ... in order; numbers go as integers so the columns keep their affinity.
  template <typename... Values>
  Statement& Bind(const Values&... values) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    int index = 0;
    (BindOne(++index, values), ...);
    return *this;
  }
  // True while a row is there to read.
  bool Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
      sqlite3_reset(stmt_);
      store_.Fail("step");
    }
    return false;
  }
  void Run() {
    Step();
    sqlite3_reset(stmt_);
  }
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  int64_t Integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  void Reset() { sqlite3_reset(stmt_); }

 private:
  int Index(int n) {
    std::string name = "$" + std::to_string(n);
    int index = sqlite3_bind_parameter_index(stmt_, name.c_str());
    if (index == 0) store_.Fail("bind");
    return index;
  }
  void BindOne(int n, std::string_view text) {
    if (sqlite3_bind_text(stmt_, Index(n), text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      store_.Fail("bind");
  }
  void BindOne(int n, int64_t value) {
    if (sqlite3_bind_int64(stmt_, Index(n), value) != SQLITE_OK) store_.Fail("bind");
  }
  void BindOne(int n, int value) { BindOne(n, static_cast<int64_t>(value)); }
  void BindOne(int n, const std::string& text) { BindOne(n, std::string_view(text)); }
  void BindOne(int n, const char* text) { BindOne(n, std::string_view(text)); }

  SqliteStore& store_;
  sqlite3_stmt* stmt_ = nullptr;
};

void SqliteStore::Closer::operator()(sqlite3* db) const {
  sqlite3_close(db);
}

SqliteStore::SqliteStore(const std::filesystem::path& file, std::shared_ptr<std::mutex> writeLock)
    : writeLock_(std::move(writeLock)) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK)
    throw StoreError("cannot open " + file.string() + ": " +
                     (db ? sqlite3_errmsg(db) : "out of memory"));
  {
    // Another process writing the same file makes us wait, not fail.
    sqlite3_busy_timeout(db_.get(), 5000);
    Execute("PRAGMA journal_mode=WAL");
    // With the log, NORMAL loses nothing when the process stops or crashes; only a power cut
    // may cost the last commits, and no commit waits for the disk.
    Execute("PRAGMA synchronous=NORMAL");
    {
      std::lock_guard<std::mutex> lock(*writeLock_);
      for (const char* statement : sql::schema) Execute(statement);
    }
    post_ = std::make_unique<Statement>(*this, sql::post);
    world_ = std::make_unique<Statement>(*this, sql::worldBoard);
    country_ = std::make_unique<Statement>(*this, sql::countryBoard);
    multiplayer_ = std::make_unique<Statement>(*this, sql::multiplayerBoard);
    offer_ = std::make_unique<Statement>(*this, sql::offer);
    deleteOffers_ = std::make_unique<Statement>(*this, sql::deleteOffers);
    insertOffer_ = std::make_unique<Statement>(*this, sql::insertOffer);
  }
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Execute(const char* statement) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), statement, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "error";
    sqlite3_free(message);
    throw StoreError(std::string("sqlite: ") + text);
  }
}

void SqliteStore::Fail(const char* what) const {
  throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_.get()));
}

PostResult SqliteStore::Post(const ScoreRecord& r) {
  std::lock_guard<std::mutex> lock(*writeLock_);
  post_
      ->Bind(r.idUser, r.secretHash, r.name, r.avatar, r.country, r.score, r.win, r.lose, r.fail,
             r.timeMs)
      .Run();
  return sqlite3_changes(db_.get()) == 1 ? PostResult::stored : PostResult::notOwner;
}

void SqliteStore::ReadBoard(BoardKind kind, std::string_view country, int limit,
                            std::vector<BoardRow>& rows) {
  rows.clear();
  Statement& s = kind == BoardKind::world     ? *world_
                 : kind == BoardKind::country ? *country_
                                              : *multiplayer_;
  if (kind == BoardKind::country)
    s.Bind(country, limit);
  else
    s.Bind(limit);
  while (s.Step()) rows.push_back({s.Text(0), s.Text(1), s.Integer(2)});
  s.Reset();
}

std::optional<std::string> SqliteStore::OfferBody(OfferKind kind, const CalendarDay& day) {
  offer_->Bind(sql::KindName(kind), day.date, day.number);
  std::optional<std::string> body;
  if (offer_->Step()) body = offer_->Text(0);
  offer_->Reset();
  return body;
}

void SqliteStore::ReplaceOffers(const std::vector<OfferEntry>& entries) {
  std::lock_guard<std::mutex> lock(*writeLock_);
  Execute("BEGIN IMMEDIATE");
  try {
    deleteOffers_->Bind().Run();
    for (const OfferEntry& e : entries)
      insertOffer_->Bind(sql::KindName(e.kind), e.date, e.position, e.body).Run();
    Execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace scored
