/*
 * Connects room clients to a test server and checks what comes back through their event callbacks.
 * Each Player turns its callbacks into recorded strings and structs, and the tests wait on those
 * records and on the client's own state. Both move on in Poll, or in the frames of a world, so a
 * wait keeps polling while it tests its condition. The usual order is ConnectBoth, which waits for
 * the lobby, and then a room, by PairAtRandom or by name.
 */
#include "engine/rooms/RoomClient.h"

#include <gtest/gtest.h>

// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/websocket.hpp>
#include <optional>

#include "TestRoomServer.h"
#include "WorldFixture.h"
#include "engine/rooms/RoomProtocol.h"

namespace {

using engine::rooms::RoomClient;
using engine::rooms::Target;
using engine::rooms::Value;
using rooms::PollUntil;

// A client with every event recorded.
struct Player {
  explicit Player(std::string name) : name(std::move(name)) {
    // The handlers stored in the client capture this, so a Player has to stay at its address: a
    // copied or moved one would still write to the old object.
    auto& e = client.events();
    e.connected = [this] { Note("connected"); };
    e.roomCreated = [this] { Note("roomCreated"); };
    e.roomJoined = [this] { Note("roomJoined"); };
    e.roomLeft = [this] { Note("roomLeft"); };
    e.randomJoinFailed = [this] { Note("randomJoinFailed"); };
    // The refusal text is joined to the event name. Saw compares whole strings, so a test that
    // does not know the text matches the start of the entry instead.
    e.joinFailed = [this](std::string r) { Note("joinFailed " + r); };
    e.createFailed = [this](std::string r) { Note("createFailed " + r); };
    e.otherPlayerJoined = [this](int) { Note("otherPlayerJoined"); };
    e.otherPlayerLeft = [this](int) { Note("otherPlayerLeft"); };
    e.masterChanged = [this](int) { Note("masterChanged"); };
    // The reason is stored apart from the event, which keeps the entry plain enough for Saw and
    // std::count. A later disconnect overwrites it.
    e.disconnected = [this](std::string r) {
      Note("disconnected");
      reason = r;
    };
    // The callback gives the template before the owner, while the record takes the owner first.
    e.viewCreated = [this](int id, const std::string& t, int owner) {
      views.push_back({id, owner, t});
    };
    e.viewDestroyed = [this](int) { Note("viewDestroyed"); };
    e.call = [this](int view, const std::string& method, int sender,
                    const std::vector<Value>& args) {
      calls.push_back({view, sender, method, args});
    };
    e.state = [this](int view, int owner, const std::vector<uint8_t>& item) {
      states.push_back({view, owner, item});
    };
  }
  void Note(const std::string& what) { seen.push_back(what); }
  // Looks through the whole history, so an entry from an earlier step counts as well. A test that
  // needs a new one clears seen first.
  bool Saw(const std::string& what) const {
    return std::find(seen.begin(), seen.end(), what) != seen.end();
  }

