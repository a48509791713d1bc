/*
 * Checks the wire format of the room messages from both sides: what is valid survives encoding and
 * decoding unchanged, and what is broken is refused with a reason. One set of sample messages
 * feeds both the round trip and the mutation test, so a new kind of message has to be added there.
 * The broken inputs are either messages with fields out of range or valid encodings with single
 * bytes patched at known offsets. Those offsets depend on the field layout and have to move with
 * it.
 */
#include "engine/rooms/RoomProtocol.h"

#include <gtest/gtest.h>

#include <random>

namespace {

namespace proto = engine::rooms::protocol;
using engine::rooms::Target;
using engine::rooms::Value;

// One of every kind, with fields near their limits where that matters.
std::vector<proto::Message> Samples() {
  // Text arguments may hold line breaks and characters of several bytes, while names with control
  // characters are refused further down. The last two arguments are exactly as long as allowed.
  std::vector<Value> args{int64_t{-1}, -0.25, std::string("caf\xc3\xa9 ;\n"),
                          std::vector<uint8_t>(proto::kMaxBytesArgBytes, 0xff),
                          std::string(proto::kMaxTextArgBytes, 'x')};
  return {
      proto::Hello{proto::kProtocolVersion, "v1.0"},
      proto::CreateRoom{"", 2},
      proto::CreateRoom{std::string(proto::kMaxRoomNameBytes, 'n'), proto::kMaxPlayersPerRoom},
      proto::JoinRoom{"Room 1"},
      proto::JoinRandom{},
      proto::LeaveRoom{},
      proto::CloseRoom{},
      proto::CreateView{1001, "PreSyncServer"},
      proto::DestroyView{1001},
      proto::Call{1, Target::Master, "SendSyncAvatar", args},
      proto::State{1001, std::vector<uint8_t>(proto::kMaxStateBytes, 7)},
      proto::Ping{0xfedcba9876543210ull},
      proto::Welcome{1},
      proto::RoomList{{{"a", 1, 2, true}, {"b", 2, 2, false}}},
      proto::RoomJoined{true, "a", 2, true, 3, {3, 4}},
      proto::RoomLeft{},
      proto::Refused{proto::Refusal::RoomFull, "room \"a\" is full"},
      proto::OtherJoined{4},
      proto::OtherLeft{4},
      proto::MasterChanged{4},
      proto::RoomClosed{},
      proto::ViewCreated{4001, 4, "PreSyncClient"},
      proto::ViewDestroyed{4001},
      proto::CallFrom{1, 4, "SendStartGame", {}},
      proto::StateFrom{4001, 4, {1, 2, 3}},
      proto::Pong{5},
      proto::Error{"flooding"},
  };
}

// The variant's index starts at 0 and the kinds start at 1, hence the added one. The order of the
// variant's alternatives is therefore part of the protocol, with the client's messages before the
// server's.
proto::Direction DirectionOf(const proto::Message& m) {
  return m.index() + 1 >= proto::kFirstServerKind ? proto::Direction::FromServer
                                                  : proto::Direction::FromClient;
}

TEST(RoomProtocol, EveryKindRoundTripsAndNoShorterPrefixDecodes) {
  auto samples = Samples();
  // An alternative added to the variant without a sample here makes the sizes differ.
  ASSERT_EQ(samples.size(), std::variant_size_v<proto::Message> + 1);  // CreateRoom twice
  for (const auto& m : samples) {
    auto bytes = proto::Encode(m);
    EXPECT_LE(bytes.size(), proto::kMaxMessageBytes);
    EXPECT_TRUE(proto::Fits(m)) << m.index();
    proto::Decoded d = proto::Decode(bytes, DirectionOf(m));
    ASSERT_TRUE(d.message) << m.index() << ": " << d.error;
    EXPECT_EQ(*d.message, m) << m.index();
    // The other direction refuses it; so do a cut and an extra byte.
    auto other = DirectionOf(m) == proto::Direction::FromClient ? proto::Direction::FromServer
                                                                : proto::Direction::FromClient;
    EXPECT_FALSE(proto::Decode(bytes, other).message) << m.index();
    // A message has to use up all of its bytes, so even a single zero at the end is refused.
    bytes.push_back(0);
    EXPECT_FALSE(proto::Decode(bytes, DirectionOf(m)).message) << m.index();
    // The extra byte has to go again, or the cuts below would start from a message that is already
    // broken.
    bytes.pop_back();
    // Cut at a sample of lengths (every one for small messages).
    size_t step = bytes.size() > 512 ? bytes.size() / 97 + 1 : 1;
    for (size_t n = 0; n < bytes.size(); n += step)
      EXPECT_FALSE(proto::Decode(std::span(bytes).first(n), DirectionOf(m)).message)
          << m.index() << " cut at " << n;
  }
}

// Encodes without asking Fits first, so tests can hand Decode messages whose fields are out of
// range.
std::vector<uint8_t> Bytes(const proto::Message& m) {
  return proto::Encode(m);
}

TEST(RoomProtocol, BrokenFieldsDoNotDecode) {
  using proto::Direction;
  // The direction has to be the right one for the message. With the wrong one Decode would refuse
  // it for that reason, and the broken field would go untested.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    Direction direction;
  };
  auto over = [](const proto::Message& m) { return Bytes(m); };
  // Most limits are tested one step beyond the last valid value, such as 17 players or a maximum
  // size plus one. Among the broken names, C0 AF is a two-byte form of the slash, which needs only
  // one byte, and ED A0 80 would be the surrogate U+D800.
  std::vector<Case> cases = {
      {"empty", {}, Direction::FromClient},
      {"kind 0", {0}, Direction::FromClient},
      {"unknown kind", {200}, Direction::FromServer},
      {"tag too long", over(proto::Hello{1, std::string(33, 'v')}), Direction::FromClient},
      {"empty tag", over(proto::Hello{1, ""}), Direction::FromClient},
      {"control in a name", over(proto::JoinRoom{"a\nb"}), Direction::FromClient},
      {"broken UTF-8 in a name", over(proto::JoinRoom{"\xc3("}), Direction::FromClient},
      {"overlong UTF-8", over(proto::JoinRoom{"\xc0\xaf"}), Direction::FromClient},
      {"surrogate in UTF-8", over(proto::JoinRoom{"\xed\xa0\x80"}), Direction::FromClient},
      {"empty room name to join", over(proto::JoinRoom{""}), Direction::FromClient},
      {"room name too long", over(proto::CreateRoom{std::string(65, 'r'), 2}),
       Direction::FromClient},
      {"no players", over(proto::CreateRoom{"r", 0}), Direction::FromClient},
      {"too many players", over(proto::CreateRoom{"r", 17}), Direction::FromClient},
      {"scene view created", over(proto::CreateView{999, "T"}), Direction::FromClient},
      {"view id 0", over(proto::DestroyView{0}), Direction::FromClient},
      {"negative view id", over(proto::State{-4, {}}), Direction::FromClient},
      {"state too large", over(proto::State{1000, std::vector<uint8_t>(proto::kMaxStateBytes + 1)}),
       Direction::FromClient},
      {"too many arguments", over(proto::Call{1, Target::All, "m", std::vector<Value>(17, 0.0)}),
       Direction::FromClient},
      {"text argument too long",
       over(proto::Call{1, Target::All, "m", {std::string(proto::kMaxTextArgBytes + 1, 'x')}}),
       Direction::FromClient},
      {"byte argument too large",
       over(proto::Call{1, Target::All, "m", {std::vector<uint8_t>(proto::kMaxBytesArgBytes + 1)}}),
       Direction::FromClient},
      {"empty method", over(proto::Call{1, Target::All, "", {}}), Direction::FromClient},
      {"actor 0", over(proto::Welcome{0}), Direction::FromServer},
      {"room without players", over(proto::RoomJoined{false, "r", 2, true, 1, {}}),
       Direction::FromServer},
  };
  // Fields patched by hand: a bad target, argument tag, flag and refusal, and counts that
  // promise more than the message holds.
  auto call = Bytes(proto::Call{1, Target::All, "m", {int64_t{1}}});
  auto badTarget = call;
  // Byte 0 is the kind and bytes 1 to 4 are the view id, which puts the target at 5.
  badTarget[5] = 3;
  cases.push_back({"unknown target", badTarget, Direction::FromClient});
  auto badTag = call;
  badTag[11] = 4;  // kind, view id (4), target, method (2 + 1), count (2): the argument's tag
  cases.push_back({"unknown argument type", badTag, Direction::FromClient});
  auto hugeCount = call;
  // The method's length is at 6 and 7 and its one letter at 8, so the argument count is at 9 and
  // 10. Both bytes set make it 65535.
  hugeCount[9] = 0xff, hugeCount[10] = 0xff;
  cases.push_back({"argument count beyond the limit", hugeCount, Direction::FromClient});
  auto list = Bytes(proto::RoomList{{{"a", 1, 2, true}}});
  auto badFlag = list;
  // The open flag of the last room is the final byte of a list.
  badFlag.back() = 2;
  cases.push_back({"flag neither 0 nor 1", badFlag, Direction::FromServer});
  auto longList = list;
  longList[1] = 50;  // fifty rooms promised, one sent
  cases.push_back({"list count beyond the bytes", longList, Direction::FromServer});
  auto refused = Bytes(proto::Refused{proto::Refusal::NoSuchRoom, ""});
  // The refusal follows the kind byte, and one past the last known value is the nearest invalid
  // one.
  refused[1] = proto::kLastRefusal + 1;
  cases.push_back({"unknown refusal", refused, Direction::FromServer});
  auto bytesLength = Bytes(proto::State{1000, {1}});
  // The length takes bytes 5 to 8 with the lowest first. Setting the highest byte turns the length
  // 1 into 0x7f000001.
  bytesLength[8] = 0x7f;  // the item's length claims about 2 GB
  cases.push_back({"byte length beyond the message", bytesLength, Direction::FromClient});
  cases.push_back({"message too large", std::vector<uint8_t>(proto::kMaxMessageBytes + 1, 9),
                   Direction::FromClient});

