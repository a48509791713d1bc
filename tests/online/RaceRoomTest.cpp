// The race against the real room server in this process: the game on one side, and on the
// other rivals that speak the room protocol as the game does (bare room clients driven by the
// test). Pairing at random and its countdown, the handshake and who may steer it, avatars and
// live pictures, the ways a race or a wait ends, and the lobby's rooms.
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "GameFixture.h"
#include "TestRoomServer.h"
#include "engine/image/ImageCodec.h"
#include "engine/rooms/RoomClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "online/ButtonRoom.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageResultOnline.h"
#include "online/MessageRoom.h"
#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;
using engine::rooms::RoomClient;
using engine::rooms::Target;
using engine::rooms::Value;
using testing_support::GameFixture;

// Both sides address the manager's calls to this view id. A rival sends its calls there and keeps
// only the calls that arrive there.
constexpr int kManagerView = 1;

// A player on another device, as the test drives it.
struct Rival {
  // One call as it arrived, with its arguments copied, so a test can look at it long after the
  // event.
  struct Received {
    std::string method;
    int sender;
    std::vector<Value> args;
  };

  // The handlers are set before Connect, so no event can come in unheard. They capture `this`, so
  // a Rival must stay at one address for its whole life. The fixture therefore holds each one by
  // pointer.
  Rival(const std::string& address, std::string playerName, const std::string& tag = "v1.0")
      : name(std::move(playerName)) {
    auto& on = client.events();
    on.roomCreated = [this] { created = true; };
    // The tests also wait for this flag after CreateRoom: a player who makes a room is in it as
    // well.
    on.roomJoined = [this] { joined = true; };
    on.roomLeft = [this] { joined = false; };
    on.randomJoinFailed = [this] { randomFailed = true; };
    on.joinFailed = [this](const std::string& reason) {
      // An empty reason is stored as "?", because the tests take an empty joinFailure to mean that
      // no join has failed.
      joinFailure = reason.empty() ? "?" : reason;
    };
    on.otherPlayerLeft = [this](int) { ++othersLeft; };
    on.call = [this](int view, const std::string& method, int sender,
                     const std::vector<Value>& args) {
      if (view == kManagerView) calls.push_back({method, sender, args});
    };
    on.viewCreated = [this](int view, const std::string& templ, int) { views[view] = templ; };
    on.state = [this](int, int, const std::vector<uint8_t>& item) {
      // States of every view add to one count, and only the newest item is kept.
      ++states;
      lastState = item;
    };
    client.Connect(address, tag);
  }

  // What the game's own manager does in reply, for the rival's side of the handshake.
  void Poll() {
    client.Poll();
    // With answers off the calls are still recorded, but `answered` stands still. Turning answers
    // on later would reply to the whole backlog at the next Poll.
    if (!answerHandshake) return;
    for (; answered < calls.size(); ++answered) {
      const Received& c = calls[answered];
      // The rival obeys only its room's master, as the game does. AskJoinRoom is let through
      // because it comes from a player who has just joined. A skipped call still moves `answered`
      // on, so it is not looked at again.
      if (c.sender != client.masterActor() && c.method != "AskJoinRoom") continue;
      if (c.method == "AskJoinRoom" && client.isMaster()) {
        // The reply lists the master first and the newcomer second, joined by a semicolon: a rival
        // named "Boss" that is asked by "Hero" sends "Boss;Hero". An argument that is not text
        // gets no reply.
        if (const auto* joining = std::get_if<std::string>(&c.args.at(0)))
          Send("SendJoinRoom", Target::Others, {name + ";" + *joining});
      } else if (c.method == "SendSyncServer") {
        // The view is made before the master is told, since the master may start the race as soon
        // as SendSyncClient reaches it. The id is kept because the test writes its live pictures
        // to that view.
        ownView = client.CreateView("PreSyncClient");
        client.Call(kManagerView, "SendSyncClient", Target::Master, {});
      }
    }
  }
  int Count(const std::string& method) const {
    // Counts over everything received since the rival was made, so a test that expects exactly one
    // call also proves that no second one has come so far.
    int n = 0;
    for (const Received& c : calls) n += c.method == method;
    return n;
  }
  // Searches from the newest call backwards. The pointer leads into `calls`, so use it before the
  // next Poll, which may add a call and move the vector's contents.
  const Received* Last(const std::string& method) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->method == method) return &*it;
    return nullptr;
  }
  void Send(const std::string& method, Target target, std::vector<Value> args = {}) {
    client.Call(kManagerView, method, target, std::move(args));
  }

  RoomClient client;
  std::string name;
  bool created = false, joined = false, randomFailed = false, answerHandshake = true;
  std::string joinFailure;
  int othersLeft = 0, states = 0, ownView = 0;
  std::vector<uint8_t> lastState;
  std::vector<Received> calls;
  // Index of the first call in `calls` that Poll has not yet handled; it only grows, so each call
  // is answered at most once.
  size_t answered = 0;
  std::map<int, std::string> views;
};

