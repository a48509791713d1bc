/*
 * Runs the web client against real sockets on the loopback interface: a small HTTP server, a
 * listener that stays silent and a port that refuses. The client belongs to the fixture's world,
 * so the tests start a request, step frames until it reports done or a bound runs out, and then
 * read its status, text, texture or error. One test lets a component's routine await the request
 * instead. The form encoder is checked directly, with no server.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WorldFixture.h"
#include "engine/image/ImageCodec.h"
#include "engine/web/WebClient.h"

namespace engine::web {
namespace {

// A loopback HTTP server on a port of its own, serving on a thread of the test.
class LoopbackServer {
 public:
  LoopbackServer() {
    // Runs on a server thread. It keeps the raw body beside the decoded fields, so a test can
    // check both the exact escaping and the values it decodes to.
    server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      lastBody_ = req.body;
      // httplib holds the params in a multimap, so the order they were sent in is lost here; a
      // test has to check order on the raw body.
      for (const auto& [name, value] : req.params) lastParams_.push_back({name, value});
      res.set_content("Done", "text/plain");
    });
    server_.Get("/board", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("Ann;Null;120\nBo \xC3\xA9;Null;90\n", "text/plain; charset=utf-8");
    });
    server_.Get("/avatar.png", [](const httplib::Request&, httplib::Response& res) {
      // Unequal sides make a swap of width and height show.
      Texture t(30, 20, PixelFormat::RGBA8);
      t.SetPixel(0, 0, Color(1, 0, 0, 1));
      std::vector<uint8_t> png = EncodePng(t);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server_.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
    });
    // Answers with status 200, so a picture request for it has to fail on decoding, not on the
    // status.
    server_.Get("/text.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not a picture</html>", "text/html");
    });
    // One request per connection: the client's idle connections must not keep stop() waiting.
    server_.set_keep_alive_max_count(1);
    // Bound and listening before the thread starts: connections wait in the backlog.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), so it needs a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    // stop() makes listen_after_bind return; joining first would wait for good. After the join no
    // handler can touch the members that are about to be destroyed.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Read only after the request that set them finished (the server thread wrote them before
  // answering).
  const std::string& lastBody() const { return lastBody_; }
  const std::vector<FormField>& lastParams() const { return lastParams_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::string lastBody_;
  std::vector<FormField> lastParams_;
};

// A socket that listens but never accepts or answers: connections hang until the timeout.
class SilentListener {
 public:
  SilentListener() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the kernel pick a free one; getsockname below reads
    // back which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // The kernel completes connections into the backlog without an accept, so a client connects
    // and then waits for an answer that does not come.
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentListener() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port nothing listens on: bound once to learn a free one, then closed.
int RefusingPort() {
  // The port number is copied out before the destructor closes the socket, so the caller gets the
  // number of a closed port.
  SilentListener probe;
  return probe.port();
}

class WebClientTest : public testing_support::WorldFixture {
 protected:
  WebClient& client() { return WebClient::Of(world()); }

  // Steps frames until the request is done; the loop is bounded, and a frame never waits on the
  // network, so a hanging server shows as "not done" rather than a stuck test.
  bool StepUntilDone(const WebRequest& request, int maxFrames = 1500) {
    for (int i = 0; i < maxFrames && !request.IsDone(); ++i) {
      StepFrames(1);
      // Stepped frames can run faster than a server answers, so real time has to pass between
      // them. 1500 frames at 2 ms give a request at least 3 seconds before the loop gives up.
      if (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.IsDone();
  }
};

TEST_F(WebClientTest, FormFieldsArriveEscapedAndInOrder) {
  LoopbackServer server;
  // The values hold the characters that would split or change the body if sent raw (& = + % and a
  // space), bytes beyond ASCII, and an empty value whose name must still be sent.
  std::vector<FormField> fields = {
      {"table", "useZorvane"},
      {"idUser", "0123abcd"},
      {"name", "Ann & Bo=1+2 %"},
      {"avatar", "http://a.example/p?x=1&y=2"},
      {"score", "1204"},
      {"country", "\xC3\x89T\xC3\x89"},  // UTF-8
      {"empty", ""},
  };
  auto request = client().PostForm(server.Url("/form"), fields);
  ASSERT_TRUE(StepUntilDone(*request));
  ASSERT_FALSE(request->hasError()) << request->error();
  EXPECT_EQ(request->statusCode(), 200);
  EXPECT_EQ(request->text(), "Done");
  // A space is sent as %20, not as a plus sign, and a two-byte UTF-8 letter becomes two escapes,
  // %C3%89.
  EXPECT_EQ(server.lastBody(),
            "table=useZorvane&idUser=0123abcd&name=Ann%20%26%20Bo%3D1%2B2%20%25"
            "&avatar=http%3A%2F%2Fa.example%2Fp%3Fx%3D1%26y%3D2&score=1204"
            "&country=%C3%89T%C3%89&empty=");
  // The server decodes them back to the same names and values.
  std::multiset<std::pair<std::string, std::string>> sent, got;
  // Multisets leave order out of the comparison but still count duplicates.
  for (const auto& f : fields) sent.insert({f.name, f.value});
  for (const auto& f : server.lastParams()) got.insert({f.name, f.value});
  EXPECT_EQ(sent, got);
}

TEST_F(WebClientTest, BodyIsReadAsTextAndAddressesComeFromSettings) {
  LoopbackServer server;
  client().SetBaseAddress("scores", server.Url("/"));
  // The base ends in a slash and the path starts with one; the joined address must hold just one
  // of them.
  std::string url = client().Url("scores", "/board");
  EXPECT_EQ(url, server.Url("/board"));
  auto request = client().Get(url);
  ASSERT_TRUE(StepUntilDone(*request));
  ASSERT_FALSE(request->hasError()) << request->error();
  EXPECT_EQ(request->text(), "Ann;Null;120\nBo \xC3\xA9;Null;90\n");
  EXPECT_EQ(request->texture(), nullptr);

  // A service without a base address fails at once instead of waiting.
  EXPECT_EQ(client().Url("nowhere-configured", "/x"), "");
  // An empty address gives a request that is already done with an error, before a frame is
  // stepped.
  auto unset = client().Get(client().Url("nowhere-configured", "/x"));
  EXPECT_TRUE(unset->IsDone());
  EXPECT_TRUE(unset->hasError());
}

TEST_F(WebClientTest, BaseAddressFallsBackToTheEnvironment) {
  // The variable's name carries the service name in capitals. Its trailing slash must not double
  // the one that starts the path.
  setenv("LANERUSH_GEOCODE_URL", "http://127.0.0.1:9/", 1);
  EXPECT_EQ(client().Url("geocode", "/maps/api/geocode/xml"),
            "http://127.0.0.1:9/maps/api/geocode/xml");
  // Set while the variable is still there, to show that an address given in code wins over the
  // environment.
  client().SetBaseAddress("geocode", "http://127.0.0.1:10");
  EXPECT_EQ(client().BaseAddress("geocode"), "http://127.0.0.1:10");
  // The environment is shared by the whole process, so a variable left behind would reach later
  // tests.
  unsetenv("LANERUSH_GEOCODE_URL");
}

TEST_F(WebClientTest, PictureGetIsDecodedToATexture) {
  LoopbackServer server;
  auto request = client().GetPicture(server.Url("/avatar.png"));
  ASSERT_TRUE(StepUntilDone(*request));
  ASSERT_FALSE(request->hasError()) << request->error();
  ASSERT_NE(request->texture(), nullptr);
  EXPECT_EQ(request->texture()->width(), 30);
  EXPECT_EQ(request->texture()->height(), 20);
  EXPECT_EQ(request->texture()->GetPixel(0, 0), Color(1, 0, 0, 1));
}

TEST_F(WebClientTest, FailedPictureGetsAreErrors) {
  LoopbackServer server;
  // Both requests are under way together; stepping for the first also moves the second along.
  auto missing = client().GetPicture(server.Url("/missing.png"));
  auto notPicture = client().GetPicture(server.Url("/text.png"));
  ASSERT_TRUE(StepUntilDone(*missing));
  ASSERT_TRUE(StepUntilDone(*notPicture));
  EXPECT_TRUE(missing->hasError());
  EXPECT_EQ(missing->statusCode(), 404);
  // The body of an error answer stays readable.
  EXPECT_EQ(missing->text(), "no such picture");
  EXPECT_TRUE(notPicture->hasError());
  EXPECT_EQ(notPicture->texture(), nullptr);
}

TEST_F(WebClientTest, RefusedAndSilentServersEndInErrorsWithoutHangingTheFrameLoop) {
  SilentListener silent;
  auto refused = client().Get("http://127.0.0.1:" + std::to_string(RefusingPort()) + "/x");
  // The short timeout has to run out well within the bound of StepUntilDone.
  auto hanging = client().PostForm("http://127.0.0.1:" + std::to_string(silent.port()) + "/form",
                                   {{"table", "x"}}, 0.3);
  ASSERT_TRUE(StepUntilDone(*refused));
  EXPECT_TRUE(refused->hasError());
  // No answer arrived, so there is no HTTP status to report.
  EXPECT_EQ(refused->statusCode(), 0);
  ASSERT_TRUE(StepUntilDone(*hanging));
  EXPECT_TRUE(hanging->hasError());
  // Failed requests must leave the client's active list too.
  EXPECT_EQ(client().activeCount(), 0u);
}

TEST_F(WebClientTest, CancelEndsARequestAtOnce) {
  SilentListener silent;
  // The timeout of 60 is far longer than the test runs, so the request can end here only through
  // Cancel.
  auto request = client().Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/x", 60);
  StepFrames(3);
  EXPECT_FALSE(request->IsDone());
  request->Cancel();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->cancelled());
  EXPECT_EQ(request->error(), "cancelled");
  // The request is done at once, but the active count is checked after one more frame, which gives
  // the client its turn to drop it.
  StepFrames(1);
  EXPECT_EQ(client().activeCount(), 0u);
}

TEST_F(WebClientTest, OnlyWebAddressesAreFetched) {
  // The address names a local file; the request must end in an error with none of the file's text.
  auto file = client().Get("file:///etc/hostname");
  ASSERT_TRUE(StepUntilDone(*file));
  EXPECT_TRUE(file->hasError());
  EXPECT_EQ(file->text(), "");
}

// A routine awaits a request directly and resumes on the main thread once it is done.
class BoardLoader : public Script<BoardLoader> {
 public:
  std::string url;
  // A marker that differs from an empty answer, so the test can tell "not finished" from "finished
  // with nothing".
  std::string body = "unset";
  bool failed = false;
  void Start() override { StartRoutine(Load()); }
  Routine Load() {
    // The local lives in the coroutine's frame, so it is still there when the routine resumes.
    auto request = WebClient::Of(world()).Get(url);
    co_await *request;
    // Nothing suspends between these two lines, so once the test sees a new body, failed is
    // settled as well.
    failed = request->hasError();
    body = request->text();
  }
};

TEST_F(WebClientTest, RoutinesAwaitRequests) {
  LoopbackServer server;
  auto* loader = world().CreateObject("Loader")->AddComponent<BoardLoader>();
  // Set after the component is added, so the test relies on Start running in a later frame;
  // otherwise Load would take an empty address.
  loader->url = server.Url("/board");
  for (int i = 0; i < 1500 && loader->body == "unset"; ++i) {
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(loader->failed);
  EXPECT_EQ(loader->body, "Ann;Null;120\nBo \xC3\xA9;Null;90\n");
}

TEST(FormEncoding, EscapesEverythingButUnreservedBytes) {
  EXPECT_EQ(PercentEncode("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(PercentEncode(" !*'();:@&=+$,/?#[]"),
            "%20%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D");
  // The explicit length keeps the zero byte in the string. The byte 0xFF must come out as two
  // digits, which a sign-extended char would break.
  EXPECT_EQ(PercentEncode(std::string("\0\xff", 2)), "%00%FF");
  // Fields keep their order and a repeated name is kept, not merged.
  EXPECT_EQ(EncodeForm({{"b", "2"}, {"a", "1"}, {"b", "3"}}), "b=2&a=1&b=3");
  EXPECT_EQ(EncodeForm({}), "");
}

}  // namespace
}  // namespace engine::web
