/*
 * Lends a fixed set of stores to threads: Take blocks until one is free, and the Lease's
 * destructor hands it back through Return, which wakes one waiter.
 */
#include "server/StorePool.h"

#include <algorithm>

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace scored {

StorePool::StorePool(const Opener& open, size_t size) {
  // At least one store, since with size 0 Take would wait forever.
  for (size_t i = 0; i < std::max<size_t>(size, 1); ++i) {
    stores_.push_back(open());
    free_.push_back(stores_.back().get());
  }
}

bool StorePool::IsPostgres(const std::string& db) {
  return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

StorePool::Opener StorePool::OpenerFor(const std::string& db) {
  if (IsPostgres(db))
    return [db]() -> std::unique_ptr<ScoreStore> { return std::make_unique<PostgresStore>(db); };
  // Made once and captured, so every store from this opener shares one writer.
  auto writer = std::make_shared<SqliteWriter>(db);
  return [db, writer]() -> std::unique_ptr<ScoreStore> {
    return std::make_unique<SqliteStore>(db, writer);
  };
}

StorePool::Lease StorePool::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  available_.wait(lock, [this] { return !free_.empty(); });
  ScoreStore* store = free_.back();
  free_.pop_back();
  return Lease(*this, store);
}

void StorePool::Return(ScoreStore* store) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(store);
  }
  available_.notify_one();
}

}  // namespace scored