// Owns the server and the rivals, and drives the game and the rivals from one thread. A rival
// receives and answers only while Until or Settle is running, so between those calls a test can
// line up several messages without a reply slipping in.
class RaceRoom : public GameFixture {
 protected:
  void SetUp() override {
    server_ = std::make_unique<rooms::TestRoomServer>();
    // The address is set before the scene loads, so the game cannot look it up too early.
    // Connecting also reads it again later: one test changes it in the middle of a search.
    setenv("LANERUSH_ROOM_SERVER", server_->address().c_str(), 1);
    LoadMainScene();
    Modules::gameGuide = "NO";
    // This name comes back in the player lists, the join calls and the kicks, so the tests compare
    // against "Hero" throughout.
    Modules::namePlayOnline = "Hero";
    page = PageMainGame::Main();
    manager = NetworkMagnager::Main();
    // A fatal failure in SetUp keeps the test body from running, so the tests use `manager`
    // without checking it.
    ASSERT_NE(manager, nullptr);
    find = page->findOpponentsBox->GetComponent<MessageFindOpponent>();
    effect = Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>();
  }
  void StopServer() { server_->Stop(); }
  const std::string& ServerAddress() const { return server_->address(); }
  void TearDown() override {
    // The rivals' clients go while the server still exists; the server itself is destroyed later,
    // with the fixture.
    rivals_.clear();
    unsetenv("LANERUSH_ROOM_SERVER");
  }

