// The desktop's room link: a WebSocket on Boost.Beast over Asio, whose handlers run only inside
// Poll() (io_context::poll).
#include "rooms/RoomLink.h"

// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>

#include "engine/rooms/RoomProtocol.h"

namespace engine::rooms {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// Takes fractional seconds: 2.5 becomes 2,500,000,000 ticks on a nanosecond clock. The cast drops
// what is finer than a tick.
std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

class BeastRoomLink : public RoomLink {
 public:
  BeastRoomLink(const RoomAddress& address, const RoomClientSettings& settings)
      : address_(address), settings_(settings), link_(std::make_shared<Link>(ioc_)) {
    Start(link_);
  }
  ~BeastRoomLink() override { Close(); }

  void Send(std::vector<uint8_t> bytes) override {
    const auto& l = link_;
    if (!l->live || !l->open) return;
    // Counts the message being written as well as those waiting, since WriteNext subtracts only on
    // completion. The limit below is 8,388,608 bytes, and the message that crosses it ends the
    // connection.
    l->outgoingBytes += bytes.size();
    l->outgoing.push_back(std::move(bytes));
    // A server that takes nothing for this long is as good as gone.
    if (l->outgoingBytes > (8u << 20)) return Fail(l, "the room server does not keep up");
    // While a write is in flight its completion handler takes the next message from the queue, so
    // starting another here would put two writes on the stream at once, which Beast forbids.
    if (!l->writing) WriteNext(l);
  }

  void Poll() override {
    // An io_context that runs out of work stops itself, and poll() on a stopped one runs nothing
    // until restart().
    if (ioc_.stopped()) ioc_.restart();
    ioc_.poll();
  }

  void Close() override {
    if (!link_->live) return;
    // Cleared before the socket closes: the handlers that the close aborts run in a later Poll()
    // and must find the link dead. It also makes a second Close() do nothing.
    link_->live = false;
    beast::error_code ec;
    beast::get_lowest_layer(link_->ws).socket().close(ec);
  }

 private:
  // The connection's state, shared with the handlers in flight: an abandoned one's handlers find
  // `live` false and stop.
  struct Link {
    explicit Link(net::io_context& ioc) : resolver(ioc), ws(ioc) {}
    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    std::deque<std::vector<uint8_t>> outgoing;
    size_t outgoingBytes = 0;
    bool writing = false;
    bool open = false;  // the WebSocket handshake is done
    bool live = true;
  };

  void Fail(const std::shared_ptr<Link>& l, std::string why) {
    if (!l->live) return;
    // Close() clears `live`, so a link reports at most one failure, and one closed by its owner
    // reports none.
    Close();
    Failed(std::move(why));
  }

  void Start(std::shared_ptr<Link> l) {
    beast::error_code ec;
    auto ip = net::ip::make_address(address_.host, ec);
    beast::get_lowest_layer(l->ws).expires_after(Seconds(settings_.connectTimeoutSeconds));
    if (!ec) {
      // std::stoi throws on text that is no number, so the port must be decimal digits by now.
      tcp::endpoint endpoint(ip, static_cast<uint16_t>(std::stoi(address_.port)));
      beast::get_lowest_layer(l->ws).async_connect(
          endpoint, [this, l](beast::error_code e) { OnConnect(l, e); });
      return;
    }
    // A host name: Asio resolves it on a helper thread of its own; the answer still arrives
    // inside Poll().
    l->resolver.async_resolve(
        address_.host, address_.port,
        [this, l](beast::error_code e, tcp::resolver::results_type results) {
          if (!l->live) return;
          if (e) return Fail(l, "cannot find " + address_.host + ": " + e.message());
          beast::get_lowest_layer(l->ws).async_connect(
              results, [this, l](beast::error_code e2, const tcp::endpoint&) { OnConnect(l, e2); });
        });
  }

  void OnConnect(const std::shared_ptr<Link>& l, beast::error_code e) {
    if (!l->live) return;
    if (e) return Fail(l, "cannot reach the room server: " + e.message());
    beast::get_lowest_layer(l->ws).socket().set_option(tcp::no_delay(true));
    // From here the WebSocket's own timers take over from the connect deadline.
    beast::get_lowest_layer(l->ws).expires_never();
    websocket::stream_base::timeout t{};
    t.handshake_timeout = Seconds(settings_.connectTimeoutSeconds);
    t.idle_timeout = Seconds(settings_.idleTimeoutSeconds);
    t.keep_alive_pings = true;
    l->ws.set_option(t);
    l->ws.read_message_max(protocol::kMaxMessageBytes);
    l->ws.binary(true);
    std::string host = address_.host + ":" + address_.port;
    l->ws.async_handshake(host, address_.path, [this, l](beast::error_code e2) {
      if (!l->live) return;
      if (e2) return Fail(l, "the room server refused the connection: " + e2.message());
      // Set before the first read, so Send() accepts messages from the moment the owner learns of
      // the opening.
      l->open = true;
      Opened();
      Read(l);
    });
  }

  void Read(const std::shared_ptr<Link>& l) {
    l->ws.async_read(l->buffer, [this, l](beast::error_code e, size_t) {
      if (!l->live) return;
      if (e) {
        return Fail(l, e == websocket::error::closed ? "the room server closed the connection"
                                                     : "lost the room server: " + e.message());
      }
      auto data = l->buffer.cdata();
      const auto* bytes = static_cast<const uint8_t*>(data.data());
      Received(std::vector<uint8_t>(bytes, bytes + data.size()));
      // async_read appends to the buffer, so without this the next message would arrive glued
      // behind this one. Received() already has its own copy of the bytes.
      l->buffer.consume(l->buffer.size());
      Read(l);
    });
  }

  void WriteNext(const std::shared_ptr<Link>& l) {
    l->writing = true;
    // The buffer only points into the front element, which must stay in place until the handler
    // pops it. Send() may append meanwhile, because push_back on a deque does not move existing
    // elements.
    l->ws.async_write(net::buffer(l->outgoing.front()), [this, l](beast::error_code e, size_t) {
      l->writing = false;
      l->outgoingBytes -= l->outgoing.front().size();
      l->outgoing.pop_front();
      if (!l->live) return;
      if (e) return Fail(l, "lost the room server: " + e.message());
      if (!l->outgoing.empty()) WriteNext(l);
    });
  }

  RoomAddress address_;
  RoomClientSettings settings_;
  // Declared before link_, whose socket and resolver are built on it, so that it is constructed
  // first and destroyed last.
  net::io_context ioc_;
  std::shared_ptr<Link> link_;
};

}  // namespace

std::unique_ptr<RoomLink> RoomLink::Open(const RoomAddress& address,
                                         const RoomClientSettings& settings) {
  return std::make_unique<BeastRoomLink>(address, settings);
}

}  // namespace engine::rooms
