/*
 * Checks the room server's rules by playing several peers against one hub inside a single thread.
 * A test sends encoded messages as a peer, the hub answers through that peer's fake link, and the
 * decoded answers pile up there until they are cleared. Counts and at(0) therefore refer to what
 * arrived since the last Clear, which Pair also calls at its end. Time moves only when a test
 * changes the harness's clock, so rate limits, timeouts and list intervals are exact.
 */
#include "roomd/RoomHub.h"

#include <random>

#include "HubHarness.h"

namespace roomd_test {
namespace {

using engine::rooms::OwnedViewId;
using engine::rooms::Target;
using engine::rooms::Value;

using Hub = HubHarness;

TEST_F(Hub, RandomJoinFailsWithoutRoomThenPairsWithTheCreatedOne) {
  int a = Join(1), b = Join(2);
  Send(1, proto::JoinRandom{});
  auto refused = Got<proto::Refused>(1);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].refusal, proto::Refusal::NoRandomRoom);

  Send(1, proto::CreateRoom{"", 2});  // the server names it
  auto made = Got<proto::RoomJoined>(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0].created);
  EXPECT_FALSE(made[0].name.empty());
  EXPECT_EQ(made[0].master, a);

  Send(2, proto::JoinRandom{});
  auto joined = Got<proto::RoomJoined>(2);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_FALSE(joined[0].created);
  EXPECT_EQ(joined[0].name, made[0].name);
  // The actor list is in join order, with the maker first, and the joiner finds itself in it.
  EXPECT_EQ(joined[0].actors, (std::vector<int32_t>{a, b}));
  EXPECT_EQ(joined[0].master, a);
  EXPECT_EQ(Got<proto::OtherJoined>(1).at(0).actor, b);

  // The room is full now: a third player finds nothing at random.
  Join(3);
  Send(3, proto::JoinRandom{});
  EXPECT_EQ(Got<proto::Refused>(3).at(0).refusal, proto::Refusal::NoRandomRoom);
  EXPECT_EQ(hub().counts().rooms, 1u);
}

// The name "Room2" is taken by a player before the server picks any, so the server's own choice
// has to step around names already in use. Three different names in the set prove it did, whatever
// they are.
TEST_F(Hub, ServerChosenNamesAreUniqueAndNamedRoomsRefuseTheirName) {
  Join(1), Join(2), Join(3);
  Send(1, proto::CreateRoom{"Room2", 2});  // a name the server might choose itself
  Send(2, proto::CreateRoom{"", 2});
  Send(3, proto::CreateRoom{"", 2});
  std::set<std::string> names;
  for (auto id : {1, 2, 3}) names.insert(Got<proto::RoomJoined>(id).at(0).name);
  EXPECT_EQ(names.size(), 3u);
  EXPECT_TRUE(names.count("Room2"));

  Join(4);
  Send(4, proto::CreateRoom{"Room2", 2});
  EXPECT_EQ(Got<proto::Refused>(4).at(0).refusal, proto::Refusal::NameTaken);
  EXPECT_TRUE(Got<proto::RoomJoined>(4).empty());
  // Names with spaces and any script are names like others.
  Send(4, proto::CreateRoom{"my room ä", 2});
  EXPECT_EQ(Got<proto::RoomJoined>(4).at(0).name, "my room ä");
}