  // The reference stays valid while more rivals are added, because the vector holds pointers and
  // only those move. The rival is in the lobby on return, ready to make or join a room. EXPECT is
  // used since ASSERT cannot stand in a function that returns a value.
  Rival& AddRival(const std::string& name, const std::string& tag = "v1.0") {
    rivals_.push_back(std::make_unique<Rival>(server_->address(), name, tag));
    Rival& r = *rivals_.back();
    EXPECT_TRUE(Until([&] { return r.client.inLobby(); }));
    return r;
  }
  // Game frames of 1/60 s with the rivals polled between them, until `done` or `seconds` of
  // wall time (every wait here is a few round trips on loopback).
  template <class Done>
  bool Until(Done done, double seconds = 10) {
    // The limit is wall time, because the server's answers do not follow the game's clock. `done`
    // is tested before each frame, so a condition that already holds costs no frame, and what a
    // rival does in its Poll is seen before the next frame.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      StepFrames(1);
      for (auto& r : rivals_) r->Poll();
      // Gives the server time to work between frames instead of spinning.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }
  // Wall time passing with the game and the rivals running.
  void Settle(double seconds) {
    // The condition never holds, so Until runs to its limit; its false result means nothing here.
    Until([] { return false; }, seconds);
  }
  RoomClient& rooms() { return RoomClient::Of(world()); }
  bool Racing() const { return Modules::startViewOnline; }

  // The game searches and makes a room; `rival` joins it at random; both count down and race.
  void RaceAsMaster(Rival& rival) {
    // A failed ASSERT in this helper returns from the helper only. The rival needs answerHandshake
    // on, since its reply to SendSyncServer comes from Poll.
    page->ButtonOnlineClick();
    ASSERT_TRUE(Until([&] { return rooms().inRoom(); }));
    // The rival joins only once the game's room exists. Joining at random earlier would find
    // nothing and fail.
    rival.client.JoinRandom();
    ASSERT_TRUE(Until([&] { return Racing(); }));
  }
  // The rival makes a room, the game's search joins it; the rival, master, starts the race.
  void RaceAsClient(Rival& rival) {
    // The rival's room must stand before the search begins, or the game would find none and become
    // master itself. Poll then answers the game's AskJoinRoom with both names, which is what fills
    // listNamePlayer, so answerHandshake must be on.
    rival.client.CreateRoom("", 2);
    ASSERT_TRUE(Until([&] { return rival.joined; }));
    page->ButtonOnlineClick();
    ASSERT_TRUE(Until(
        [&] { return Modules::listNamePlayer.size() == 2 && rival.Count("SendNullAvatar") > 0; }));
    StartFromRival(rival);
  }
  // Plays the master's part of the start, in order: close the room, make the sending view, tell
  // the other side to make its own, wait for its SendSyncClient, then start the race for both. The
  // rival must be master with the game already in its room.
  void StartFromRival(Rival& rival) {
    rival.client.CloseRoom();
    rival.ownView = rival.client.CreateView("PreSyncServer");
    rival.Send("SendSyncServer", Target::Others);
    // The start must not overtake this answer: it shows that the game has handled SendSyncServer.
    ASSERT_TRUE(Until([&] { return rival.Count("SendSyncClient") > 0; }));
    rival.Send("SendStartGame", Target::All);
    ASSERT_TRUE(Until([&] { return Racing(); }));
  }

  PageMainGame* page = nullptr;
  NetworkMagnager* manager = nullptr;
  MessageFindOpponent* find = nullptr;
  RunEffectViewEnemy* effect = nullptr;

 private:
  std::unique_ptr<rooms::TestRoomServer> server_;
  std::vector<std::unique_ptr<Rival>> rivals_;
};

TEST_F(RaceRoom, ARandomPairingCountsDownStartsBothRunsSwapsPicturesAndTheRivalsDepartureWins) {
  Rival& rival = AddRival("Rival");
  rival.answerHandshake = true;
  page->ButtonOnlineClick();
  // Nobody waits yet: the random join fails and the search makes a room of two and waits.
  ASSERT_TRUE(Until([&] { return rooms().inRoom(); }));
  EXPECT_TRUE(rooms().isMaster());
  EXPECT_FALSE(rooms().room().name.empty());
  EXPECT_EQ(rooms().room().maxPlayers, 2);
  EXPECT_EQ(Modules::listNamePlayer, std::vector<std::string>{"Hero"});
  EXPECT_TRUE(find->iconLoading->activeSelf());
  // Two seconds alone in the room must neither end the search nor begin the countdown.
  Settle(2.0);  // it keeps checking, without a limit
  EXPECT_TRUE(rooms().inRoom());
  EXPECT_FALSE(find->numLoading->gameObject().activeSelf());

  rival.client.JoinRandom();
  ASSERT_TRUE(Until([&] { return rival.joined; }));
  // Joining as a bare client tells the game no name. This call does, and the game answers it with
  // the full list, "Hero;Rival", checked below.
  rival.Send("AskJoinRoom", Target::Master, {std::string("Rival")});
  engine::Texture face(64, 64, engine::PixelFormat::RGB8);
  for (int x = 0; x < 64; ++x) face.SetPixel(x, 10, engine::Color(1, 0, 0, 1));
  rival.Send("SendSyncAvatar", Target::Others, {engine::EncodeJpeg(face)});
  // A text is added only when it differs from the last one, and a hidden label counts as no text.
  // A digit that stays up for many frames is thus recorded once, and a skipped or repeated digit
  // would show in the list.
  std::vector<std::string> counted;
  ASSERT_TRUE(Until([&] {
    const std::string shown =
        find->numLoading->gameObject().activeSelf() ? find->numLoading->text() : "";
    if (!shown.empty() && (counted.empty() || counted.back() != shown)) counted.push_back(shown);
    return Racing();
  }));
  EXPECT_EQ(counted, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Hero", "Rival"}));
  ASSERT_NE(rival.Last("SendJoinRoom"), nullptr);
  EXPECT_EQ(std::get<std::string>(rival.Last("SendJoinRoom")->args.at(0)), "Hero;Rival");
  EXPECT_GE(rival.Count("SendNullAvatar"), 1);  // the game's player has no picture
  ASSERT_NE(Modules::fbEnemyAvatar, nullptr);
  EXPECT_EQ(Modules::fbEnemyAvatar->width(), 64);
  // The handshake, master first: the room closed, a sender each, the start to both.
  EXPECT_FALSE(rooms().room().open);
  EXPECT_EQ(rival.Count("SendSyncServer"), 1);
  EXPECT_EQ(rival.Count("SendStartGame"), 1);
  EXPECT_FALSE(page->findOpponentsBox->activeSelf());
  ASSERT_TRUE(manager->syncWrite);
  ASSERT_TRUE(manager->syncRead);
  // The master writes through its PreSyncServer object and reads from the other player's
  // PreSyncClient.
  EXPECT_EQ(manager->syncWrite->name(), "PreSyncServer(Clone)");
  EXPECT_EQ(manager->syncRead->name(), "PreSyncClient(Clone)");

  // A late comer finds the room closed.
  Rival& late = AddRival("Late");
  // Joining by name, not at random, aims at this very room, so the refusal arrives as joinFailure.
  late.client.JoinRoom(rooms().room().name);
  // Waits for either outcome, so a join that wrongly succeeds fails at the next line at once and
  // not after the full wait.
  ASSERT_TRUE(Until([&] { return !late.joinFailure.empty() || late.joined; }));
  EXPECT_FALSE(late.joined);

  // Live pictures both ways, ten a second.
  ASSERT_TRUE(Until([&] { return Modules::statusGame == StatusGame::play; }));
  // Several states, not one, show that the pictures keep coming.
  ASSERT_TRUE(Until([&] { return rival.states >= 3; }));
  engine::DecodedImage seen = engine::DecodeImage(rival.lastState);
  ASSERT_TRUE(seen.ok);
  EXPECT_EQ(seen.texture.width(), 60);
  EXPECT_EQ(seen.texture.height(), 80);
  // The rival sends a picture of the same size that the game sends, 60 by 80.
  const std::vector<uint8_t> picture =
      engine::EncodeJpeg(engine::Texture(60, 80, engine::PixelFormat::RGB8));
  auto* reader = manager->syncRead->GetComponent<SendViewEnemyNew>();
  ASSERT_TRUE(Until([&] {
    // The picture is written again on every pass until the reader has shown two, so the reader
    // must go on after its first. `ownView` was set by Poll when it answered SendSyncServer.
    rival.client.WriteState(rival.ownView, picture);
    return reader->picturesShown >= 2;
  }));
  EXPECT_TRUE(manager->imageShowLive->hasSprite());
  EXPECT_TRUE(Modules::panelViewEnemy->activeSelf());

  // The rival leaves mid-race: a win, and the game lets the room go too.
  rival.client.LeaveRoom();
  // Both are awaited together, since the result and the game's own departure need not fall in the
  // same frame.
  ASSERT_TRUE(Until([&] { return effect->statusRun && !rooms().inRoom(); }));
  EXPECT_TRUE(effect->mesWin);
  EXPECT_EQ(Modules::winNow, 1);
  EXPECT_EQ(Modules::loseNow, 0);
  EXPECT_EQ(Modules::totalWin, 1);
  EXPECT_FALSE(manager->syncWrite);
  EXPECT_TRUE(Modules::listNamePlayer.empty());
  // The result box is awaited apart from the effect, which is already running by now.
  ASSERT_TRUE(Until([&] { return Modules::resultOnlineBox->activeSelf(); }));
  EXPECT_EQ(Modules::statusGame, StatusGame::stop);
}

// Each half sends calls from the wrong role and then checks that nothing has changed. The two
// halves share one scene, and the first rival stays connected and polled through the second,
// because the fixture owns it.
TEST_F(RaceRoom, CallsThatSteerTheRoomCountOnlyFromItsMasterAndMastersCallsOnlyAtTheMaster) {
  {
    SCOPED_TRACE("the game is master, the rival is not");
    Rival& rival = AddRival("Rival");
    manager->Connect();
    ASSERT_TRUE(Until([&] { return rooms().inLobby(); }));
    rooms().CreateRoom("Steer", 2);  // no search box: no countdown, the test speaks
    ASSERT_TRUE(Until([&] { return rooms().inRoom(); }));
    rival.client.JoinRoom("Steer");
    ASSERT_TRUE(Until([&] { return rival.joined; }));
    rival.Send("AskJoinRoom", Target::Master, {std::string("Rival")});
    // The first name must be in the list before the second is sent, so the list's final content
    // shows which of the two was taken.
    ASSERT_TRUE(Until([&] { return Modules::listNamePlayer.size() == 2; }));
    rival.Send("AskJoinRoom", Target::Master, {std::string("Again")});  // one name each
    // From here on each call would leave a trace if it were obeyed: a race begun, three names in
    // the list, the game out of the room, a reading view with a SendSyncClient in return. The
    // avatar call carries text where picture bytes belong and must do no harm.
    rival.Send("SendStartGame", Target::All);
    rival.Send("SendJoinRoom", Target::Others, {std::string("X;Y;Z")});
    rival.Send("SendKickPlayer", Target::Others, {std::string("Hero")});
    rival.Send("SendSyncServer", Target::Others);
    rival.Send("SendSyncAvatar", Target::Others, {std::string("not a picture")});
    rival.Send("SendNullAvatar", Target::Others, {});
    // Ignored calls give no event to wait for, so a stretch of time has to pass before the checks.
    Settle(0.5);
    EXPECT_FALSE(Racing());
    EXPECT_TRUE(rooms().inRoom());
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Hero", "Rival"}));
    EXPECT_FALSE(manager->syncRead);
    EXPECT_EQ(rival.Count("SendSyncClient"), 0);
    // The game must be out of its own room before it can join the rival's in the second half.
    rooms().LeaveRoom();
    ASSERT_TRUE(Until([&] { return !rooms().inRoom(); }));
  }
  {
    SCOPED_TRACE("the rival is master, the game is not");
    Rival& master = AddRival("Boss");
    master.client.CreateRoom("Boss", 2);
    ASSERT_TRUE(Until([&] { return master.joined; }));
    rooms().JoinRoom("Boss");
    ASSERT_TRUE(Until([&] { return master.Count("AskJoinRoom") == 1; }));
    EXPECT_EQ(std::get<std::string>(master.Last("AskJoinRoom")->args.at(0)), "Hero");
    // Both this call and SendSyncClient are meant for a master. The game is only a client here, so
    // it must neither add "Intruder" nor start the race.
    master.Send("AskJoinRoom", Target::Others, {std::string("Intruder")});
    master.Send("SendSyncClient", Target::Others);
    // Poll has already sent the same list in answer to AskJoinRoom, so the game gets it twice. The
    // list must still hold two names, which shows that a new list replaces the old one.
    master.Send("SendJoinRoom", Target::Others, {std::string("Boss;Hero")});
    ASSERT_TRUE(Until([&] { return Modules::listNamePlayer.size() == 2; }));
    Settle(0.3);
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Boss", "Hero"}));
    EXPECT_EQ(master.Count("SendStartGame"), 0);  // a client does not start on SendSyncClient
    EXPECT_FALSE(Racing());
  }
}

TEST_F(RaceRoom, AKickFromTheMasterSendsOnlyTheNamedPlayerOut) {
  Rival& master = AddRival("Boss");
  // Without automatic answers, the list and the kicks the game receives are exactly those sent
  // below.
  master.answerHandshake = false;
  master.client.CreateRoom("Kick", 2);
  ASSERT_TRUE(Until([&] { return master.joined; }));
  manager->Connect();
  ASSERT_TRUE(Until([&] { return rooms().inLobby(); }));
  rooms().JoinRoom("Kick");
  ASSERT_TRUE(Until([&] { return master.Count("AskJoinRoom") == 1; }));
  master.Send("SendJoinRoom", Target::Others, {std::string("Boss;Hero")});
  // The game gets every kick sent to the others and must compare the name with its own: "Someone"
  // leaves it in the room, "Hero" sends it out.
  master.Send("SendKickPlayer", Target::Others, {std::string("Someone")});
  Settle(0.3);
  EXPECT_TRUE(rooms().inRoom());
  master.Send("SendKickPlayer", Target::Others, {std::string("Hero")});
  ASSERT_TRUE(Until([&] { return !rooms().inRoom(); }));
  EXPECT_TRUE(Modules::listNamePlayer.empty());
  // The kick itself removes nobody on the server; the named player leaves by its own action, which
  // the master then sees.
  ASSERT_TRUE(Until([&] { return master.othersLeft == 1; }));

  // And as the master: the kick names the other player.
  rooms().CreateRoom("Mine", 2);
  ASSERT_TRUE(Until([&] { return rooms().inRoom() && rooms().isMaster(); }));
  Rival& guest = AddRival("Guest");
  guest.client.JoinRoom("Mine");
  ASSERT_TRUE(Until([&] { return guest.joined; }));
  guest.Send("AskJoinRoom", Target::Master, {std::string("Guest")});
  ASSERT_TRUE(Until([&] { return Modules::listNamePlayer.size() == 2; }));
  // KickPlayer takes no name, so the game has to pick the other player from its list of two. The
  // guest is a bare client that does not act on the kick, so only its arrival and the name in it
  // are checked.
  manager->KickPlayer();
  ASSERT_TRUE(Until([&] { return guest.Count("SendKickPlayer") == 1; }));
  EXPECT_EQ(std::get<std::string>(guest.Last("SendKickPlayer")->args.at(0)), "Guest");
}

TEST_F(RaceRoom, TheMasterLeavingBeforeTheStartEndsTheWaitWithoutAResult) {
  Rival& master = AddRival("Boss");
  // The master never replies, so the game stays at the stage between joining and the start.
  master.answerHandshake = false;
  master.client.CreateRoom("", 2);
  ASSERT_TRUE(Until([&] { return master.joined; }));
  page->ButtonOnlineClick();
  // The label shows that the game has joined and is waiting for the start, the moment at which the
  // master is to leave.
  ASSERT_TRUE(Until([&] { return find->numLoading->gameObject().activeSelf(); }));
  EXPECT_FALSE(rooms().isMaster());
  master.client.LeaveRoom();
  ASSERT_TRUE(Until([&] { return !rooms().inRoom(); }));
  // Leaves time for a result that should not come, before its absence is checked.
  Settle(0.5);
  EXPECT_FALSE(page->findOpponentsBox->activeSelf());
  EXPECT_FALSE(Racing());
  EXPECT_FALSE(effect->statusRun);
  // One sum covers three counters: none of them goes below zero, so zero means that no win, loss
  // or failure was booked.
  EXPECT_EQ(Modules::winNow + Modules::loseNow + Modules::failNow, 0);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
}

TEST_F(RaceRoom, TheFirstCrashDecidesTheRaceForBothEvenWhenBothCrashInOneFrame) {
  struct Case {
    const char* name;
    bool gameCrashes, rivalLeaves;
  } cases[] = {
      {"the game's hero crashes", true, false},
      {"both crash in the same frame", true, true},
  };
  // The cases run one after another in one scene, so each pass clears the counters, brings a fresh
  // rival and has to end back at the menu before the next search can start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::winNow = Modules::loseNow = 0;
    Rival& rival = AddRival("Rival");
    RaceAsMaster(rival);
    ASSERT_TRUE(Until([&] { return Modules::statusGame == StatusGame::play; }));
    HeroController* hero = HeroController::Main();
    ASSERT_NE(hero, nullptr);
    // A crash in a race offers no revive: the save-me step leaves the room instead.
    if (c.gameCrashes) {
      // The hero's end is staged by hand: the state goes to over first, as after a crash, and then
      // the save-me step is called directly.
      Modules::statusGame = StatusGame::over;
      hero->ShowBoxSaveMe();
    }
    // No frame runs between the hero's crash and this departure, so the game learns of both
    // together.
    if (c.rivalLeaves) rival.client.LeaveRoom();
    ASSERT_TRUE(Until([&] { return effect->statusRun && !rooms().inRoom(); }));
    EXPECT_FALSE(Modules::mesSaveMeBox->activeSelf());
    // Exactly one result may be booked. When both drop out, either a win or a loss will do, but
    // not both and not none; only the first case fixes which one it is.
    EXPECT_EQ(Modules::winNow + Modules::loseNow, 1);
    if (!c.rivalLeaves) {
      EXPECT_FALSE(effect->mesWin);
      ASSERT_TRUE(Until([&] { return rival.othersLeft == 1; }));
    }
    ASSERT_TRUE(Until([&] { return Modules::resultOnlineBox->activeSelf(); }));
    // Pressing Okay is what leads from the result back to the menu.
    Modules::resultOnlineBox->GetComponent<MessageResultOnline>()->ButtonOkayClick();
    ASSERT_TRUE(Until([&] { return Modules::statusGame == StatusGame::menu; }));
    // After the first case the rival is still in the old room, as only the game has left it.
    if (rival.client.inRoom()) rival.client.LeaveRoom();
  }
}

TEST_F(RaceRoom, LosingTheServerMidRaceIsAFailureAndALoss) {
  Rival& rival = AddRival("Rival");
  RaceAsClient(rival);
  // The game is the client here, so no rival has left and no call announces the end; the broken
  // connection alone must be booked as the result.
  StopServer();
  ASSERT_TRUE(Until([&] { return !rooms().connected(); }));
  // No further wait: the failure and the loss have to be booked by the time the connection reads
  // as lost.
  EXPECT_EQ(Modules::failNow, 1);
  EXPECT_TRUE(effect->statusRun);
  EXPECT_FALSE(effect->mesWin);
  EXPECT_EQ(Modules::loseNow, 1);
}

TEST_F(RaceRoom, TheLobbyListsTenRoomsJoinsOneByItsRowAndSaysWhyACreateFails) {
  std::vector<Rival*> hosts;
  for (int i = 0; i < 12; ++i) {
    Rival& host = AddRival("Host" + std::to_string(i));
    // The test itself will send the list of names for the host whose room is chosen, so Poll must
    // not send it first.
    host.answerHandshake = false;
    host.client.CreateRoom("Room" + std::to_string(i), 2);
    hosts.push_back(&host);
  }
  ASSERT_TRUE(Until([&] {
    for (Rival* h : hosts)
      if (!h->joined) return false;
    return true;
  }));
  page->ButtonNetworkClick();
  auto* lobby = page->networkBox->GetComponent<MessageNetwork>();
  // Reads the rows afresh at each call, as the list may be rebuilt between frames. Children under
  // another name and inactive ones are left out.
  auto rows = [&] {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < lobby->contentListRoom->childCount(); ++i)
      if (GameObject* row = lobby->contentListRoom->GetChild(i);
          row->name() == "Room" && row->activeSelf())
        out.push_back(row);
    return out;
  };
  // Twelve rooms are known to the client but only ten rows are shown, so the limit lies in the box
  // and not in the server's list.
  ASSERT_TRUE(Until([&] { return rooms().roomList().size() == 12 && rows().size() == 10; }));
  EXPECT_FALSE(lobby->loadingTextA->activeSelf());
  EXPECT_TRUE(lobby->contentFullA->activeSelf());
  GameObject* first = rows().front();
  EXPECT_EQ(first->Find("Member")->GetComponent<engine::ui::Text>()->text(), "1/2");
  // Which room stands in the first row is not assumed. Its name is read here and used to find its
  // host later.
  const std::string roomName = first->GetComponent<ButtonRoom>()->nameRoom;
  EXPECT_EQ(first->Find("Name")->GetComponent<engine::ui::Text>()->text(), roomName);