  for (const auto& c : cases) {
    proto::Decoded d = proto::Decode(c.bytes, c.direction);
    EXPECT_FALSE(d.message) << c.name;
    // A refusal without a reason also fails, since the error text is what callers can report.
    EXPECT_FALSE(d.error.empty()) << c.name;
  }
  // Fits applies the limits to a message before it is encoded, and has to agree with Decode about
  // them.
  EXPECT_FALSE(proto::Fits(proto::CreateRoom{"r", 0}));
  EXPECT_FALSE(proto::Fits(proto::Call{1, Target::All, "m", {std::string(70000, 'x')}}));
}

TEST(RoomProtocol, RandomAndMutatedBytesNeverCrash) {
  std::mt19937 random(11);
  auto samples = Samples();
  int decoded = 0;
  for (int i = 0; i < 20000; ++i) {
    std::vector<uint8_t> bytes;
    // Odd rounds take a valid message and overwrite up to three bytes, which gets past the first
    // checks more often. Even rounds use 0 to 63 bytes of pure noise.
    if (i % 2) {
      bytes = proto::Encode(samples[random() % samples.size()]);
      if (bytes.size() > 2048) bytes.resize(2048);
      // An encoded message has at least its kind byte, so the remainder is never taken by zero.
      for (int k = 0; k < 3; ++k) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
    } else {
      bytes.resize(random() % 64);
      for (auto& b : bytes) b = static_cast<uint8_t>(random());
    }
    for (auto dir : {proto::Direction::FromClient, proto::Direction::FromServer}) {
      // Encoding the result again has to give the input, which means that no message has two
      // accepted encodings.
      proto::Decoded d = proto::Decode(bytes, dir);
      if (!d.message) continue;
      ++decoded;
      // Whatever decodes encodes back to the same bytes.
      EXPECT_EQ(proto::Encode(*d.message), bytes);
    }
  }
  // Without this the test would also pass if nothing ever decoded and the comparison above never
  // ran.
  EXPECT_GT(decoded, 0);
}

}  // namespace