// Sets up three rooms that cannot be entered, each for its own reason, and lets peer 5 try them
// from the lobby. A refused peer stays in the lobby, which is why the same peer can go through all
// the cases.
TEST_F(Hub, JoinByNameRefusals) {
  Pair({1, 2}, "Full");
  Join(3);
  Send(3, proto::CreateRoom{"Shut", 3});
  Send(3, proto::CloseRoom{});
  Join(4);
  Send(4, proto::CreateRoom{"Mine", 1});  // full with its maker alone
  struct Case {
    std::string name;
    proto::Refusal refusal;
  } cases[] = {
      {"Nowhere", proto::Refusal::NoSuchRoom},
      {"Full", proto::Refusal::RoomFull},
      {"Shut", proto::Refusal::RoomClosed},
      {"full", proto::Refusal::NoSuchRoom},  // names are exact
  };
  Join(5);
  for (const auto& c : cases) {
    // Dropping the earlier answers lets the size check below see exactly one refusal for this
    // case.
    Link(5).got.clear();
    Send(5, proto::JoinRoom{c.name});
    auto r = Got<proto::Refused>(5);
    ASSERT_EQ(r.size(), 1u) << c.name;
    EXPECT_EQ(r[0].refusal, c.refusal) << c.name;
    EXPECT_TRUE(Got<proto::RoomJoined>(5).empty()) << c.name;
  }
  // A closed room is not picked at random either; one in a room cannot join another.
  Send(5, proto::JoinRandom{});
  // Here "Full" has 2 of 2 players, "Mine" 1 of 1, and "Shut" has 1 of 3 but is closed, so no room
  // is left for a random join.
  EXPECT_EQ(Got<proto::Refused>(5).back().refusal, proto::Refusal::NoRandomRoom);
  Send(4, proto::JoinRoom{"Full"});
  EXPECT_EQ(Got<proto::Refused>(4).back().refusal, proto::Refusal::NotInLobby);
}

// The tag given in the hello separates players into lobbies. A room of another tag is missing from
// the list, is not picked at random and counts as unknown by name, so its refusal is NoSuchRoom.
TEST_F(Hub, VersionTagsNeverMeet) {
  Join(1, "v1.0");
  Send(1, proto::CreateRoom{"R", 2});
  Join(2, "v2.0");
  EXPECT_TRUE(Got<proto::RoomList>(2).at(0).rooms.empty());
  Send(2, proto::JoinRandom{});
  Send(2, proto::JoinRoom{"R"});
  auto r = Got<proto::Refused>(2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].refusal, proto::Refusal::NoRandomRoom);
  EXPECT_EQ(r[1].refusal, proto::Refusal::NoSuchRoom);
  // The same name is free in the other lobby.
  Send(2, proto::CreateRoom{"R", 2});
  EXPECT_EQ(Got<proto::RoomJoined>(2).size(), 1u);
  // The hub counts rooms over all tags, so the two rooms named "R" are both in the number.
  EXPECT_EQ(hub().counts().rooms, 2u);
}

TEST_F(Hub, MasterLeavingPassesMasterInJoinOrder) {
  auto actors = Pair({1, 2, 3}, "R", 3);
  Send(1, proto::LeaveRoom{});
  EXPECT_TRUE(Link(1).Has<proto::RoomLeft>());
  EXPECT_TRUE(Link(1).Has<proto::RoomList>());  // back in the lobby
  for (auto id : {2, 3}) {
    EXPECT_EQ(Got<proto::OtherLeft>(id).at(0).actor, actors[0]);
    EXPECT_EQ(Got<proto::MasterChanged>(id).at(0).actor, actors[1]);
  }
  Clear();
  // Close stands for a lost connection, where the peer itself sends no LeaveRoom.
  hub().Close(2, "reset");  // a vanished master passes it on just the same
  EXPECT_EQ(Got<proto::MasterChanged>(3).at(0).actor, actors[2]);
  // A player that is not the master leaving changes no master.
  Send(1, proto::JoinRoom{"R"});
  Clear();
  Send(1, proto::LeaveRoom{});
  EXPECT_FALSE(Link(3).Has<proto::MasterChanged>());
  // Peer 3 is the last one in the room, and a room without players ends.
  hub().Close(3, "reset");
  EXPECT_EQ(hub().counts().rooms, 0u);
}