  lobby->inputNameRoom->SetText("Room3");  // taken
  lobby->ButtonCreateRoom();
  ASSERT_TRUE(Until([&] { return lobby->quickMessageBox->activeSelf(); }));
  EXPECT_EQ(lobby->textContentMessage->text(),
            "Room name already exists, please enter another name!");
  EXPECT_FALSE(rooms().inRoom());

  first->GetComponent<ButtonRoom>()->ClickButton();
  // The text is checked with no frame in between, so the click itself puts it there before any
  // answer from the server. The join then succeeds all the same.
  EXPECT_EQ(lobby->textContentMessage->text(),
            "The race was started in this room, please choose another room!");
  ASSERT_TRUE(Until([&] { return rooms().inRoom(); }));
  EXPECT_EQ(rooms().room().name, roomName);
  auto* panel = page->roomBox->GetComponent<MessageRoom>();
  EXPECT_TRUE(page->roomBox->activeSelf());
  Rival* host = nullptr;
  for (Rival* h : hosts)
    if (h->client.room().name == roomName) host = h;
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(Until([&] { return host->Count("AskJoinRoom") == 1; }));
  // The host's own name goes first. The panel has to pick the name that is not "Hero" as the
  // competitor.
  host->Send("SendJoinRoom", Target::Others, {host->name + ";Hero"});
  ASSERT_TRUE(Until([&] { return panel->nameCompetitor->text() == host->name; }));
  EXPECT_EQ(panel->textTitleMessage->text(), roomName + " (2/2)");
  // The chosen host is its room's master, so it can start the race; the start must close both
  // boxes.
  StartFromRival(*host);
  EXPECT_FALSE(page->networkBox->activeSelf());
  EXPECT_FALSE(page->roomBox->activeSelf());
}

