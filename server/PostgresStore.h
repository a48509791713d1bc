// The scores in a PostgreSQL database, through libpq: one connection, its statements prepared
// once per session. Several server processes may share the database; a lost connection is
// opened again before the next request (a post is never sent twice, so tallies cannot double).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "server/ScoreStore.h"

struct pg_conn;
struct pg_result;

namespace scored {

class PostgresStore : public ScoreStore {
 public:
  // `connection` is a libpq address such as "postgresql://user@host:5432/scores".
  explicit PostgresStore(std::string connection);
  ~PostgresStore() override;
  PostgresStore(const PostgresStore&) = delete;
  PostgresStore& operator=(const PostgresStore&) = delete;

  PostResult Post(const ScoreRecord& record) override;
  void ReadBoard(BoardKind kind, std::string_view country, int limit,
                 std::vector<BoardRow>& rows) override;
  void RecordCheck(const ReplayCheck& check) override;
  std::optional<std::string> VerifiedReplay(BoardKind kind, std::string_view country,
                                            int rank) override;
  std::optional<std::string> OfferBody(OfferKind kind, const CalendarDay& day) override;
  void ReplaceOffers(const std::vector<OfferEntry>& entries) override;

 private:
  struct ResultDeleter {
    void operator()(pg_result* result) const;
  };
  using Result = std::unique_ptr<pg_result, ResultDeleter>;

  void StartSession();
  void EnsureConnected();
  Result Run(const char* sql);
  Result RunPrepared(const char* name, std::initializer_list<std::string_view> params);
  [[noreturn]] void Fail(const char* what, pg_result* result = nullptr) const;

  std::string connection_;
  pg_conn* conn_ = nullptr;
};

}  // namespace scored
