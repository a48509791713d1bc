#include "roomd/RoomServer.h"

// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace roomd {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

class Session;

}  // namespace

struct RoomServer::Impl {
  explicit Impl(RoomServerOptions o)
      : options(std::move(o)),
        hub(options.limits, options.log),
        acceptor(ioc),
        tick(ioc),
        retry(ioc) {}

  void Log(const std::string& line) {
    if (options.log) options.log(line);
  }
  void Accept();
  void Tick();
  void Shutdown();

  RoomServerOptions options;
  RoomHub hub;
  // One thread runs the loop (others only post to it), which lets Asio skip some locking.
  net::io_context ioc{1};
  tcp::acceptor acceptor;
  net::steady_timer tick;
  net::steady_timer retry;
  std::unordered_map<PeerId, std::weak_ptr<Session>> sessions;
  PeerId nextPeer = 1;
  bool listening = false;
  std::atomic<bool> stopped{false};
  std::atomic<uint16_t> port{0};
  std::thread thread;
};

namespace {

// One WebSocket peer. Kept alive by its own pending operations; the server holds it weakly.
class Session : public PeerLink, public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, RoomServer::Impl& server, PeerId id)
      : ws_(std::move(socket)), server_(server), id_(id), deadline_(ws_.get_executor()) {
    beast::error_code ec;
    auto endpoint = ws_.next_layer().remote_endpoint(ec);
    address_ = ec ? "?" : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
  }

  ~Session() override {
    if (inHub_) server_.hub.Close(id_, "connection ended");
    server_.sessions.erase(id_);
  }

  void Begin() {
    ws_.next_layer().set_option(tcp::no_delay(true));
    websocket::stream_base::timeout t{};
    t.handshake_timeout = Seconds(server_.options.handshakeSeconds);
    // Silence is the hub's to judge: a WebSocket idle timer would be re-armed on every read and
    // write, a fifth of the server's time under load.
    t.idle_timeout = websocket::stream_base::none();
    t.keep_alive_pings = false;
    ws_.set_option(t);
    ws_.read_message_max(engine::rooms::protocol::kMaxMessageBytes);
    ws_.binary(true);
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) { self->OnAccept(ec); });
  }

  void Send(const Bytes& message) override {
    if (closing_) return;
    queue_.push_back(message);
    queued_ += message->size();
    if (!writing_) WriteNext();
  }

  size_t queuedBytes() const override { return queued_; }

  void Drop(const std::string& reason) override {
    inHub_ = false;
    if (closing_) return;
    // The message in flight finishes; what waits behind it is not worth sending any more.
    while (queue_.size() > (writing_ ? 1u : 0u)) {
      queued_ -= queue_.back()->size();
      queue_.pop_back();
    }
    auto error = std::make_shared<std::vector<uint8_t>>(
        engine::rooms::protocol::Encode(engine::rooms::protocol::Error{reason}));
    queue_.push_back(error);
    queued_ += error->size();
    closing_ = true;
    if (!writing_) WriteNext();
    // A peer that does not read would keep the goodbye, and the socket, waiting for ever.
    deadline_.expires_after(std::chrono::seconds(5));
    deadline_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->CloseSocket();
    });
  }

  // The server stops: no goodbye, the socket closes now.
  void Abort() {
    if (inHub_) server_.hub.Close(id_, "server stopping");
    inHub_ = false;
    closing_ = true;
    CloseSocket();
  }

 private:
  void OnAccept(beast::error_code ec) {
    if (ec) {
      server_.Log("connection from " + address_ + " ended before its handshake: " + ec.message());
      return;
    }
    if (closing_) return;
    if (!server_.hub.Open(id_, this, address_)) {
      ws_.async_close(websocket::close_code::try_again_later,
                      [self = shared_from_this()](beast::error_code) {});
      return;
    }
    inHub_ = true;
    ReadNext();
  }

  void ReadNext() {
    ws_.async_read(buffer_,
                   [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    if (ec) return Gone(ec == websocket::error::closed ? "closed by the peer" : ec.message());
    if (!inHub_) return;  // dropped: ignore what it still sends while the goodbye goes out
    if (!ws_.got_binary()) {
      server_.hub.Close(id_, "sent a text message");
      Drop("only binary messages are spoken here");
      return;
    }
    auto data = buffer_.cdata();
    server_.hub.Receive(
        id_, std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()));
    buffer_.consume(buffer_.size());
    ReadNext();
  }

  void WriteNext() {
    writing_ = true;
    ws_.async_write(
        net::buffer(*queue_.front()),
        [self = shared_from_this()](beast::error_code ec, size_t) { self->OnWrite(ec); });
  }

  void OnWrite(beast::error_code ec) {
    writing_ = false;
    queued_ -= queue_.front()->size();
    queue_.pop_front();
    if (ec) return Gone(ec.message());
    if (!queue_.empty()) return WriteNext();
    if (closing_ && !closeSent_) {
      closeSent_ = true;
      ws_.async_close(websocket::close_code::policy_error,
                      [self = shared_from_this()](beast::error_code) { self->CloseSocket(); });
    }
  }

  void Gone(const std::string& why) {
    if (inHub_) server_.hub.Close(id_, why);
    inHub_ = false;
    closing_ = true;
    CloseSocket();  // ends whatever else is pending, and so the session
  }

  void CloseSocket() {
    beast::error_code ec;
    ws_.next_layer().close(ec);
    deadline_.cancel();
  }

  // A bare socket below: the WebSocket's own timer does the timeouts, and a second timer per
  // operation (beast::tcp_stream's) costs a tenth of the server's time under load.
  websocket::stream<tcp::socket> ws_;
  RoomServer::Impl& server_;
  PeerId id_;
  std::string address_;
  beast::flat_buffer buffer_;
  std::deque<Bytes> queue_;
  size_t queued_ = 0;
  bool writing_ = false;
  bool inHub_ = false;
  bool closing_ = false;
  bool closeSent_ = false;
  net::steady_timer deadline_;
};

}  // namespace