TEST_F(Hub, CallsReachTheirTargets) {
  auto actors = Pair({1, 2, 3}, "R", 3);
  std::vector<Value> args{int64_t{-5}, 2.5, std::string("name"), std::vector<uint8_t>{1, 2}};
  struct Case {
    Target target;
    roomd::PeerId from;
    std::set<roomd::PeerId> reached;
  } cases[] = {
      {Target::All, 2, {1, 2, 3}},
      {Target::Others, 2, {1, 3}},
      {Target::Master, 2, {1}},
      {Target::Master, 1, {1}},  // the master calling the master calls itself
  };
  for (const auto& c : cases) {
    Clear();
    Send(c.from, proto::Call{1, c.target, "AskJoinRoom", args});
    for (roomd::PeerId id : {1, 2, 3}) {
      auto calls = Got<proto::CallFrom>(id);
      // The expected number of calls is 1 for a peer in the set and 0 for one outside it, so a
      // call delivered twice fails as well.
      ASSERT_EQ(calls.size(), c.reached.count(id)) << int(c.target) << " peer " << id;
      if (calls.empty()) continue;
      // Pair returns the actors in the order of the ids, so peer 1 is at index 0 and peer 2 at
      // index 1.
      EXPECT_EQ(calls[0].sender, actors[c.from - 1]);
      EXPECT_EQ(calls[0].viewId, 1);
      EXPECT_EQ(calls[0].method, "AskJoinRoom");
      EXPECT_EQ(calls[0].args, args);
    }
  }
}

// The room takes three players but starts with two, which leaves a place for the later joiner.
// View 5 is a scene view that nobody creates: the master may write its state, while a created view
// takes state from its owner.
TEST_F(Hub, StateComesOnlyFromTheOwnerAndIsReplayedToLaterJoiners) {
  auto actors = Pair({1, 2}, "R", 3);
  int view = OwnedViewId(actors[0], 1);
  Send(1, proto::CreateView{view, "PreSyncServer"});
  for (auto id : {1, 2}) {
    auto created = Got<proto::ViewCreated>(id);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].owner, actors[0]);
    EXPECT_EQ(created[0].templateName, "PreSyncServer");
  }
  Send(2, proto::State{view, {9, 9}});  // not the owner
  Send(2, proto::State{5, {7}});        // a scene view, not the master
  EXPECT_TRUE(Got<proto::StateFrom>(1).empty());
  Send(1, proto::State{view, {1, 2, 3}});
  Send(1, proto::State{5, {4}});
  EXPECT_TRUE(Got<proto::StateFrom>(1).empty());  // never echoed to the writer
  auto items = Got<proto::StateFrom>(2);
  // Only the two writes by peer 1 arrive, in the order they were sent. The writes by peer 2 were
  // ignored.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].item, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(items[0].owner, actors[0]);

  // A later joiner gets the view and the newest items.
  Join(3);
  Send(3, proto::JoinRoom{"R"});
  EXPECT_EQ(Got<proto::ViewCreated>(3).size(), 1u);
  // One item belongs to the created view and one to scene view 5, so the state of both kinds is
  // kept for joiners.
  EXPECT_EQ(Got<proto::StateFrom>(3).size(), 2u);

  // Its owner leaving destroys the view for the others, and for the next joiner.
  Send(1, proto::LeaveRoom{});
  EXPECT_EQ(Got<proto::ViewDestroyed>(2).at(0).viewId, view);
  // The count is zero although scene view 5 has had state, so it covers created views only.
  EXPECT_EQ(hub().counts().views, 0u);
}

TEST_F(Hub, APeerActsOnlyInItsOwnRoom) {
  auto ab = Pair({1, 2}, "A");
  Join(3), Join(4);
  Send(3, proto::CreateRoom{"B", 2});
  Send(4, proto::JoinRoom{"B"});
  // The welcome is still in the link because peer 3 joined after Pair's Clear. It has to be read
  // before the Clear below.
  int cActor = Got<proto::Welcome>(3).at(0).actor;
  int cView = OwnedViewId(cActor, 1);
  Send(3, proto::CreateView{cView, "T"});
  Clear();

  Send(1, proto::Call{cView, Target::All, "Hit", {}});  // a view of room B
  Send(1, proto::State{cView, {1}});
  Send(1, proto::DestroyView{cView});
  Send(2, proto::CloseRoom{});  // not the master of A
  for (auto id : {3, 4}) EXPECT_TRUE(Link(id).got.empty()) << id;
  // The view of room B is still there, so the DestroyView from room A had no effect.
  EXPECT_EQ(hub().counts().views, 1u);

  // Forging a view id of another actor drops the forger, and only it.
  Send(1, proto::CreateView{OwnedViewId(cActor, 2), "T"});
  EXPECT_TRUE(Link(1).dropped);
  EXPECT_EQ(Got<proto::OtherLeft>(2).at(0).actor, ab[0]);
  for (auto id : {3, 4}) EXPECT_TRUE(Link(id).got.empty()) << id;
  EXPECT_FALSE(Link(2).dropped);
}

