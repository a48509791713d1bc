// The scores in an SQLite file. Each store reads on a connection of its own, so boards are read
// in parallel while a post is written; the stores of one process write through one shared
// connection, in turn. SQLite takes one writer at a time anyway, and one writing connection
// keeps its page cache, where writers on several connections would each reread the pages the
// others changed.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/ScoreStore.h"
#include "server/SqliteConnection.h"

namespace scored {

// The connection that writes for all stores of a process.
class SqliteWriter {
 public:
  explicit SqliteWriter(std::filesystem::path file);
  ~SqliteWriter();

  PostResult Post(const ScoreRecord& record);
  void RecordCheck(const ReplayCheck& check);
  void ReplaceOffers(const std::vector<OfferEntry>& entries);

 private:
  struct Open;
  Open& Connection();  // opened at the first write, under the lock

  std::filesystem::path file_;
  std::mutex mutex_;
  std::unique_ptr<Open> open_;
};

class SqliteStore : public ScoreStore {
 public:
  SqliteStore(const std::filesystem::path& file, std::shared_ptr<SqliteWriter> writer);

  PostResult Post(const ScoreRecord& record) override { return writer_->Post(record); }
  void ReadBoard(BoardKind kind, std::string_view country, int limit,
                 std::vector<BoardRow>& rows) override;
  void RecordCheck(const ReplayCheck& check) override { writer_->RecordCheck(check); }
  std::optional<std::string> VerifiedReplay(BoardKind kind, std::string_view country,
                                            int rank) override;
  std::optional<std::string> OfferBody(OfferKind kind, const CalendarDay& day) override;
  void ReplaceOffers(const std::vector<OfferEntry>& entries) override {
    writer_->ReplaceOffers(entries);
  }

 private:
  std::shared_ptr<SqliteWriter> writer_;
  SqliteConnection connection_;
  SqliteConnection::Statement world_, country_, multiplayer_, offer_, worldReplay_, countryReplay_;
};

}  // namespace scored
