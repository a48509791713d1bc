// Load on the room server over loopback: the real RoomServer on a thread of this process, its
// clients on other threads of it, everything bounded in count and time.
//
//   bench_roomd_load [--rooms 1000] [--seconds 10] [--state-bytes 2000] [--drop-clients 1000]
//
// 1. Rooms: `rooms` two-player rooms (one client creates, the other joins by name); each client
//    makes a view and writes a state item of `state-bytes` at 10 Hz, and makes a remote call to
//    the other once a second. Prints the server thread's CPU share over the steady part.
// 2. Round trip: a probe client's remote call to All (it comes back to itself through the
//    server) against a bare WebSocket echo server on this machine, in the same run, idle and
//    under the load of step 1; the difference is what the room server adds.
// 3. Abrupt departure: `drop-clients` clients in rooms with views reset their connections at
//    once; the server must be left with no peer, room or view.
// Build it optimised (-DCMAKE_BUILD_TYPE=Release) for figures worth quoting.

// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/rooms/RoomProtocol.h"
#include "roomd/RoomServer.h"

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace proto = engine::rooms::protocol;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

double Now() {
  return std::chrono::duration<double>(SteadyClock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds(pthread_t thread) {
  clockid_t id;
  if (pthread_getcpuclockid(thread, &id) != 0) return 0;
  timespec ts{};
  clock_gettime(id, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// One WebSocket client on a shared event loop.
class Client : public std::enable_shared_from_this<Client> {
 public:
  explicit Client(net::io_context& ioc) : ws_(ioc) {}
  std::function<void(const std::vector<uint8_t>&)> onBytes;
  std::function<void()> onOpen;
  std::function<void(const std::string&)> onEnd;

  void Connect(const tcp::endpoint& to) {
    beast::get_lowest_layer(ws_).async_connect(
        to, [self = shared_from_this()](beast::error_code e) {
          if (e) return self->End("connect: " + e.message());
          beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true));
          self->ws_.binary(true);
          self->ws_.read_message_max(proto::kMaxMessageBytes);
          self->ws_.async_handshake("127.0.0.1", "/", [self](beast::error_code e2) {
            if (e2) return self->End("handshake: " + e2.message());
            self->open_ = true;
            if (self->onOpen) self->onOpen();
            self->Read();
          });
        });
  }
  void SendBytes(std::shared_ptr<const std::vector<uint8_t>> b) {
    if (!open_) return;
    out_.push_back(std::move(b));
    if (!writing_) WriteNext();
  }
  void Send(const proto::Message& m) {
    SendBytes(std::make_shared<std::vector<uint8_t>>(proto::Encode(m)));
  }
  // Resets the connection: no WebSocket close, no FIN first (what a phone losing its network
  // or a killed process looks like to the server).
  void Abort() {
    open_ = false;
    auto& s = beast::get_lowest_layer(ws_).socket();
    beast::error_code ec;
    s.set_option(net::socket_base::linger(true, 0), ec);
    s.close(ec);
  }
  bool open() const { return open_; }

 private:
  void Read() {
    ws_.async_read(buf_, [self = shared_from_this()](beast::error_code e, size_t) {
      if (e) return self->End("read: " + e.message());
      auto d = self->buf_.cdata();
      std::vector<uint8_t> bytes(static_cast<const uint8_t*>(d.data()),
                                 static_cast<const uint8_t*>(d.data()) + d.size());
      self->buf_.consume(self->buf_.size());
      if (self->onBytes) self->onBytes(bytes);
      if (self->open_) self->Read();
    });
  }
  void WriteNext() {
    writing_ = true;
    ws_.async_write(net::buffer(*out_.front()),
                    [self = shared_from_this()](beast::error_code e, size_t) {
                      self->writing_ = false;
                      self->out_.pop_front();
                      if (e) return self->End("write: " + e.message());
                      if (!self->out_.empty() && self->open_) self->WriteNext();
                    });
  }
  void End(const std::string& why) {
    bool was = open_;
    open_ = false;
    if (onEnd && (was || why.rfind("connect", 0) == 0 || why.rfind("handshake", 0) == 0))
      onEnd(why);
    onEnd = nullptr;
  }

  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buf_;
  std::deque<std::shared_ptr<const std::vector<uint8_t>>> out_;
  bool writing_ = false;
  bool open_ = false;
};

// A room server client: says hello and tells what it got.
struct RoomPeer {
  std::shared_ptr<Client> client;
  int actor = 0;
  bool inRoom = false;
  int view = 0;
};

// A thread with its own event loop; work is posted to it.
struct Loop {
  net::io_context ioc;
  net::executor_work_guard<net::io_context::executor_type> work = net::make_work_guard(ioc);
  std::thread thread{[this] { ioc.run(); }};
  // Before anything its handlers point to goes.
  void Stop() {
    work.reset();
    ioc.stop();
    if (thread.joinable()) thread.join();
  }
  ~Loop() { Stop(); }
};

// Posts `f` to the loop and waits for it.
void RunOn(Loop& loop, std::function<void()> f) {
  std::atomic<bool> done{false};
  net::post(loop.ioc, [&] {
    f();
    done = true;
  });
  while (!done) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

bool WaitUntil(const std::function<bool()>& done, double seconds) {
  double end = Now() + seconds;
  while (!done()) {
    if (Now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// ---- step 1: rooms exchanging state and calls ----

struct RoomLoad {
  RoomLoad(Loop& l, tcp::endpoint to, int n, size_t bytes)
      : loop(l), server(to), rooms(n), stateBytes(bytes) {}
  Loop& loop;
  tcp::endpoint server;
  int rooms;
  size_t stateBytes;
  std::vector<RoomPeer> peers;  // 2 per room: creator, joiner
  std::vector<std::unique_ptr<net::steady_timer>> timers;
  std::atomic<int> joined{0}, ended{0};
  std::atomic<uint64_t> statesIn{0}, callsIn{0};
  bool running = false;

  void Start(int firstRoom) {
    peers.resize(rooms * 2);
    for (int i = 0; i < rooms * 2; ++i) {
      RoomPeer& p = peers[i];
      p.client = std::make_shared<Client>(loop.ioc);
      std::string room = "bench-" + std::to_string(firstRoom + i / 2);
      bool creator = i % 2 == 0;
      p.client->onOpen = [&p] { p.client->Send(proto::Hello{proto::kProtocolVersion, "bench"}); };
      p.client->onEnd = [this](const std::string&) { ++ended; };
      p.client->onBytes = [this, &p, i, room, creator](const std::vector<uint8_t>& b) {
        auto d = proto::Decode(b, proto::Direction::FromServer);
        if (!d.message) return;
        if (auto* w = std::get_if<proto::Welcome>(&*d.message)) {
          p.actor = w->actor;
          if (creator) p.client->Send(proto::CreateRoom{room, 2});
        } else if (std::holds_alternative<proto::RoomJoined>(*d.message)) {
          p.inRoom = true;
          p.view = engine::rooms::OwnedViewId(p.actor, 1);
          p.client->Send(proto::CreateView{p.view, creator ? "PreSyncServer" : "PreSyncClient"});
          if (creator) {
            // The joiner may go now that the room exists.
            peers[i + 1].client->Connect(server);
          }
          ++joined;
        } else if (std::holds_alternative<proto::StateFrom>(*d.message)) {
          ++statesIn;
        } else if (std::holds_alternative<proto::CallFrom>(*d.message)) {
          ++callsIn;
        }
      };
      if (!creator) {
        // Joins by name once welcomed.
        auto inner = p.client->onBytes;
        p.client->onBytes = [&p, inner, room](const std::vector<uint8_t>& b) {
          auto d = proto::Decode(b, proto::Direction::FromServer);
          if (d.message && std::holds_alternative<proto::Welcome>(*d.message)) {
            p.actor = std::get<proto::Welcome>(*d.message).actor;
            p.client->Send(proto::JoinRoom{room});
            return;
          }
          inner(b);
        };
      }
    }
    for (int i = 0; i < rooms * 2; i += 2) peers[i].client->Connect(server);
  }

  void StartTraffic() {
    running = true;
    for (size_t i = 0; i < peers.size(); ++i) {
      timers.push_back(std::make_unique<net::steady_timer>(loop.ioc));
      // Stagger the clients over the 100 ms period, as real players would be.
      Tick(i, std::chrono::microseconds((i * 100000) / peers.size()), 0);
    }
  }

  void Tick(size_t i, std::chrono::microseconds delay, int count) {
    auto& t = *timers[i];
    t.expires_after(delay);
    t.async_wait([this, i, count](beast::error_code e) {
      if (e || !running) return;
      RoomPeer& p = peers[i];
      if (p.client->open()) {
        std::vector<uint8_t> item(stateBytes, static_cast<uint8_t>(count));
        p.client->Send(proto::State{p.view, std::move(item)});
        if (count % 10 == 0)
          p.client->Send(proto::Call{1,
                                     engine::rooms::Target::Others,
                                     "SendSyncAvatar",
                                     {int64_t{count}, std::string("Play1")}});
      }
      Tick(i, std::chrono::milliseconds(100), count + 1);
    });
  }

  void Stop(bool abort) {
    running = false;
    for (auto& t : timers) t->cancel();
    if (abort)
      for (auto& p : peers) p.client->Abort();
  }
};

// ---- step 2: round trips ----

// Bare WebSocket echo server on a loop of its own.
class EchoServer {
 public:
  explicit EchoServer(net::io_context& ioc)
      : acceptor_(ioc, {net::ip::make_address("127.0.0.1"), 0}) {
    Accept();
  }
  tcp::endpoint endpoint() const { return acceptor_.local_endpoint(); }

 private:
  struct Session : std::enable_shared_from_this<Session> {
    explicit Session(tcp::socket s) : ws(std::move(s)) {}
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buf;
    void Start() {
      beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true));
      ws.binary(true);
      ws.async_accept([self = shared_from_this()](beast::error_code e) {
        if (!e) self->Read();
      });
    }
    void Read() {
      ws.async_read(buf, [self = shared_from_this()](beast::error_code e, size_t) {
        if (e) return;
        self->ws.async_write(self->buf.cdata(), [self](beast::error_code e2, size_t) {
          if (e2) return;
          self->buf.consume(self->buf.size());
          self->Read();
        });
      });
    }
  };
  void Accept() {
    acceptor_.async_accept([this](beast::error_code e, tcp::socket s) {
      if (e) return;
      std::make_shared<Session>(std::move(s))->Start();
      Accept();
    });
  }
  tcp::acceptor acceptor_;
};

struct Figures {
  double median = 0, p99 = 0;
};

Figures Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  if (ms.empty()) return {};
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

// Sends `samples` messages one at a time on `client` (already open) and times each answer.
// `make` builds the bytes; `isAnswer` recognises the reply.
std::vector<double> TimeRoundTrips(Loop& loop, std::shared_ptr<Client> client, int samples,
                                   std::function<std::vector<uint8_t>()> make,
                                   std::function<bool(const std::vector<uint8_t>&)> isAnswer) {
  std::vector<double> ms;
  std::atomic<bool> answered{false};
  double sentAt = 0;
  RunOn(loop, [&] {
    client->onBytes = [&](const std::vector<uint8_t>& b) {
      if (isAnswer(b)) {
        ms.push_back((Now() - sentAt) * 1000);
        answered = true;
      }
    };
  });
  auto bytes = std::make_shared<std::vector<uint8_t>>(make());
  for (int i = 0; i < samples; ++i) {
    answered = false;
    RunOn(loop, [&] {
      sentAt = Now();
      client->SendBytes(bytes);
    });
    if (!WaitUntil([&] { return answered.load(); }, 2)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  RunOn(loop, [&] { client->onBytes = nullptr; });
  return ms;
}

struct Probe {
  std::shared_ptr<Client> room, echo;
};

Probe OpenProbe(Loop& loop, tcp::endpoint roomServer, tcp::endpoint echoServer) {
  Probe p;
  std::atomic<int> ready{0};
  RunOn(loop, [&] {
    p.room = std::make_shared<Client>(loop.ioc);
    p.echo = std::make_shared<Client>(loop.ioc);
    p.room->onOpen = [&] { p.room->Send(proto::Hello{proto::kProtocolVersion, "probe"}); };
    p.room->onBytes = [&](const std::vector<uint8_t>& b) {
      auto d = proto::Decode(b, proto::Direction::FromServer);
      if (!d.message) return;
      if (std::holds_alternative<proto::Welcome>(*d.message))
        p.room->Send(proto::CreateRoom{"", 2});
      if (std::holds_alternative<proto::RoomJoined>(*d.message)) ++ready;
    };
    p.echo->onOpen = [&] { ++ready; };
    p.room->Connect(roomServer);
    p.echo->Connect(echoServer);
  });
  WaitUntil([&] { return ready == 2; }, 10);
  return p;
}

void MeasureRoundTrips(const char* when, Loop& loop, Probe& probe) {
  // The same bytes both ways: a call with a short text, as the race's handshake sends.
  proto::Call call{1, engine::rooms::Target::All, "SendStartGame", {std::string("Play1")}};
  auto viaRooms = Summarise(TimeRoundTrips(
      loop, probe.room, 300, [&] { return proto::Encode(call); },
      [](const std::vector<uint8_t>& b) {
        auto d = proto::Decode(b, proto::Direction::FromServer);
        return d.message && std::holds_alternative<proto::CallFrom>(*d.message);
      }));
  auto viaEcho = Summarise(TimeRoundTrips(
      loop, probe.echo, 300, [&] { return proto::Encode(call); },
      [](const std::vector<uint8_t>&) { return true; }));
  std::printf(
      "round trip %s: call through the room server median %.3f ms (p99 %.3f), bare WebSocket "
      "echo median %.3f ms (p99 %.3f): added %.3f ms\n",
      when, viaRooms.median, viaRooms.p99, viaEcho.median, viaEcho.p99,
      viaRooms.median - viaEcho.median);
}

int IntArg(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int rooms = std::min(IntArg(argc, argv, "--rooms", 1000), 4000);
  const int seconds = std::min(IntArg(argc, argv, "--seconds", 10), 120);
  const size_t stateBytes =
      std::min<size_t>(IntArg(argc, argv, "--state-bytes", 2000), proto::kMaxStateBytes);
  const int dropClients = std::min(IntArg(argc, argv, "--drop-clients", 1000), 8000);

  roomd::RoomServerOptions options;
  options.port = 0;
  roomd::RoomServer server(options);
  server.Listen();
  std::thread serverThread([&] { server.Run(); });
  tcp::endpoint roomEndpoint(net::ip::make_address("127.0.0.1"), server.port());

  // The load's clients on two threads, so that the server and not its clients is what the
  // figures measure.
  Loop echoLoop, probeLoop, loadLoop, loadLoop2;
  EchoServer echo(echoLoop.ioc);
  Probe probe = OpenProbe(probeLoop, roomEndpoint, echo.endpoint());
  if (!probe.room || !probe.echo || !probe.room->open() || !probe.echo->open()) {
    std::fprintf(stderr, "bench_roomd_load: the probe could not connect\n");
    server.Stop();
    serverThread.join();
    probeLoop.Stop();
    return 1;
  }
  // Round trips on a shared machine depend on how busy its other cores are.
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    double load1 = 0;
    if (std::fscanf(f, "%lf", &load1) == 1)
      std::printf("machine: %u cores, load average %.1f\n", std::thread::hardware_concurrency(),
                  load1);
    std::fclose(f);
  }
  MeasureRoundTrips("idle", probeLoop, probe);

  // ---- 1 ----
  RoomLoad load{loadLoop, roomEndpoint, rooms / 2, stateBytes};
  RoomLoad load2{loadLoop2, roomEndpoint, rooms - rooms / 2, stateBytes};
  double t0 = Now();
  RunOn(loadLoop, [&] { load.Start(0); });
  RunOn(loadLoop2, [&] { load2.Start(rooms / 2); });
  auto joined = [&] { return load.joined + load2.joined; };
  auto ended = [&] { return load.ended + load2.ended; };
  bool allJoined = WaitUntil([&] { return joined() == rooms * 2 || ended() > 0; }, 60);
  std::printf("rooms: %d two-player rooms (%d clients) made and joined in %.2f s%s\n", rooms,
              rooms * 2, Now() - t0, allJoined && ended() == 0 ? "" : " -- NOT ALL");
  RunOn(loadLoop, [&] { load.StartTraffic(); });
  RunOn(loadLoop2, [&] { load2.StartTraffic(); });
  std::this_thread::sleep_for(std::chrono::seconds(1));  // let the staggered timers settle
  pthread_t handle = serverThread.native_handle();
  double cpu0 = ThreadCpuSeconds(handle), wall0 = Now();
  auto statesIn = [&] { return load.statesIn + load2.statesIn; };
  auto callsIn = [&] { return load.callsIn + load2.callsIn; };
  uint64_t states0 = statesIn(), calls0 = callsIn();
  MeasureRoundTrips("under load", probeLoop, probe);
  double remaining = seconds - (Now() - wall0);
  if (remaining > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
  double cpu = ThreadCpuSeconds(handle) - cpu0, wall = Now() - wall0;
  uint64_t states = statesIn() - states0, calls = callsIn() - calls0;
  std::printf(
      "load: state items of %zu bytes at 10 Hz and a call a second per client for %.1f s: "
      "%.0f items/s and %.0f calls/s delivered; server thread CPU %.2f s = %.0f%% of one core\n",
      stateBytes, wall, states / wall, calls / wall, cpu, 100 * cpu / wall);
  RunOn(loadLoop, [&] { load.Stop(true); });
  RunOn(loadLoop2, [&] { load2.Stop(true); });
  bool cleared = WaitUntil(
      [&] {
        auto c = server.counts();
        return c.peers == 1 && c.rooms == 1 && c.views == 0;  // the probe's room stays
      },
      30);
  auto afterLoad = server.counts();
  std::printf("load clients reset: server left with %zu peers, %zu rooms, %zu views%s\n",
              afterLoad.peers - 1, afterLoad.rooms - 1, afterLoad.views,
              cleared ? "" : " -- LEFT BEHIND");

  // ---- 3 ----
  RoomLoad drop{loadLoop, roomEndpoint, dropClients / 2, 100};
  RunOn(loadLoop, [&] { drop.Start(rooms); });
  bool dropJoined = WaitUntil(
      [&] {
        return drop.joined == dropClients / 2 * 2 &&
               server.counts().views == static_cast<size_t>(dropClients / 2 * 2);
      },
      60);
  auto before = server.counts();
  double d0 = Now();
  RunOn(loadLoop, [&] { drop.Stop(true); });
  bool gone = WaitUntil(
      [&] {
        auto c = server.counts();
        return c.peers == 1 && c.rooms == 1 && c.views == 0;
      },
      30);
  auto after = server.counts();
  std::printf(
      "abrupt departure: %zu peers in %zu rooms with %zu views reset at once%s; after %.3f s the "
      "server holds %zu peers, %zu rooms, %zu views besides the probe%s\n",
      before.peers - 1, before.rooms - 1, before.views, dropJoined ? "" : " (not all had joined)",
      Now() - d0, after.peers - 1, after.rooms - 1, after.views, gone ? "" : " -- LEFT BEHIND");

  RunOn(probeLoop, [&] {
    probe.room->Abort();
    probe.echo->Abort();
  });
  server.Stop();
  serverThread.join();
  loadLoop.Stop();
  loadLoop2.Stop();
  probeLoop.Stop();
  echoLoop.Stop();
  return allJoined && cleared && gone ? 0 : 1;
}
