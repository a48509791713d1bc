// Load on the score server over loopback: 100 keep-alive connections fetch the country board
// (30 rows), post scores (each connection for a device of its own), and do both in turn, on
// SQLite and on PostgreSQL, bounded in requests and in time; then the board once more from a
// server that keeps no board in memory. For scale, nginx serves a static file of the
// board's size to the same load generator when it is installed (`apt-get install nginx`).
//
//   bench_scored_load [--requests N=30000] [--seconds S=10] [--connections C=100]
//                     [--pg postgresql://... | --no-pg] [--no-nginx]
//
// Without --pg it starts a PostgreSQL cluster of its own when the server programs are there.
// Prints requests per second and p50/p99 latency per target; exit 1 when a request failed.
#include <sys/stat.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HttpLoad.h"
#include "LocalServer.h"
#include "PgCluster.h"
#include "ScoreClient.h"
#include "TempFolder.h"
#include "server/DeviceSecret.h"
#include "server/StorePool.h"

namespace {

struct Options {
  int64_t requests = 30000;
  double seconds = 10;
  int connections = 100;
  std::string pg;
  bool noPg = false;
  bool noNginx = false;
};

constexpr int kPlayers = 2000;
const char* const kCountries[] = {"DE", "FR", "JP", "BR", "US"};

int failures = 0;

void PrintRow(const std::string& target, const bench::LoadResult& r) {
  std::printf("%-34s %8lld %7.2f %9.0f %7.3f %7.3f %8.3f %6lld\n", target.c_str(),
              static_cast<long long>(r.completed), r.seconds, r.perSecond(), r.PercentileMs(0.5),
              r.PercentileMs(0.99), r.PercentileMs(1), static_cast<long long>(r.failed));
  std::fflush(stdout);
  failures += r.failed > 0;
}

bench::LoadResult Measure(const Options& o, int port, const bench::RequestMaker& request) {
  bench::LoadOptions load;
  load.port = port;
  load.connections = o.connections;
  load.maxRequests = std::max<int64_t>(o.requests / 10, 1000);  // warm-up, not shown
  load.maxSeconds = o.seconds / 5;
  bench::RunLoad(load, request);
  load.maxRequests = o.requests;
  load.maxSeconds = o.seconds;
  return bench::RunLoad(load, request);
}

void Seed(const std::string& db) {
  auto store = scored::StorePool::OpenerFor(db)();
  for (int i = 0; i < kPlayers; ++i) {
    scored::ScoreRecord r;
    r.idUser = "seed-" + std::to_string(i);
    r.secretHash = scored::HashDeviceSecret("seed-secret-" + std::to_string(i));
    r.name = "Player " + std::to_string(i);
    r.avatar =
        i % 2 ? "Null" : "https://cdn.example.org/avatars/player-" + std::to_string(i) + ".png";
    r.country = kCountries[i % 5];
    r.score = (i * 7919) % 100000;
    r.win = i % 7;
    r.lose = i % 3;
    r.timeMs = i;
    store->Post(r);
  }
}

const std::string kBoardBody = "table=useZorvane&limit=30&country=DE";

// Returns the board's text, for the static file of the same size.
std::string PostBody(int connection, int score) {
  std::string id = "load-" + std::to_string(connection);
  return scored_test::EncodeForm(scored_test::ScoreForm(
      id, "load-secret-" + id, "Loader " + std::to_string(connection), score));
}

// Returns the board's text, for the static file of the same size.
std::string LoadServer(const Options& o, const std::string& label, const std::string& db,
                       const scored_test::TempFolder& folder) {
  Seed(db);
  scored::ServerConfig config = scored_test::TestConfig(db, (folder / (label + ".log")).string());
  config.threads = static_cast<size_t>(o.connections) + 28;
  config.dbConnections = 8;
  std::string board, boardRequest = bench::PostRequest("/GetScoreCountryZV.php", kBoardBody);
  {
    scored_test::LocalServer server(config);
    board =
        scored_test::ScoreClient(server.port()).PostBody("/GetScoreCountryZV.php", kBoardBody).body;
    PrintRow(label + " board (" + std::to_string(board.size()) + " B)",
             Measure(o, server.port(), [&](int, int64_t) { return boardRequest; }));
    PrintRow(label + " post", Measure(o, server.port(), [&](int connection, int64_t sequence) {
               return bench::PostRequest("/PostScoreZV.php",
                                         PostBody(connection, int(sequence % 100000)));
             }));
    // As the game visits the leaderboard: a post, then the board. Every tenth visit of a
    // device brings a new best that enters the board, so posts keep dropping the kept board.
    PrintRow(label + " visit (post, board)",
             Measure(o, server.port(), [&](int connection, int64_t sequence) {
               if (sequence % 2) return boardRequest;
               return bench::PostRequest("/PostScoreZV.php",
                                         PostBody(connection, 200000 + int(sequence / 20)));
             }));
  }
  // Every board from the database: what a board costs when posts change it all the time.
  config.boardCacheMs = 0;
  scored_test::LocalServer uncached(config);
  PrintRow(label + " board, not kept",
           Measure(o, uncached.port(), [&](int, int64_t) { return boardRequest; }));
  return board;
}

std::string FindNginx() {
  for (const char* path : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
    if (std::filesystem::exists(path)) return path;
  return "";
}

void LoadNginx(const Options& o, const std::string& body) {
  std::string nginx = FindNginx();
  if (nginx.empty()) {
    std::printf("%-34s (not installed: apt-get install nginx)\n", "nginx static file");
    return;
  }
  scored_test::TempFolder folder("scored-nginx");
  // Its workers run as an unprivileged user: they must reach the file.
  chmod(folder.path().c_str(), 0755);
  std::filesystem::create_directory(folder / "www");
  std::ofstream(folder / "www" / "board.txt", std::ios::binary) << body;
  int port = scored_test::FreeLoopbackPort();
  std::string dir = folder.path().string();
  std::ofstream(folder / "nginx.conf")
      << "worker_processes auto;\n"
      << "pid " << dir << "/nginx.pid;\n"
      << "error_log " << dir << "/error.log;\n"
      << "daemon off;\n"
      << "events { worker_connections 1024; }\n"
      << "http {\n"
      // Logged like the score server's lines: in memory, written every 200 ms or so.
      << "  access_log " << dir << "/access.log combined buffer=64k flush=1s;\n"
      << "  client_body_temp_path " << dir << "/body;\n"
      << "  proxy_temp_path " << dir << "/proxy;\n"
      << "  fastcgi_temp_path " << dir << "/fastcgi;\n"
      << "  uwsgi_temp_path " << dir << "/uwsgi;\n"
      << "  scgi_temp_path " << dir << "/scgi;\n"
      << "  keepalive_requests 1000;\n"
      << "  tcp_nodelay on;\n"
      << "  default_type text/plain;\n"
      << "  server { listen 127.0.0.1:" << port << "; root " << dir << "/www; }\n"
      << "}\n";
  pid_t pid = scored_test::StartProgram(
      {nginx, "-c", (folder / "nginx.conf").string(), "-e", (folder / "error.log").string()},
      folder / "nginx.out");
  bool up = scored_test::WaitFor(
      [&] { return scored_test::ScoreClient(port).Get("/board.txt").status == 200; }, 10);
  if (!up) {
    std::printf("%-34s did not start: %s\n", "nginx static file",
                scored_test::ReadFile(folder / "error.log").c_str());
  } else {
    std::string request = bench::GetRequest("/board.txt");
    PrintRow("nginx static file (" + std::to_string(body.size()) + " B)",
             Measure(o, port, [&](int, int64_t) { return request; }));
  }
  scored_test::StopProgram(pid, SIGQUIT);
}

bool ReadOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    if (a == "--requests" && hasValue)
      o.requests = std::max(1000LL, std::atoll(argv[++i]));
    else if (a == "--seconds" && hasValue)
      o.seconds = std::max(1.0, std::atof(argv[++i]));
    else if (a == "--connections" && hasValue)
      o.connections = std::max(1, std::atoi(argv[++i]));
    else if (a == "--pg" && hasValue)
      o.pg = argv[++i];
    else if (a == "--no-pg")
      o.noPg = true;
    else if (a == "--no-nginx")
      o.noNginx = true;
    else
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ReadOptions(argc, argv, o)) {
    std::fprintf(stderr,
                 "usage: bench_scored_load [--requests N] [--seconds S] [--connections C] "
                 "[--pg ADDRESS | --no-pg] [--no-nginx]\n");
    return 2;
  }
  std::printf("%d connections, at most %lld requests or %.0f s per target, %d players\n\n",
              o.connections, static_cast<long long>(o.requests), o.seconds, kPlayers);
  std::printf("%-34s %8s %7s %9s %7s %7s %8s %6s\n", "target", "answered", "seconds", "req/s",
              "p50 ms", "p99 ms", "max ms", "failed");

  scored_test::TempFolder folder("scored-bench");
  std::string board = LoadServer(o, "SQLite", (folder / "scores.sqlite").string(), folder);

  std::unique_ptr<scored_test::PgCluster> cluster;
  std::string pg = o.pg;
  if (pg.empty() && !o.noPg) {
    cluster = std::make_unique<scored_test::PgCluster>();
    std::string error;
    if (!cluster->Start(error))
      std::printf("%-34s (no cluster: %s)\n", "PostgreSQL", error.c_str());
    else
      pg = cluster->address();
  }
  if (!pg.empty()) LoadServer(o, "PostgreSQL", pg, folder);
  cluster.reset();

  if (!o.noNginx) LoadNginx(o, board);
  return failures ? 1 : 0;
}