// The hub does not remove anyone on a kick. The call is passed on like any other, and peer 2 is
// out of the room only once it sends LeaveRoom itself.
TEST_F(Hub, KickIsACallThatTheKickedPlayerAnswersByLeaving) {
  auto actors = Pair({1, 2});
  Send(1, proto::CloseRoom{});  // the race begins
  Send(1, proto::Call{1, Target::Others, "SendKickPlayer", {std::string("Play7")}});
  ASSERT_EQ(Got<proto::CallFrom>(2).size(), 1u);
  Send(2, proto::LeaveRoom{});
  EXPECT_EQ(Got<proto::OtherLeft>(1).at(0).actor, actors[1]);
  EXPECT_FALSE(Link(1).Has<proto::MasterChanged>());
  EXPECT_TRUE(Link(1).Has<proto::RoomClosed>());
  EXPECT_TRUE(Link(2).Has<proto::RoomClosed>());
  // The closed room lives on with its master as the one player left.
  EXPECT_EQ(hub().counts().rooms, 1u);
}

TEST_F(Hub, ProtocolFaultsDropThePeerAndLeaveOthersUnharmed) {
  // A fixed seed gives the same noise in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint8_t> noise(64);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  noise[0] = 0xee;  // no such kind
  struct Case {
    const char* name;
    std::function<void(Hub&, int actor)> act;
  } cases[] = {
      {"noise", [&](Hub& h, int) { h.SendRaw(1, noise); }},
      {"truncated",
       [](Hub& h, int) {
         h.SendRaw(1, {static_cast<uint8_t>(9), 1, 0});
       }},
      {"a server's message", [](Hub& h, int) { h.Send(1, proto::Welcome{5}); }},
      {"hello twice",
       [](Hub& h, int) {
         h.Send(1, proto::Hello{proto::kProtocolVersion, "v1.0"});
       }},
      {"a taken view id",
       [](Hub& h, int actor) {
         h.Send(1, proto::CreateView{OwnedViewId(actor, 3), "T"});
         h.Send(1, proto::CreateView{OwnedViewId(actor, 3), "T"});
       }},
  };
  for (const auto& c : cases) {
    // The hub was given raw pointers to these links, so they may be destroyed only when it has no
    // peers left. The checks at the end of each round look for exactly that, and ids 1 and 2 are
    // then used again.
    links.clear();
    auto actors = Pair({1, 2});
    c.act(*this, actors[0]);
    EXPECT_TRUE(Link(1).dropped) << c.name;
    EXPECT_FALSE(Link(2).dropped) << c.name;
    auto left = Got<proto::OtherLeft>(2);
    ASSERT_EQ(left.size(), 1u) << c.name;
    // Peer 1 made the room and was its master, so dropping it has to pass the master on to peer 2.
    EXPECT_EQ(Got<proto::MasterChanged>(2).at(0).actor, actors[1]) << c.name;
    Send(2, proto::LeaveRoom{});
    hub().Close(2, "done");
    EXPECT_EQ(hub().counts().peers, 0u) << c.name;
    EXPECT_EQ(hub().counts().rooms, 0u) << c.name;
  }
  // Before its hello a peer may say nothing else; another protocol number is refused.
  links[9] = std::make_unique<FakeLink>();
  // The peer is opened by hand because Join would say hello for it.
  hub().Open(9, links[9].get(), "test");
  Send(9, proto::JoinRandom{});
  EXPECT_TRUE(Link(9).dropped);
  links[10] = std::make_unique<FakeLink>();
  hub().Open(10, links[10].get(), "test");
  Send(10, proto::Hello{proto::kProtocolVersion + 1, "v1.0"});
  EXPECT_TRUE(Link(10).dropped);
  EXPECT_NE(Link(10).dropReason.find("protocol"), std::string::npos);
}