TEST_F(RaceRoom, ASearchWithoutAServerStaysOpenAndGoesOnOnceOneAnswers) {
  // Replaces the address from SetUp before the first connection is tried.
  setenv("LANERUSH_ROOM_SERVER", "ws://127.0.0.1:1", 1);  // nothing listens there
  page->ButtonOnlineClick();
  Settle(1.5);
  EXPECT_TRUE(page->findOpponentsBox->activeSelf());
  EXPECT_FALSE(rooms().connected());
  EXPECT_TRUE(find->iconLoading->activeSelf());
  // Nothing is clicked again. The search must still be trying by itself and must look the address
  // up anew for each try.
  setenv("LANERUSH_ROOM_SERVER", ServerAddress().c_str(), 1);
  ASSERT_TRUE(Until([&] { return rooms().inRoom(); }));
  EXPECT_TRUE(rooms().isMaster());
}

TEST_F(RaceRoom, OnlyPlayersOfTheSameVersionMeet) {
  page->ButtonOnlineClick();
  ASSERT_TRUE(Until([&] { return rooms().inRoom(); }));
  // The tag given to Connect keeps versions apart. The game's room is open with one place free, so
  // only the tag can stop this rival.
  Rival& newer = AddRival("Newer", "v2.0");
  newer.client.JoinRandom();
  ASSERT_TRUE(Until([&] { return newer.randomFailed || newer.joined; }));
  EXPECT_FALSE(newer.joined);
  // The room is hidden from the other version's list too, not merely refused.
  EXPECT_TRUE(newer.client.roomList().empty());
  // The counterpart: the same room takes a rival with the fixture's default tag, "v1.0", so the
  // refusal before was not due to a full or closed room.
  Rival& same = AddRival("Same");
  same.client.JoinRandom();
  ASSERT_TRUE(Until([&] { return same.randomFailed || same.joined; }));
  EXPECT_TRUE(same.joined);
}

}  // namespace
