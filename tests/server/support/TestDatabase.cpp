/*
 * Turns a choice of backend into the address a server is given; for PostgreSQL this object also
 * keeps the cluster running.
 */
#include "TestDatabase.h"

namespace scored_test {

std::string BackendName(Backend backend) {
  return backend == Backend::sqlite ? "SQLite" : "PostgreSQL";
}

bool TestDatabase::Open(Backend backend, std::string& error) {
  if (backend == Backend::sqlite) {
    // Just a path: nothing is created here.
    db_ = (folder_ / "scores.sqlite").string();
    return true;
  }
  cluster_ = std::make_unique<PgCluster>();
  if (!cluster_->Start(error)) return false;
  db_ = cluster_->address();
  return true;
}

}  // namespace scored_test
