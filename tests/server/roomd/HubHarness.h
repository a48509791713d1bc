// Peers of a RoomHub without a network: each peer's link decodes what the hub sends it, and the
// hub's clock is a number the test moves.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "roomd/RoomHub.h"

namespace roomd_test {

namespace proto = engine::rooms::protocol;

struct FakeLink : roomd::PeerLink {
  void Send(const roomd::Bytes& b) override {
    proto::Decoded d = proto::Decode(*b, proto::Direction::FromServer);
    ASSERT_TRUE(d.message) << "the hub sent what a client cannot read: " << d.error;
    got.push_back(std::move(*d.message));
  }
  size_t queuedBytes() const override { return queued; }
  void Drop(const std::string& reason) override {
    dropped = true;
    dropReason = reason;
  }

  template <typename M>
  std::vector<M> All() const {
    std::vector<M> out;
    for (const auto& m : got)
      if (auto* x = std::get_if<M>(&m)) out.push_back(*x);
    return out;
  }
  template <typename M>
  bool Has() const {
    return !All<M>().empty();
  }

  std::vector<proto::Message> got;
  size_t queued = 0;
  bool dropped = false;
  std::string dropReason;
};

class HubHarness : public ::testing::Test {
 public:
  explicit HubHarness(roomd::HubLimits limits = {})
      : hub_(
            limits, [this](std::string_view l) { log.emplace_back(l); }, [this] { return now; }) {}

  // Opens peer `id` and says hello with `tag`; returns its actor.
  int Join(roomd::PeerId id, const std::string& tag = "v1.0") {
    auto& link = links[id];
    link = std::make_unique<FakeLink>();
    EXPECT_TRUE(hub_.Open(id, link.get(), "test"));
    Send(id, proto::Hello{proto::kProtocolVersion, tag});
    auto welcome = link->All<proto::Welcome>();
    return welcome.empty() ? 0 : welcome.back().actor;
  }
  void Send(roomd::PeerId id, const proto::Message& m) { hub_.Receive(id, proto::Encode(m)); }
  void SendRaw(roomd::PeerId id, std::vector<uint8_t> bytes) { hub_.Receive(id, bytes); }
  FakeLink& Link(roomd::PeerId id) { return *links.at(id); }
  void Clear() {
    for (auto& [id, l] : links) l->got.clear();
  }
  template <typename M>
  std::vector<M> Got(roomd::PeerId id) {
    return Link(id).All<M>();
  }
  // Puts peers 1 and 2 (and more) in one room made by the first; returns their actors.
  std::vector<int> Pair(std::vector<roomd::PeerId> ids, const std::string& room = "R",
                        int maxPlayers = 2) {
    std::vector<int> actors;
    for (auto id : ids) actors.push_back(Join(id));
    Send(ids[0], proto::CreateRoom{room, static_cast<uint8_t>(maxPlayers)});
    for (size_t i = 1; i < ids.size(); ++i) Send(ids[i], proto::JoinRoom{room});
    Clear();
    return actors;
  }

  double now = 0;
  std::vector<std::string> log;
  std::map<roomd::PeerId, std::unique_ptr<FakeLink>> links;
  roomd::RoomHub& hub() { return hub_; }

 private:
  roomd::RoomHub hub_;
};

}  // namespace roomd_test
