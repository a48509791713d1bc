// lanerush-roomd as a program: its command line, the port it prints, and its stop on a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

using scored_test::ReadFile;

TEST(RoomdProcess, HelpAndBadArguments) {
  scored_test::TempFolder folder("roomd");
  EXPECT_EQ(scored_test::RunProgram({ROOMD_EXE, "--help"}, folder / "help.txt", 20), 0);
  EXPECT_NE(ReadFile(folder / "help.txt").find("--listen HOST:PORT"), std::string::npos);
  // In turn: no port, a port above 65535, no host, and a host given by name.
  for (const char* bad : {"127.0.0.1", "127.0.0.1:70000", ":80", "localhost:0"}) {
    std::string out = folder / "bad.txt";
    int status = scored_test::RunProgram({ROOMD_EXE, "--listen", bad}, out, 20);
    EXPECT_NE(status, 0) << bad;
  }
  EXPECT_EQ(scored_test::RunProgram({ROOMD_EXE, "--frobnicate"}, folder / "x.txt", 20), 2);
}

TEST(RoomdProcess, PrintsItsFreePortAndStopsCleanlyOnSignals) {
  for (int signal : {SIGTERM, SIGINT}) {
    // Output is appended to its file, so a new folder for each signal keeps the port line of the
    // earlier run from matching.
    scored_test::TempFolder folder("roomd");
    auto out = folder / "roomd.txt";
    // Port 0 lets the system choose, so the real port is known only from the output.
    pid_t pid = scored_test::StartProgram({ROOMD_EXE, "--listen", "127.0.0.1:0"}, out);
    ASSERT_GT(pid, 0);
    std::smatch match;
    std::regex listening("listening on ws://127\\.0\\.0\\.1:([0-9]+)");
    // The match points into this string, so it has to outlive the lambda, and the port has to be
    // read before the text is replaced.
    std::string text;
    ASSERT_TRUE(scored_test::WaitFor(
        [&] {
          text = ReadFile(out);
          return std::regex_search(text, match, listening);
        },
        20));
    EXPECT_GT(std::stoi(match[1]), 0);
    // Zero means the program ended by itself, as death by the signal would give -1.
    EXPECT_EQ(scored_test::StopProgram(pid, signal, 20), 0);
    text = ReadFile(out);
    EXPECT_NE(text.find(signal == SIGTERM ? "stopping on SIGTERM" : "stopping on SIGINT"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("stopped"), std::string::npos) << text;
  }
}

}  // namespace