  std::string name;
  RoomClient client;
  std::vector<std::string> seen;
  std::string reason;
  std::vector<engine::rooms::protocol::ViewCreated> views;
  std::vector<engine::rooms::protocol::CallFrom> calls;
  std::vector<engine::rooms::protocol::StateFrom> states;
};

class RoomClientTest : public ::testing::Test {
 protected:
  // Both clients are polled in each round, even if the condition concerns one of them, since many
  // conditions depend on what the other has sent.
  bool Until(std::function<bool()> done) {
    return PollUntil(
        [this] {
          a.client.Poll();
          b.client.Poll();
        },
        done);
  }
  // For checks that something does not happen, where there is no condition to wait for. With a
  // sleep of 1 ms each, 20 polls last at least 20 ms.
  void Pump(int polls) {
    for (int i = 0; i < polls; ++i) {
      a.client.Poll();
      b.client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void ConnectBoth(const std::string& tagB = "v1.0") {
    a.client.Connect(server.address(), "v1.0");
    b.client.Connect(server.address(), tagB);
    ASSERT_TRUE(Until([&] { return a.client.inLobby() && b.client.inLobby(); }));
  }
  // The find-opponent flow: a random join, and a room of its own when there is none.
  void PairAtRandom() {
    // This replaces the recording handler, so after pairing a failed random join leaves no entry
    // in seen. The pointer is captured by value because the loop variable is gone when the handler
    // runs.
    for (Player* p : {&a, &b})
      p->client.events().randomJoinFailed = [p] { p->client.CreateRoom("", 2); };
    // The first client must be in its room before the second one asks. If both asked at once, both
    // could find nothing and each would sit in a room of its own.
    a.client.JoinRandom();
    ASSERT_TRUE(Until([&] { return a.client.inRoom(); }));
    b.client.JoinRandom();
    // That b is in the room does not yet mean a has heard of it, so the wait also covers a's list
    // of actors.
    ASSERT_TRUE(Until([&] { return b.client.inRoom() && a.client.actors().size() == 2; }));
  }

  // Members are destroyed in reverse order, so the server outlives both clients.
  rooms::TestRoomServer server;
  Player a{"a"}, b{"b"};
};

TEST_F(RoomClientTest, TwoClientsPairAtRandom) {
  ConnectBoth();
  // The actor numbers already differ in the lobby, before a room is shared.
  EXPECT_NE(a.client.localActor(), b.client.localActor());
  PairAtRandom();
  EXPECT_TRUE(a.Saw("roomCreated"));
  EXPECT_TRUE(a.Saw("otherPlayerJoined"));
  EXPECT_FALSE(b.Saw("roomCreated"));
  EXPECT_TRUE(b.Saw("roomJoined"));
  EXPECT_TRUE(a.client.isMaster());
  EXPECT_FALSE(b.client.isMaster());
  EXPECT_EQ(a.client.room().name, b.client.room().name);
  EXPECT_EQ(b.client.room().playerCount, 2);
  EXPECT_EQ(b.client.masterActor(), a.client.localActor());
  EXPECT_EQ(a.client.actors(), b.client.actors());

  a.client.CloseRoom();
  ASSERT_TRUE(Until([&] { return !b.client.room().open; }));
  a.client.LeaveRoom();
  // When the master leaves, the role passes to the player who stays.
  ASSERT_TRUE(Until([&] { return b.client.isMaster() && a.client.inLobby(); }));
  EXPECT_TRUE(a.Saw("roomLeft"));
  EXPECT_TRUE(b.Saw("otherPlayerLeft"));
  EXPECT_TRUE(b.Saw("masterChanged"));
}

TEST_F(RoomClientTest, CallsWithTypedArgumentsAndTheStateStream) {
  ConnectBoth();
  PairAtRandom();
  std::vector<uint8_t> picture(3000);
  // The cast keeps the value modulo 256, so byte 37 is 259 - 256 = 3. The changing pattern shows a
  // lost or shifted byte.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 7);
  // One value of each kind. The integer needs more than 32 bits, so narrowing on the way would
  // show, and 0.5 is exact in binary, so it can be compared with ==.
  std::vector<Value> args{int64_t{1} << 40, 0.5, std::string("Play 7;Play 9"), picture};
  b.client.Call(1, "AskJoinRoom", Target::Master, args);
  a.client.Call(1, "SendStartGame", Target::All, {});
  // The call to the master reaches a alone and the call to all reaches its sender too, which makes
  // two for a and one for b.
  ASSERT_TRUE(Until([&] { return a.calls.size() == 2 && b.calls.size() == 1; }));
  // The two calls come from different clients, so their order of arrival is not fixed and the call
  // is looked up by name.
  auto ask = std::find_if(a.calls.begin(), a.calls.end(),
                          [](auto& c) { return c.method == "AskJoinRoom"; });
  ASSERT_NE(ask, a.calls.end());
  EXPECT_EQ(ask->args, args);
  EXPECT_EQ(ask->sender, b.client.localActor());
  EXPECT_EQ(b.calls[0].method, "SendStartGame");
  EXPECT_EQ(b.calls[0].sender, a.client.localActor());

  int view = a.client.CreateView("PreSyncServer");
  ASSERT_GT(view, 0);
  // The id is there on return, but the event has to be waited for, on the creator's side as well.
  ASSERT_TRUE(Until([&] { return a.views.size() == 1 && b.views.size() == 1; }));
  EXPECT_EQ(b.views[0].viewId, view);
  EXPECT_EQ(b.views[0].owner, a.client.localActor());
  EXPECT_EQ(b.views[0].templateName, "PreSyncServer");

  // Two items in one frame: only the newest goes out.
  a.client.WriteState(view, {1});
  a.client.WriteState(view, picture);
  b.client.WriteState(view, {9});  // not its view: refused on the spot
  ASSERT_TRUE(Until([&] { return !b.states.empty(); }));
  Pump(20);  // time for a second item, were one sent
  EXPECT_EQ(b.states.size(), 1u);
  EXPECT_EQ(b.states[0].item, picture);
  // The owner gets no echo of its own items, and b's refused item did not reach it either.
  EXPECT_TRUE(a.states.empty());

  a.client.LeaveRoom();
  ASSERT_TRUE(Until([&] { return b.Saw("viewDestroyed"); }));
}

TEST_F(RoomClientTest, RefusalsReachTheirCallbacksAndTagsKeepApart) {
  ConnectBoth("v2.0");
  a.client.CreateRoom("Lane", 2);
  ASSERT_TRUE(Until([&] { return a.client.inRoom(); }));
  b.client.JoinRoom("Lane");
  b.client.JoinRandom();  // ignored: a join is under way
  ASSERT_TRUE(Until([&] { return !b.seen.empty() && b.seen.back().starts_with("joinFailed"); }));
  EXPECT_FALSE(b.client.inRoom());
  // PairAtRandom is not used in this test, so the failure is still recorded and no room is made in
  // answer to it.
  b.client.JoinRandom();
  ASSERT_TRUE(Until([&] { return b.Saw("randomJoinFailed"); }));
  b.client.CreateRoom("Lane", 2);  // free in its own lobby
  ASSERT_TRUE(Until([&] { return b.client.inRoom(); }));
  EXPECT_EQ(server.counts().rooms, 2u);
}

TEST_F(RoomClientTest, PingIsMeasured) {
  EXPECT_EQ(a.client.pingMs(), -1);
  ConnectBoth();
  // Zero counts as measured, since a round trip within one machine can take less than a
  // millisecond.
  ASSERT_TRUE(Until([&] { return a.client.pingMs() >= 0; }));
  EXPECT_LT(a.client.pingMs(), 1000);
}

TEST_F(RoomClientTest, ServerGoneEndsInDisconnected) {
  ConnectBoth();
  PairAtRandom();
  server.Stop();
  ASSERT_TRUE(Until([&] { return a.Saw("disconnected") && b.Saw("disconnected"); }));
  EXPECT_FALSE(a.client.connected());
  EXPECT_FALSE(a.client.inRoom());
  EXPECT_FALSE(a.reason.empty());
  // Exactly once, and a new Connect to nothing fails cleanly too.
  a.seen.clear();
  // The history was cleared just before, as the earlier entry would end the wait at once.
  a.client.Connect("ws://127.0.0.1:1", "v1.0");
  ASSERT_TRUE(Until([&] { return a.Saw("disconnected"); }));
  EXPECT_EQ(std::count(a.seen.begin(), a.seen.end(), "disconnected"), 1);
  EXPECT_NE(a.reason.find("cannot reach"), std::string::npos) << a.reason;
}

// The module of a world moves on with the world's frames, with no Poll of the game's own.
using RoomClientInWorld = testing_support::WorldFixture;
TEST_F(RoomClientInWorld, MovesOnWithTheFrames) {
  rooms::TestRoomServer server;
  auto& client = RoomClient::Of(world());
  EXPECT_EQ(&client, &RoomClient::Of(world()));
  bool created = false;
  // The room is requested from inside a callback, so the client has to accept new requests while
  // it is delivering events.
  client.events().connected = [&] { client.CreateRoom("", 2); };
  client.events().roomCreated = [&] { created = true; };
  client.Connect(server.address(), "v1.0");
  EXPECT_TRUE(PollUntil([&] { StepFrames(1); }, [&] { return created; }));
  EXPECT_TRUE(client.isMaster());
}

TEST(RoomClient, BadAddressesAndDisconnectReportOnTheNextPoll) {
  // A wrong scheme, a missing host, a port above 65535 and a wss address. One Poll is enough for
  // each, so the refusal does not wait for the network.
  for (std::string address : {"http://127.0.0.1:8640", "ws://", "ws://host:99999", "wss://x:1"}) {
    Player p("p");
    p.client.Connect(address, "v1.0");
    EXPECT_TRUE(p.seen.empty()) << "callbacks wait for Poll";
    p.client.Poll();
    EXPECT_TRUE(p.Saw("disconnected")) << address;
  }
  rooms::TestRoomServer server;
  Player p("p");
  p.client.Connect(server.address(), "v1.0");
  ASSERT_TRUE(PollUntil([&] { p.client.Poll(); }, [&] { return p.client.connected(); }));
  p.client.Disconnect();
  // Disconnect itself calls nothing back: the last entry changes with the Poll that follows.
  EXPECT_TRUE(p.seen.back() == "connected");
  p.client.Poll();
  EXPECT_EQ(p.reason, "disconnected by the game");
  // The step is empty on purpose: the server must lose the peer without further polling of the
  // client.
  EXPECT_TRUE(PollUntil([] {}, [&] { return server.counts().peers == 0; }));
}

TEST(RoomClient, AServerThatSpeaksGarbageIsLeft) {
  // A WebSocket server that answers the hello with bytes of no message kind.
  namespace net = boost::asio;
  namespace websocket = boost::beast::websocket;
  net::io_context ioc;
  // Port 0 lets the system choose a free port, which is read back for the client's address.
  net::ip::tcp::acceptor acceptor(ioc, {net::ip::make_address("127.0.0.1"), 0});
  int port = acceptor.local_endpoint().port();
  std::optional<websocket::stream<net::ip::tcp::socket>> peer;
  boost::beast::flat_buffer hello;
  std::vector<uint8_t> garbage{0xee, 1, 2, 3};
  // Each step starts the next from its completion handler: TCP accept, WebSocket handshake,
  // reading the hello, and then the reply. The stream, both buffers and the acceptor live outside
  // the handlers because the operations use them after these calls return.
  acceptor.async_accept([&](boost::system::error_code ec, net::ip::tcp::socket s) {
    ASSERT_FALSE(ec);
    peer.emplace(std::move(s));
    peer->async_accept([&](boost::system::error_code) {
      peer->async_read(hello, [&](boost::system::error_code, size_t) {
        peer->binary(true);
        peer->async_write(net::buffer(garbage), [](boost::system::error_code, size_t) {});
      });
    });
  });
  Player p("p");
  p.client.Connect("ws://127.0.0.1:" + std::to_string(port), "v1.0");
  ASSERT_TRUE(PollUntil(
      [&] {
        // Client and server take turns on this thread. Blocking on either one would stall the
        // handshake, which needs both.
        p.client.Poll();
        ioc.poll();
      },
      [&] { return p.Saw("disconnected"); }));
  EXPECT_NE(p.reason.find("cannot read"), std::string::npos) << p.reason;
  // An open WebSocket is not enough for the connected event; the reply to the hello must be
  // readable first.
  EXPECT_FALSE(p.Saw("connected"));
}

}  // namespace
