// The scores in an SQLite file: one connection, its statements prepared once. The file is in
// write-ahead-log mode, so boards are read while a post is written; the stores of one process
// share a lock for their writes, so they never wait on each other inside SQLite's busy loop.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/ScoreStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scored {

class SqliteStore : public ScoreStore {
 public:
  SqliteStore(const std::filesystem::path& file, std::shared_ptr<std::mutex> writeLock);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  PostResult Post(const ScoreRecord& record) override;
  void ReadBoard(BoardKind kind, std::string_view country, int limit,
                 std::vector<BoardRow>& rows) override;
  std::optional<std::string> OfferBody(OfferKind kind, const CalendarDay& day) override;
  void ReplaceOffers(const std::vector<OfferEntry>& entries) override;

 private:
  class Statement;

  void Execute(const char* sql);
  [[noreturn]] void Fail(const char* what) const;

  struct Closer {
    void operator()(sqlite3* db) const;
  };
  // Declared first so that the statements are finalized before the connection closes.
  std::unique_ptr<sqlite3, Closer> db_;
  std::shared_ptr<std::mutex> writeLock_;
  std::unique_ptr<Statement> post_, world_, country_, multiplayer_, offer_, deleteOffers_,
      insertOffer_;
};

}  // namespace scored
