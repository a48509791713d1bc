// Starting a program again through the device: the arguments reach it as they are, one word
// each (no shell reads them), the exit status comes back, and a device without a starter, or a
// program that is not there, starts nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/Device.h"
#include "engine/ProgramStarter.h"

namespace {

// The exit status, waited for a few seconds at most.
std::optional<int> Await(engine::Device& device, engine::ProgramId id) {
  for (int i = 0; i < 1000; ++i) {
    if (std::optional<int> status = device.ProgramExitStatus(id)) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

TEST(ProgramStarter, ArgumentsArriveAsTheyAreAndTheExitStatusComesBack) {
  engine::Device device("");
  device.SetProgramStarter(engine::OwnProgramStarter("/usr/bin/test"));
  ASSERT_TRUE(device.canStartProgram());
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"a b; exit 1", "=", "a b; exit 1"}, 0},  // one word each, the shell's signs and all
      {{"$(true)", "=", ""}, 1},                 // nothing expanded
      {{"*", "=", "*"}, 0},                      // nor globbed
  };
  for (const Case& c : cases) {
    const engine::ProgramId id = device.StartProgram(c.args);
    ASSERT_NE(id, 0);
    EXPECT_EQ(Await(device, id), c.status) << c.args[0];
  }
}

TEST(ProgramStarter, NothingStartsWithoutAStarterOrAProgram) {
  engine::Device device("");
  EXPECT_FALSE(device.canStartProgram());
  EXPECT_EQ(device.StartProgram({"--replay", "x"}), 0);
  EXPECT_EQ(device.ProgramExitStatus(0), -1);
  device.SetProgramStarter(engine::OwnProgramStarter("/nonexistent/lanerush"));
  const engine::ProgramId id = device.StartProgram({});
  if (id != 0) {
    EXPECT_EQ(Await(device, id), 127) << "the exec failed in the child";
  }
}

}  // namespace
