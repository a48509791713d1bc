/*
 * Finds the PostgreSQL programs, prepares a data folder with initdb and has pg_ctl start the
 * server in the background. Start has to succeed before address() names a live server, since it
 * picks the port and reads the server's pid. The destructor uses that pid, because the server is a
 * daemon and not a child that can be waited for. Both programs append to setup.log, whose text
 * ends up in the error when a step fails.
 */
#include "PgCluster.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ChildProcess.h"

namespace scored_test {

PgCluster::PgCluster() : folder_("scored-pg") {}

// The members go after this body, so the server has ended before folder_ deletes the files under
// it.
PgCluster::~PgCluster() {
  if (pid_ > 0) {
    // SIGINT is PostgreSQL's fast shutdown: sessions end, nothing waits for clients.
    kill(pid_, SIGINT);
    if (!WaitUntilGone(pid_, 30)) kill(pid_, SIGKILL);
  }
}

std::string PgCluster::ProgramFolder() {
  std::vector<std::filesystem::path> found;
  // With the error code a missing directory gives an empty loop instead of an exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
    if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path());
  if (found.empty()) return "";
  // The newest version: folders are named by major version.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // Compared as numbers: as text, "9" would sort after "16".
    return std::stoi(a.filename().string()) < std::stoi(b.filename().string());
  });
  return (found.back() / "bin").string();
}

// PostgreSQL refuses to run as root, so root's commands get "runuser -u postgres --" in front;
// other users run argv unchanged.
std::vector<std::string> PgCluster::AsOwner(std::vector<std::string> argv) const {
  if (geteuid() != 0) return argv;
  argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
  return argv;
}

bool PgCluster::Start(std::string& error) {
  std::string bin = ProgramFolder();
  if (bin.empty()) {
    error =
        "no PostgreSQL server programs under /usr/lib/postgresql/*/bin (scripts/setup "
        "installs them)";
    return false;
  }
  if (geteuid() == 0) {
    passwd* owner = getpwnam("postgres");
    // mkdtemp made the folder for root alone, so postgres must own it before initdb can create
    // "data" inside.
    if (!owner || chown(folder_.path().c_str(), owner->pw_uid, owner->pw_gid) != 0) {
      error = "running as root without a postgres user to run the cluster as";
      return false;
    }
  }
  std::filesystem::path data = folder_ / "data";
  std::filesystem::path log = folder_ / "setup.log";
  if (RunProgram(AsOwner({bin + "/initdb", "-D", data.string(), "-A", "trust", "-U", "postgres",
                          "-E", "UTF8", "--locale=C", "--no-sync"}),
                 log) != 0) {
    error = "initdb failed: " + ReadFile(log);
    return false;
  }
  // A port found free can be taken before the server binds it: try a few.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = FreeLoopbackPort();
    std::string options = "-p " + std::to_string(port_) + " -c listen_addresses=127.0.0.1 -k " +
                          folder_.path().string() + " -c fsync=off -c max_connections=60";
    if (RunProgram(
            AsOwner({bin + "/pg_ctl", "-D", data.string(), "-l", (folder_ / "server.log").string(),
                     "-w", "-t", "30", "-o", options, "start"}),
            log, 60) == 0) {
      std::ifstream pidFile(data / "postmaster.pid");
      // The first line of postmaster.pid is the server's pid; pg_ctl's -w has already waited for
      // the server to be up.
      if (pidFile >> pid_) return true;
      error = "no postmaster.pid";
      return false;
    }
  }
  error = "pg_ctl start failed: " + ReadFile(log) + ReadFile(folder_ / "server.log");
  return false;
}

std::string PgCluster::address() const {
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

}  // namespace scored_test
