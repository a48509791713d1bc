// Tests that run once on SQLite and once on a PostgreSQL cluster of their own; the PostgreSQL
// run is skipped, saying why, only where the server programs are not installed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestDatabase.h"

namespace scored_test {

class BackendTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string error;
    if (!database_.Open(GetParam(), error)) {
      if (PgCluster::ProgramFolder().empty()) GTEST_SKIP() << error;
      FAIL() << error;
    }
  }
  const std::string& db() const { return database_.db(); }
  const TempFolder& folder() const { return database_.folder(); }

 private:
  TestDatabase database_;
};

inline std::string BackendLabel(const testing::TestParamInfo<Backend>& info) {
  return BackendName(info.param);
}

}  // namespace scored_test

#define SCORED_ON_BOTH_BACKENDS(Suite)                                               \
  INSTANTIATE_TEST_SUITE_P(                                                          \
      Backends, Suite,                                                               \
      testing::Values(scored_test::Backend::sqlite, scored_test::Backend::postgres), \
      scored_test::BackendLabel)
