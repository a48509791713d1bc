// lanerush-scored: the score server executable (see --help).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <thread>

#include "server/Offers.h"
#include "server/ScoreServer.h"
#include "server/ServerOptions.h"
#include "server/StorePool.h"

namespace {

int LoadOffers(const scored::CommandLine& line) {
  std::vector<scored::OfferEntry> entries;
  std::string error;
  if (!scored::LoadOffersFile(line.loadOffers, entries, error)) {
    std::fprintf(stderr, "lanerush-scored: %s\n", error.c_str());
    return 1;
  }
  scored::StorePool pool(scored::StorePool::OpenerFor(line.config.db), 1);
  pool.Take()->ReplaceOffers(entries);
  size_t missions = 0;
  for (const auto& e : entries) missions += e.kind == scored::OfferKind::mission;
  std::printf("lanerush-scored: %zu missions and %zu challenges loaded\n", missions,
              entries.size() - missions);
  return 0;
}

int Serve(const scored::CommandLine& line) {
  // Every thread started from here on leaves SIGTERM and SIGINT to the waiter below, so a stop
  // request is handled in one known place instead of interrupting a request thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A client that closes early must not end the process.
  std::signal(SIGPIPE, SIG_IGN);

  const scored::ServerConfig& c = line.config;
  scored::ScoreServer server(c);
  int port = server.Bind();
  bool postgres = scored::StorePool::IsPostgres(c.db);
  // The connection address may hold a password: only the kind of database is logged.
  server.log().Write("lanerush-scored listening on " +
                     std::string(server.tls() ? "https" : "http") + "://" + c.host + ":" +
                     std::to_string(port) + " with " +
                     (postgres ? std::string("PostgreSQL") : "SQLite file " + c.db));
  server.log().Flush();

  std::thread waiter([&server, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.log().Write(signal == SIGTERM ? "SIGTERM: stopping" : "SIGINT: stopping");
    server.Stop();
  });
  server.Run();
  // Run also ends without a signal when listening fails; wake the waiter then.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  server.log().Write("lanerush-scored stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  scored::CommandLine line;
  std::string error;
  if (!scored::ParseCommandLine(argc, argv, line, error)) {
    std::fprintf(stderr, "lanerush-scored: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(scored::HelpText(), stdout);
    return 0;
  }
  try {
    return line.loadOffers.empty() ? Serve(line) : LoadOffers(line);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lanerush-scored: %s\n", e.what());
    return 1;
  }
}
