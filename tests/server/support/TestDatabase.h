// The database a server test runs on: an SQLite file in a folder of the test, or a PostgreSQL
// cluster the test starts for itself.
#pragma once

#include <memory>
#include <string>

#include "PgCluster.h"
#include "TempFolder.h"

namespace scored_test {

enum class Backend { sqlite, postgres };

std::string BackendName(Backend backend);

class TestDatabase {
 public:
  // False with the reason when PostgreSQL is asked for and cannot run here.
  bool Open(Backend backend, std::string& error);
  // The --db value.
  const std::string& db() const { return db_; }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_{"scored-test"};
  std::unique_ptr<PgCluster> cluster_;
  std::string db_;
};

}  // namespace scored_test
