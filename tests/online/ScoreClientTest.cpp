// The game's side of the score server against a loopback stand-in that answers as the server
// may: the post and its "Done" rule, the gate, boards and their damaged forms, the rivals,
// avatars, offers, and the country code from the system language and a geocoding answer.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "GameFixture.h"
#include "engine/image/ImageCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "online/GetCountryPlayer.h"
#include "online/LoadListEnemy.h"
#include "online/ScoreRequests.h"

namespace {

using testing_support::GameFixture;

// Answers the game's requests on a port of its own; what it answers can change between steps.
class FakeScoreServer {
 public:
  // The handlers run on the server's own threads while the test reads and changes the answers on
  // its thread, so each access to the shared fields holds the mutex.
  FakeScoreServer() {
    server_.Post("/PostScoreZV.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++posts_;
      // Keeps the fields of the latest post only; the count tells how many there were.
      lastPost_ = req.params;
      res.set_content(postAnswer_, "text/plain");
    });
    server_.Post("/GetScoreCountryZV.php",
                 [this](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard lock(mutex_);
                   ++boards_;
                   lastCountry_ = req.get_param_value("country");
                   res.set_content(board_, "text/plain");
                 });
    server_.Post("/GetMissions.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // Only the one table has an offer; a request for another gets "null".
      res.set_content(req.get_param_value("table") == "MissionsPlinq" ? offer_ : "null",
                      "text/plain");
    });
    for (auto [path, w, h] : {std::tuple{"/big.png", 300, 200}, std::tuple{"/small.png", 64, 64}})
      server_.Get(path, [w = w, h = h](const httplib::Request&, httplib::Response& res) {
        engine::Texture t(w, h, engine::PixelFormat::RGBA8);
        std::vector<uint8_t> png = engine::EncodePng(t);
        res.set_content(std::string(png.begin(), png.end()), "image/png");
      });
    server_.set_keep_alive_max_count(1);
    // Binding happens here, before the thread starts, so the port is known to Base() as soon as
    // the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the loop runs would be missed and the join would wait for ever.
    for (int i = 0; i < 2000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeScoreServer() {
    // stop() ends the listening loop, which lets join() return. Both must come before the members
    // go, since the loop uses them.
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Answer(std::string post, std::string board) {
    std::lock_guard lock(mutex_);
    postAnswer_ = std::move(post);
    board_ = std::move(board);
  }
  void Offer(std::string offer) {
    std::lock_guard lock(mutex_);
    offer_ = std::move(offer);
  }
  int posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  int boards() {
    std::lock_guard lock(mutex_);
    return boards_;
  }
  std::string Posted(const std::string& field) {
    std::lock_guard lock(mutex_);
    auto it = lastPost_.find(field);
    // "(none)" tells a field that was not sent from one sent empty.
    return it == lastPost_.end() ? "(none)" : it->second;
  }
  std::string country() {
    std::lock_guard lock(mutex_);
    return lastCountry_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string postAnswer_ = "Done", board_, offer_ = "null", lastCountry_;
  int posts_ = 0, boards_ = 0;
  httplib::Params lastPost_;
};

class ScoreClient : public GameFixture {
 protected:
  // `server` is a member, so it is already listening when this body runs and its port can go into
  // the links. Each link is replaced here, before a test can send a request.
  ScoreClient() {
    const std::string base = server.Base();
    Modules::linkPost = base + "/PostScoreZV.php";
    Modules::linkGetCountry = base + "/GetScoreCountryZV.php";
    Modules::linkGetMissions = base + "/GetMissions.php";
  }
  // Steps frames of 50 ms until `done` holds, giving the loopback server real time to answer;
  // at most `frames` frames.
  template <class Done>
  bool StepUntil(Done done, int frames = 600) {
    // The condition is tested once more after the last frame. The default of 600 frames comes to
    // 30 s of game time and at least 3 s of real sleep.
    for (int i = 0; i < frames && !done(); ++i) {
      StepFrames(1, 0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // Game time and real time for the server to answer, `seconds` of each.
  void StepWithServer(double seconds) {
    // Each frame takes 50 ms of game time and sleeps 5 ms of real time. A call with 3.5 thus steps
    // about 70 frames and sleeps some 0.35 s.
    for (double t = 0; t < seconds; t += 0.05) {
      StepFrames(1, 0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  LoadListEnemy* Rivals() {
    return world().CreateObject("Resources")->AddComponent<LoadListEnemy>();
  }
  FakeScoreServer server;
};

TEST(ScoreBoardText, RowsAsTheServerSendsThem) {
  using score_requests::ParseBoard;
  // "null" and an empty answer are no board at all, whereas the text of two line feeds below is a
  // valid board without rows. The caller can tell the two apart.
  EXPECT_FALSE(ParseBoard("null"));
  EXPECT_FALSE(ParseBoard(""));
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"Ann;Null;120\n", {"Ann"}},                     // a trailing line feed is no row
      {"Ann;Null;120\n\nBo;a.png;90", {"Ann", "Bo"}},  // empty rows are skipped
      {"Ann;Null;120;extra;more\nBo;Null", {"Ann"}},   // extra fields ignored, short rows too
      {"\n\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto rows = ParseBoard(c.text);
    // Stops here if no board came back, since the loop below reads through the result.
    ASSERT_TRUE(rows);
    std::vector<std::string> names;
    for (const BoardRow& r : *rows) names.push_back(r.name);
    EXPECT_EQ(names, c.names);
  }
  // The value is the third field, kept as text; the fourth changes nothing.
  EXPECT_EQ(ParseBoard("Ann;Null;120;x")->front().value, "120");
}

TEST_F(ScoreClient, ADoneAnswerOpensTheGateAndClearsTheTally) {
  Modules::winNow = 2, Modules::loseNow = 1, Modules::failNow = 4;
  // The score is sent as a whole number, rounded and not cut off: 1234.6 goes out as "1235".
  Modules::totalScore = 1234.6f;
  SaveLoadData::SaveData(nameVarCodeCountry, "VN", true);
  bool status = false;
  // A routine needs a component to run on; this one only lends itself, and its CallStart is not
  // used.
  auto* owner = world().CreateObject("Owner")->AddComponent<LoadListEnemy>();
  owner->StartRoutine(score_requests::PostScore(world(), status));
  ASSERT_TRUE(StepUntil([&] { return status; }));
  EXPECT_EQ(server.Posted("table"), "useZorvane");
  EXPECT_EQ(server.Posted("score"), "1235");
  EXPECT_EQ(server.Posted("country"), "VN");
  // The three texts are joined, not added: 2 wins, 1 loss and 4 failures read "214", so a swap
  // between the fields would show.
  EXPECT_EQ(server.Posted("win") + server.Posted("lose") + server.Posted("fail"), "214");
  EXPECT_EQ(server.Posted("avatar"), "Null");
  EXPECT_GE(server.Posted("deviceSecret").size(), 16u);
  // An accepted post clears the tally, so the same results are not sent a second time.
  EXPECT_EQ(Modules::winNow + Modules::loseNow + Modules::failNow, 0);
  // The secret is made once and sent again.
  const std::string secret = server.Posted("deviceSecret");
  // The flag is still true from the first post. Without this reset the wait would end at once and
  // the old post would be read again.
  status = false;
  owner->StartRoutine(score_requests::PostScore(world(), status));
  ASSERT_TRUE(StepUntil([&] { return status; }));
  EXPECT_EQ(server.Posted("deviceSecret"), secret);
  // The secret must not reach the log, neither from the first post nor from the second.
  EXPECT_FALSE(LoggedContaining(secret));
}

TEST_F(ScoreClient, AnyOtherAnswerKeepsTheTallyAndTheBoardsClosed) {
  // The board holds a player far above the best score, so if the gate opened by mistake there
  // would be a rival to load.
  server.Answer("<html>error</html>", "Ann;Null;5000");
  Modules::winNow = 3;
  LoadListEnemy* rivals = Rivals();
  rivals->CallStart();
  ASSERT_TRUE(StepUntil([&] { return server.posts() == 1; }));
  StepWithServer(3.5);           // the answer arrives; the gate looks again every second
  EXPECT_EQ(server.posts(), 1);  // the post is never repeated in one visit
  EXPECT_EQ(server.boards(), 0);
  EXPECT_FALSE(rivals->statusPost);
  // The three wins stay for a later post, because this answer did not confirm them.
  EXPECT_EQ(Modules::winNow, 3);
  // The check of the gate goes on even though it has not opened.
  EXPECT_TRUE(rivals->IsInvoking("PostScoreWorld"));
}

TEST_F(ScoreClient, ANullDeviceSendsNothingButOpensTheGate) {
  bool status = false;
  auto* owner = world().CreateObject("Owner")->AddComponent<LoadListEnemy>();
  owner->StartRoutine(score_requests::PostScoreAs(world(), "Null", status));
  // Checked before any frame has run: the flag is set inside StartRoutine, so a caller waiting for
  // the gate loses no time.
  EXPECT_TRUE(status);
  StepFrames(5);
  EXPECT_EQ(server.posts(), 0);
}

TEST_F(ScoreClient, RivalsAreThePlayersAtOrAboveTheBestInTheServersOrder) {
  Modules::totalScore = 500;
  // Against a best of 500, Cy, Ann and Ed stay. Ann's 500 shows that an equal score counts; Bo's
  // 499 is too low and Di's score is no number. Ed's 700 stays behind Ann's 500, which shows that
  // the rows are not sorted.
  server.Answer("Done", "Cy;c.png;900\nAnn;Null;500\nBo;Null;499\nDi;Null;abc\nEd;e.png;700\n");
  LoadListEnemy* rivals = Rivals();
  rivals->CallStart();
  ASSERT_TRUE(StepUntil([&] { return !Modules::fbNameEnemy.empty(); }));
  // The three lists run in parallel: one index means the same player in each, so a dropped row
  // must be missing from all of them.
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Cy", "Ann", "Ed"}));
  EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"c.png", "Null", "e.png"}));
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 500, 700}));
  EXPECT_EQ(server.country(), "Null");  // nothing stored yet

  // With rivals off the lists stay empty and nothing is sent.
  const int posts = server.posts();
  Modules::countryEnemy = 0;
  rivals->CallStart();
  StepWithServer(1.5);
  // The first visit filled the lists, so being empty now means that CallStart clears them even
  // when rivals are off.
  EXPECT_TRUE(Modules::fbNameEnemy.empty());
  EXPECT_EQ(server.posts(), posts);
}

TEST_F(ScoreClient, AvatarsShowTheirCornerAndFailuresLeaveTheDefault) {
  engine::GameObject* canvas = world().CreateObject("Canvas");
  struct Case {
    std::string path;
    // A picture larger than 128 in both directions is cut to 128 by 128, so the 300 by 200 one
    // loses its rest; the 64 by 64 one keeps its size and is not scaled up.
    int width, height;  // of the sprite shown; 0: none shown
  } cases[] = {
      {"/big.png", 128, 128}, {"/small.png", 64, 64}, {"/missing.png", 0, 0}, {"Null", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto* image = engine::ui::AddWidget<engine::ui::Image>(*world().CreateObject("Row", canvas));
    // The list has two places and only index 1 is loaded, so index 0 shows whether a picture lands
    // in the wrong place.
    auto list = std::make_shared<AvatarList>(2);
    const std::string url = c.path == "Null" ? "Null" : server.Base() + c.path;
    bool finished = false;
    auto* owner = world().CreateObject("Owner")->AddComponent<LoadListEnemy>();
    // The lambda takes what it needs as parameters and captures nothing. Parameters are kept in
    // the coroutine's frame, while captures would vanish with the temporary lambda at the end of
    // this statement. `finished` is a reference, which is why the wait below must end before this
    // pass does.
    owner->StartRoutine([](engine::World& w, std::string u, std::shared_ptr<AvatarList> l,
                           engine::ui::Image* i, bool& f) -> engine::Routine {
      co_await score_requests::LoadAvatar(w, u, 1, l, i);
      f = true;
    }(world(), url, list, image, finished));
    ASSERT_TRUE(StepUntil([&] { return finished; }));
    // Failures must leave both places empty, and `finished` is still set, so a missing picture
    // does not hold up the caller.
    EXPECT_FALSE((*list)[0].has_value());
    EXPECT_EQ((*list)[1].has_value(), c.width > 0);
    if (c.width > 0) {
      EXPECT_EQ((*list)[1]->rect.width, c.width);
      EXPECT_EQ((*list)[1]->rect.height, c.height);
      EXPECT_EQ((*list)[1]->rect.x, 0);
    }
  }
}

TEST_F(ScoreClient, OffersArriveAsTextAndFailuresAsNothing) {
  server.Offer("1;Coins;50;100;0;300");
  // A starting text that no answer contains, so an empty result can be told from no result yet.
  std::string got = "(waiting)";
  auto* owner = world().CreateObject("Owner")->AddComponent<LoadListEnemy>();
  owner->StartRoutine(score_requests::FetchOffer(world(), Modules::linkGetMissions, "MissionsPlinq",
                                                 0.1f, 10.0f,
                                                 [&](const std::string& t) { got = t; }));
  ASSERT_TRUE(StepUntil([&] { return got != "(waiting)"; }));
  EXPECT_EQ(got, "1;Coins;50;100;0;300");
  got = "(waiting)";
  // Nothing answers at this address, so the request fails. The callback must still run, with empty
  // text, or a caller would wait for ever.
  owner->StartRoutine(score_requests::FetchOffer(world(), "http://127.0.0.1:1/GetMissions.php",
                                                 "MissionsPlinq", 0.1f, 10.0f,
                                                 [&](const std::string& t) { got = t; }));
  ASSERT_TRUE(StepUntil([&] { return got != "(waiting)"; }));
  EXPECT_EQ(got, "");
}

TEST(CountryCodes, TheLanguageTableKeepsItsOddCodes) {
  using engine::SystemLanguage;
  struct Case {
    SystemLanguage language;
    const char* code;
  } cases[] = {{SystemLanguage::English, "US"},   {SystemLanguage::Greek, "JR"},
               {SystemLanguage::Bulgarian, "BJ"}, {SystemLanguage::Czech, "HK"},
               {SystemLanguage::Arabic, "SA"},    {SystemLanguage::Unknown, "Null"}};
  // The codes are compared as the table gives them, Greek as "JR" and Czech as "HK" included; a
  // language without an entry gives "Null".
  for (const Case& c : cases) EXPECT_EQ(GetCountryPlayer::ToCountryCode(c.language), c.code);
}

TEST(CountryCodes, TheGeocodingAnswerGivesTheCountryComponent) {
  // Built so that a wrong choice shows: "Q1" and "HN" come first but are not countries, "VN" has a
  // second type after country, and "XX" and "FR" are countries that come later. The first country
  // component must win.
  const std::string ok =
      "<GeocodeResponse><status>OK</status><result>"
      "<address_component><short_name>Q1</short_name><type>locality</type></address_component>"
      "<address_component><short_name>HN</short_name><type>administrative_area_level_1</type>"
      "</address_component>"
      "<address_component><short_name>VN</short_name><type>country</type>"
      "<type>political</type></address_component>"
      "<address_component><short_name>XX</short_name><type>country</type></address_component>"
      "</result><result><address_component><short_name>FR</short_name><type>country</type>"
      "</address_component></result></GeocodeResponse>";
  EXPECT_EQ(GetCountryPlayer::CountryFromGeocode(ok), "VN");
  struct Case {
    const char* what;
    std::string xml;
  } none[] = {
      {"no country",
       "<r><status>OK</status><result><address_component><short_name>Q1"
       "</short_name><type>locality</type></address_component></result></r>"},
      {"refused", "<r><status>REQUEST_DENIED</status></r>"},
      {"no result", "<r><status>ZERO_RESULTS</status></r>"},
      {"malformed", "<r><status>OK</status><result><address_component>"},
      {"not a code",
       "<r><status>OK</status><result><address_component><short_name>v'n"
       "</short_name><type>country</type></address_component></result></r>"},
      {"empty", ""},
  };
  // The case's label is printed on failure, since the XML alone would say little.
  for (const Case& c : none) EXPECT_FALSE(GetCountryPlayer::CountryFromGeocode(c.xml)) << c.what;
}

TEST_F(ScoreClient, TheFirstStartFilesTheSystemLanguagesCountryAndKeepsAStoredOne) {
  // Plays one start of the game: set the device's language, add the component, let one frame run,
  // then read back what is stored. Storage lasts from one call to the next, so each step builds on
  // the one before.
  auto start = [&](engine::SystemLanguage language) {
    world().device().OverrideSystemLanguage(language);
    world().CreateObject("Country")->AddComponent<GetCountryPlayer>();
    StepFrames(1);
    return SaveLoadData::LoadData(nameVarCodeCountry, true);
  };
  EXPECT_EQ(start(engine::SystemLanguage::English), "US");
  SaveLoadData::SaveData(nameVarCodeCountry, "Null", true);  // a language the table lacked
  EXPECT_EQ(start(engine::SystemLanguage::Greek), "JR");     // is tried again at the next start
  SaveLoadData::SaveData(nameVarCodeCountry, "VN", true);
  // English would give "US", so "VN" here proves that a stored country is not overwritten.
  EXPECT_EQ(start(engine::SystemLanguage::English), "VN");
  EXPECT_EQ(GetCountryPlayer::GeocodeUrl(21.0278f, 105.8342f), "");  // no service set
}

}  // namespace