void RoomServer::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) {
      if (!acceptor.is_open()) return;
      // Out of descriptors, most often: wait for connections to end instead of spinning.
      Log("accept failed: " + ec.message());
      retry.expires_after(std::chrono::milliseconds(100));
      retry.async_wait([this](beast::error_code e) {
        if (!e) Accept();
      });
      return;
    } else if (sessions.size() >= options.limits.maxPeers) {
      // Connections still in their handshake count too, so that they cannot pile up unbounded.
      Log("refused a connection: server full");
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      PeerId id = nextPeer++;
      auto session = std::make_shared<Session>(std::move(socket), *this, id);
      sessions[id] = session;
      session->Begin();
    }
    Accept();
  });
}

void RoomServer::Impl::Tick() {
  hub.Tick();
  tick.expires_after(std::chrono::milliseconds(50));
  tick.async_wait([this](beast::error_code ec) {
    if (!ec) Tick();
  });
}

void RoomServer::Impl::Shutdown() {
  beast::error_code ec;
  acceptor.close(ec);
  tick.cancel();
  retry.cancel();
  // Abort() may end a session, which erases itself from the table: walk a copy.
  std::vector<std::shared_ptr<Session>> live;
  for (auto& [id, weak] : sessions)
    if (auto s = weak.lock()) live.push_back(s);
  for (auto& s : live) s->Abort();
  live.clear();
  ioc.stop();
}

RoomServer::RoomServer(RoomServerOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

RoomServer::~RoomServer() {
  Stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void RoomServer::Listen() {
  if (impl_->listening) return;
  beast::error_code ec;
  auto address = net::ip::make_address(impl_->options.host, ec);
  std::string where = impl_->options.host + ":" + std::to_string(impl_->options.port);
  if (ec) throw std::runtime_error("cannot listen on " + where + ": not an IP address");
  tcp::endpoint endpoint(address, impl_->options.port);
  tcp::acceptor& a = impl_->acceptor;
  if (!a.open(endpoint.protocol(), ec) &&
      !a.set_option(net::socket_base::reuse_address(true), ec) && !a.bind(endpoint, ec) &&
      !a.listen(net::socket_base::max_listen_connections, ec)) {
    impl_->port = a.local_endpoint().port();
    impl_->listening = true;
    impl_->Log("listening on " + address.to_string() + ":" + std::to_string(impl_->port.load()));
    return;
  }
  throw std::runtime_error("cannot listen on " + where + ": " + ec.message());
}

void RoomServer::Run() {
  Listen();
  if (!impl_->stopped) {  // a Stop() that came first leaves nothing to serve
    impl_->Accept();
    impl_->Tick();
    impl_->ioc.run();
  }
  impl_->Log("stopped");
}

void RoomServer::Start() {
  Listen();
  impl_->thread = std::thread([this] { Run(); });
}

void RoomServer::Stop() {
  if (impl_->stopped.exchange(true)) return;
  net::post(impl_->ioc, [impl = impl_.get()] { impl->Shutdown(); });
}

uint16_t RoomServer::port() const {
  return impl_->port;
}

std::string RoomServer::address() const {
  return "ws://" + impl_->options.host + ":" + std::to_string(impl_->port.load());
}

HubCounts RoomServer::counts() const {
  return impl_->hub.counts();
}

}  // namespace roomd
