// The browser's room link: the page's own WebSocket (emscripten's websocket.h). The browser calls
// back between frames; what it brings waits in the link until the room client's next Poll().
// The browser keeps the connection alive itself; the client's pings find a server gone silent.
#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include <string>

#include "engine/rooms/RoomProtocol.h"
#include "rooms/RoomLink.h"

namespace engine::rooms {

namespace {

class BrowserRoomLink : public RoomLink {
 public:
  BrowserRoomLink(const RoomAddress& address, const RoomClientSettings& settings)
      : deadlineMs_(emscripten_get_now() + settings.connectTimeoutSeconds * 1000.0) {
    const bool bracket = address.host.find(':') != std::string::npos;
    const std::string url = "ws://" + (bracket ? "[" + address.host + "]" : address.host) + ":" +
                            address.port + address.path;
    EmscriptenWebSocketCreateAttributes attrs;
    emscripten_websocket_init_create_attributes(&attrs);
    attrs.url = url.c_str();
    attrs.protocols = nullptr;
    socket_ = emscripten_websocket_new(&attrs);
    if (socket_ <= 0) {
      socket_ = 0;
      Failed("this browser cannot open a WebSocket to " + url);
      return;
    }
    emscripten_websocket_set_onopen_callback(socket_, this, OnOpen);
    emscripten_websocket_set_onmessage_callback(socket_, this, OnMessage);
    emscripten_websocket_set_onerror_callback(socket_, this, OnError);
    emscripten_websocket_set_onclose_callback(socket_, this, OnClose);
  }
  ~BrowserRoomLink() override { Close(); }

  void Send(std::vector<uint8_t> bytes) override {
    if (!socket_ || !open_) return;
    unsigned long long waiting = 0;
    emscripten_websocket_get_buffered_amount(socket_, &waiting);
    // A server that takes nothing for this long is as good as gone.
    if (waiting > (8u << 20)) return Fail("the room server does not keep up");
    emscripten_websocket_send_binary(socket_, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  void Poll() override {
    if (socket_ && !open_ && emscripten_get_now() > deadlineMs_)
      Fail("cannot reach the room server: no answer in time");
  }

  void Close() override {
    if (!socket_) return;
    // Deleting drops the callbacks: nothing of this connection arrives after it.
    emscripten_websocket_close(socket_, 1000, "");
    emscripten_websocket_delete(socket_);
    socket_ = 0;
  }

 private:
  void Fail(std::string why) {
    Close();
    Failed(std::move(why));
  }

  static EM_BOOL OnOpen(int, const EmscriptenWebSocketOpenEvent*, void* self) {
    auto& link = *static_cast<BrowserRoomLink*>(self);
    link.open_ = true;
    link.Opened();
    return EM_TRUE;
  }
  static EM_BOOL OnMessage(int, const EmscriptenWebSocketMessageEvent* e, void* self) {
    auto& link = *static_cast<BrowserRoomLink*>(self);
    if (e->isText) {
      link.Fail("the room server sent text, not its binary messages");
    } else if (e->numBytes > protocol::kMaxMessageBytes) {
      link.Fail("the room server sent a message over the limit");
    } else {
      link.Received(std::vector<uint8_t>(e->data, e->data + e->numBytes));
    }
    return EM_TRUE;
  }
  static EM_BOOL OnError(int, const EmscriptenWebSocketErrorEvent*, void* self) {
    auto& link = *static_cast<BrowserRoomLink*>(self);
    // The browser says no more than that; a close event follows.
    link.Fail(link.open_ ? "lost the room server" : "cannot reach the room server");
    return EM_TRUE;
  }
  static EM_BOOL OnClose(int, const EmscriptenWebSocketCloseEvent* e, void* self) {
    auto& link = *static_cast<BrowserRoomLink*>(self);
    std::string why = link.open_ ? "the room server closed the connection"
                                 : "the room server refused the connection";
    if (e->reason[0]) why += std::string(": ") + e->reason;
    link.Fail(std::move(why));
    return EM_TRUE;
  }

  EMSCRIPTEN_WEBSOCKET_T socket_ = 0;
  bool open_ = false;
  double deadlineMs_;
};

}  // namespace

std::unique_ptr<RoomLink> RoomLink::Open(const RoomAddress& address,
                                         const RoomClientSettings& settings) {
  return std::make_unique<BrowserRoomLink>(address, settings);
}

}  // namespace engine::rooms