TEST_F(Hub, FloodingAndNotReadingAreDropped) {
  Pair({1, 2});
  // A steady 100 messages a second is fine; 400 at once is a flood.
  for (int i = 0; i < 400; ++i) {
    // The clock moves 10 ms for each message, so the 400 messages are spread over 4 seconds. In
    // the next loop it stands still and the same number arrives in no time at all.
    now += 0.01;
    Send(1, proto::Ping{static_cast<uint64_t>(i)});
  }
  EXPECT_FALSE(Link(1).dropped);
  for (int i = 0; i < 400 && !Link(1).dropped; ++i) Send(1, proto::Ping{1});
  EXPECT_TRUE(Link(1).dropped);
  EXPECT_EQ(Link(1).dropReason, "flooding");

  Pair({3, 4}, "S");
  // The link now reports 64 MiB waiting to be sent. The hub acts on this when it next has
  // something for peer 4, which is the call below.
  Link(4).queued = 64u << 20;  // its socket takes nothing any more
  Send(3, proto::Call{1, Target::Others, "X", {}});
  EXPECT_TRUE(Link(4).dropped);
  EXPECT_EQ(Got<proto::OtherLeft>(3).size(), 1u);
  EXPECT_FALSE(Link(3).dropped);
}

// The clock runs for 20 seconds in steps of one, and peer 2 sends a ping in each step while peer 1
// says nothing after joining.
TEST_F(Hub, SilentPeersAreDroppedAndTalkingOnesKept) {
  auto actors = Pair({1, 2});
  for (int second = 0; second < 20; ++second) {
    now += 1;
    Send(2, proto::Ping{1});
    hub().Tick();
  }
  EXPECT_TRUE(Link(1).dropped);
  EXPECT_FALSE(Link(2).dropped);
  EXPECT_EQ(Got<proto::OtherLeft>(2).at(0).actor, actors[0]);
  EXPECT_EQ(hub().counts().peers, 1u);
}

TEST_F(Hub, LobbyListsRoomsOfItsTagAtMostEveryInterval) {
  Join(1);
  Join(2, "other");
  // Clearing removes the lists that came with the hello, so the counts below cover later ones
  // only.
  Clear();
  Join(3);
  Send(3, proto::CreateRoom{"R", 2});
  hub().Tick();
  auto lists = Got<proto::RoomList>(1);
  ASSERT_EQ(lists.size(), 1u);
  // The entry reads as one player of at most two, in a room that is open.
  EXPECT_EQ(lists[0].rooms, (std::vector<engine::rooms::RoomInfo>{{"R", 1, 2, true}}));
  EXPECT_TRUE(Got<proto::RoomList>(2).empty());
  Send(3, proto::CloseRoom{});
  // The first list went out at time 0. At 0.2 the closing is held back, at 1.2 it is sent, and at
  // 2.2 there is no change to send, which makes two lists in all.
  now += 0.2;
  hub().Tick();
  EXPECT_EQ(Got<proto::RoomList>(1).size(), 1u);  // the last list went out just now
  now += 1;
  hub().Tick();
  // A closed room stays in the list and is only marked as not open.
  EXPECT_FALSE(Got<proto::RoomList>(1).back().rooms.at(0).open);
  now += 1;
  hub().Tick();  // nothing changed: nothing sent
  EXPECT_EQ(Got<proto::RoomList>(1).size(), 2u);
}

}  // namespace
}  // namespace roomd_test
