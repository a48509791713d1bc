// A fixed set of store connections shared by the request threads: a request takes one for the
// time of its query and gives it back. Fewer connections than threads keeps a PostgreSQL server
// within its connection limit when several processes share it.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/ScoreStore.h"

namespace scored {

class StorePool {
 public:
  using Opener = std::function<std::unique_ptr<ScoreStore>()>;

  // Opens every connection now, so that a database that cannot be used stops the start.
  StorePool(const Opener& open, size_t size);

  // The opener for a --db value: a "postgresql://" (or "postgres://") address, else the path of
  // an SQLite file.
  static Opener OpenerFor(const std::string& db);
  static bool IsPostgres(const std::string& db);

  class Lease {
   public:
    Lease(StorePool& pool, ScoreStore* store) : pool_(&pool), store_(store) {}
    Lease(Lease&& other) noexcept : pool_(other.pool_), store_(other.store_) {
      other.store_ = nullptr;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (store_) pool_->Return(store_);
    }
    ScoreStore* operator->() const { return store_; }
    ScoreStore& operator*() const { return *store_; }

   private:
    StorePool* pool_;
    ScoreStore* store_;
  };

  // Waits for a free connection.
  Lease Take();

 private:
  void Return(ScoreStore* store);

  std::vector<std::unique_ptr<ScoreStore>> stores_;
  std::vector<ScoreStore*> free_;
  std::mutex mutex_;
  std::condition_variable available_;
};

}  // namespace scored
