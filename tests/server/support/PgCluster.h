// A PostgreSQL cluster of its own for a test or a benchmark: initdb in a temporary folder, the
// server on a free loopback port (and a socket in that folder only), stopped by its pid when the
// object goes. As root, the cluster runs as the postgres user, as PostgreSQL requires.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "TempFolder.h"

namespace scored_test {

class PgCluster {
 public:
  PgCluster();
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  // False with the reason when the PostgreSQL programs are not installed or the cluster did
  // not start (see the log in the folder).
  bool Start(std::string& error);
  // "postgresql://postgres@127.0.0.1:PORT/postgres".
  std::string address() const;

  // The folder of the server programs (initdb, pg_ctl), or empty when none is installed.
  static std::string ProgramFolder();

 private:
  std::vector<std::string> AsOwner(std::vector<std::string> argv) const;

  TempFolder folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace scored_test
