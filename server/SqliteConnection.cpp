#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include "server/ScoreStore.h"
#include "server/StoreQueries.h"

namespace scored {

void SqliteConnection::Closer::operator()(sqlite3* db) const {
  sqlite3_close(db);
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  db_.reset(db);
  if (rc != SQLITE_OK)
    throw StoreError("cannot open " + file.string() + ": " +
                     (db ? sqlite3_errmsg(db) : "out of memory"));
  // Another process writing the same file makes us wait, not fail.
  sqlite3_busy_timeout(db, 5000);
  Execute("PRAGMA journal_mode=WAL");
  // With the log, NORMAL loses nothing when the process stops or crashes; only a power cut may
  // cost the last commits, and no commit waits for the disk.
  Execute("PRAGMA synchronous=NORMAL");
  for (const char* statement : sql::schema) Execute(statement);
}

void SqliteConnection::Execute(const char* statement) {
  char* message = nullptr;
  if (sqlite3_exec(db_.get(), statement, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "error";
    sqlite3_free(message);
    throw StoreError(std::string("sqlite: ") + text);
  }
}

int SqliteConnection::changes() const {
  return sqlite3_changes(db_.get());
}

void SqliteConnection::Fail(const char* what) const {
  throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db_.get()));
}

SqliteConnection::Statement::Statement(SqliteConnection& connection, const char* sql)
    : connection_(connection) {
  if (sqlite3_prepare_v3(connection.db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_,
                         nullptr) != SQLITE_OK)
    connection.Fail("prepare");
}

SqliteConnection::Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

void SqliteConnection::Statement::Clear() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

bool SqliteConnection::Statement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    sqlite3_reset(stmt_);
    connection_.Fail("step");
  }
  return false;
}

void SqliteConnection::Statement::Reset() {
  sqlite3_reset(stmt_);
}

std::string SqliteConnection::Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

int64_t SqliteConnection::Statement::Integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

int SqliteConnection::Statement::Index(int n) {
  std::string name = "$" + std::to_string(n);
  int index = sqlite3_bind_parameter_index(stmt_, name.c_str());
  if (index == 0) connection_.Fail("bind");
  return index;
}

void SqliteConnection::Statement::BindOne(int n, std::string_view text) {
  if (sqlite3_bind_text(stmt_, Index(n), text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    connection_.Fail("bind");
}

void SqliteConnection::Statement::BindOne(int n, int64_t value) {
  if (sqlite3_bind_int64(stmt_, Index(n), value) != SQLITE_OK) connection_.Fail("bind");
}

}  // namespace scored
