/*
 * Converts protocol messages to bytes and back, checking what comes in. On the wire a message is
 * one kind byte, the Message variant's index plus one, then its fields in fixed order: integers
 * little-endian, with a length before texts, byte arrays and lists. Every Write overload has a
 * Read specialization that must take the same fields in the same order, and reordering the variant
 * renumbers the kinds. Decode checks size, kind and direction, then lets a Reader collect the
 * first fault. Encoding reports no errors; Fits is the check to make beforehand.
 */
#include "engine/rooms/RoomProtocol.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace engine::rooms::protocol {
namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. With
// `noControls`, also no C0 controls or DEL.
bool Utf8Scan(std::string_view s, bool noControls) {
  size_t i = 0;
  while (i < s.size()) {
    // char may be signed, so the byte is made unsigned before it is compared with values from 0x80
    // up.
    auto c = static_cast<uint8_t>(s[i]);
    if (c < 0x80) {
      if (noControls && (c < 0x20 || c == 0x7f)) return false;
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    // The lead byte gives the length and the top bits. 0xc0 and 0xc1 are left out because they
    // could only start overlong forms, 0x80 to 0xbf because they are continuation bytes, and those
    // above 0xf4 because they lie beyond U+10FFFF.
    if (c >= 0xc2 && c <= 0xdf)
      len = 2, cp = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef)
      len = 3, cp = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4)
      len = 4, cp = c & 0x07;
    else
      return false;
    // Compares with the bytes left, so a sequence cut off at the end is refused before the loop
    // reads past it.
    if (s.size() - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      auto d = static_cast<uint8_t>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      cp = (cp << 6) | (d & 0x3f);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, an overlong form, and ED A0
    // 80 to 0xD800, a surrogate.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += len;
  }
  return true;
}

// ---- writing ----

class Writer {
 public:
  // Appends to the caller's vector, which must outlive the writer.
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  template <typename T>
  void Int(T v) {
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(v);
    // Lowest byte first whatever the machine's own order: the 16-bit value 0x1234 becomes 34 12.
    for (size_t i = 0; i < sizeof(T); ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void Bool(bool v) { out_.push_back(v ? 1 : 0); }
  // Sends the bit pattern, so the value arrives exactly, with no rounding through text.
  void F64(double v) { Int(std::bit_cast<uint64_t>(v)); }
  void Text(const std::string& s) {
    // Judged on the full size, before the cast narrows it: 65,536 bytes would be announced as 0.
    Width(s.size(), 0xffff);
    Int(static_cast<uint16_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Bytes(const std::vector<uint8_t>& b) {
    Width(b.size(), 0xffffffff);
    Int(static_cast<uint32_t>(b.size()));
    out_.insert(out_.end(), b.begin(), b.end());
  }
  void Count(size_t n) {
    Width(n, 0xffff);
    Int(static_cast<uint16_t>(n));
  }
  void Args(const std::vector<Value>& args) {
    Count(args.size());
    for (const Value& v : args) {
      // The index in the Value variant is the type tag. Reader::Args switches on the same numbers,
      // so the variant's order and that switch must change together.
      out_.push_back(static_cast<uint8_t>(v.index()));
      std::visit(
          [this](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, int64_t>)
              Int(x);
            else if constexpr (std::is_same_v<X, double>)
              F64(x);
            else if constexpr (std::is_same_v<X, std::string>)
              Text(x);
            else
              Bytes(x);
          },
          v);
    }
  }
  // A count too wide for its field: the bytes written cannot be read back as this message.
  bool overflow = false;

 private:
  // Once set, the flag stays set, so a single look after the whole message is enough.
  void Width(size_t n, size_t max) { overflow = overflow || n > max; }
  std::vector<uint8_t>& out_;
};

void Write(Writer& w, const Hello& m) {
  w.Int(m.protocol);
  w.Text(m.versionTag);
}
void Write(Writer& w, const CreateRoom& m) {
  w.Text(m.name);
  w.Int(m.maxPlayers);
}
void Write(Writer& w, const JoinRoom& m) {
  w.Text(m.name);
}
// Messages without fields consist of the kind byte alone.
void Write(Writer&, const JoinRandom&) {}
void Write(Writer&, const LeaveRoom&) {}
void Write(Writer&, const CloseRoom&) {}
void Write(Writer& w, const CreateView& m) {
  w.Int(m.viewId);
  w.Text(m.templateName);
}
void Write(Writer& w, const DestroyView& m) {
  w.Int(m.viewId);
}
void Write(Writer& w, const Call& m) {
  w.Int(m.viewId);
  w.Int(static_cast<uint8_t>(m.target));
  w.Text(m.method);
  w.Args(m.args);
}
void Write(Writer& w, const State& m) {
  w.Int(m.viewId);
  w.Bytes(m.item);
}
void Write(Writer& w, const Ping& m) {
  w.Int(m.token);
}
void Write(Writer& w, const Welcome& m) {
  w.Int(m.actor);
}
void Write(Writer& w, const RoomList& m) {
  // The count goes first so that the reader can check it against the bytes left before it makes
  // room.
  w.Count(m.rooms.size());
  for (const RoomInfo& r : m.rooms) {
    w.Text(r.name);
    w.Int(static_cast<uint8_t>(r.playerCount));
    w.Int(static_cast<uint8_t>(r.maxPlayers));
    w.Bool(r.open);
  }
}
void Write(Writer& w, const RoomJoined& m) {
  w.Bool(m.created);
  w.Text(m.name);
  w.Int(m.maxPlayers);
  w.Bool(m.open);
  w.Int(m.master);
  w.Count(m.actors.size());
  // Four bytes per actor, the minimum item size that the reader passes to Count.
  for (int32_t a : m.actors) w.Int(a);
}
void Write(Writer&, const RoomLeft&) {}
void Write(Writer& w, const Refused& m) {
  w.Int(static_cast<uint8_t>(m.refusal));
  w.Text(m.reason);
}
void Write(Writer& w, const OtherJoined& m) {
  w.Int(m.actor);
}
void Write(Writer& w, const OtherLeft& m) {
  w.Int(m.actor);
}
void Write(Writer& w, const MasterChanged& m) {
  w.Int(m.actor);
}
void Write(Writer&, const RoomClosed&) {}
void Write(Writer& w, const ViewCreated& m) {
  w.Int(m.viewId);
  w.Int(m.owner);
  w.Text(m.templateName);
}
void Write(Writer& w, const ViewDestroyed& m) {
  w.Int(m.viewId);
}
void Write(Writer& w, const CallFrom& m) {
  w.Int(m.viewId);
  w.Int(m.sender);
  w.Text(m.method);
  w.Args(m.args);
}
void Write(Writer& w, const StateFrom& m) {
  w.Int(m.viewId);
  w.Int(m.owner);
  w.Bytes(m.item);
}
void Write(Writer& w, const Pong& m) {
  w.Int(m.token);
}
void Write(Writer& w, const Error& m) {
  w.Text(m.reason);
}

// ---- reading ----

// Reads fields until the first fault; after one, every read yields a neutral value and
// `error` says what broke, so that the readers below stay straight-line code.
class Reader {
 public:
  // Only views the bytes, so they must stay in place while the reader is used; the texts and
  // arrays it returns are copies.
  explicit Reader(std::span<const uint8_t> b) : b_(b) {}

  template <typename T>
  T Int() {
    // Nothing is consumed on failure, and the neutral value is 0, which the callers below must not
    // take for a real one without asking ok().
    if (!Need(sizeof(T), "message ends inside a number")) return 0;
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      u |= static_cast<std::make_unsigned_t<T>>(b_[pos_ + i]) << (8 * i);
    pos_ += sizeof(T);
    return static_cast<T>(u);
  }
  double F64() { return std::bit_cast<double>(Int<uint64_t>()); }
  bool Bool() {
    uint8_t v = Int<uint8_t>();
    // Accepting only 0 and 1 gives each flag a single encoding.
    if (v > 1) Fail("a flag is neither 0 nor 1");
    return v == 1;
  }
  // Texts: UTF-8 of at most maxBytes; names also without control characters and not empty
  // unless allowEmpty.
  std::string Text(size_t maxBytes, bool name, bool allowEmpty, const char* field) {
    uint16_t n = Int<uint16_t>();
    if (!ok()) return {};
    // The length is checked against the field's limit and then against the bytes left before
    // anything is copied. The comma expression records the fault and returns an empty text.
    if (n > maxBytes) return Fail(std::string(field) + " too long"), std::string();
    if (!Need(n, "message ends inside a text")) return {};
    std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
    pos_ += n;
    if (!allowEmpty && s.empty()) return Fail(std::string(field) + " empty"), std::string();
    // Names are held to IsCleanName, which also bans control characters; free texts need only be
    // valid UTF-8 and may contain line breaks.
    if (name ? !IsCleanName(s, maxBytes) : !IsUtf8(s))
      return Fail(std::string(field) + " not clean UTF-8"), std::string();
    return s;
  }
  std::vector<uint8_t> Bytes(size_t maxBytes, const char* field) {
    uint32_t n = Int<uint32_t>();
    if (!ok()) return {};
    // A 32-bit length can claim up to 4 GB, so both checks come before the vector is allocated.
    if (n > maxBytes) return Fail(std::string(field) + " too large"), std::vector<uint8_t>();
    if (!Need(n, "message ends inside a byte array")) return {};
    std::vector<uint8_t> v(b_.begin() + pos_, b_.begin() + pos_ + n);
    pos_ += n;
    return v;
  }
  // A list count, bounded by its limit and by the bytes left (each item takes at least
  // `minItemBytes`), so that a forged count never reserves memory.
  size_t Count(size_t limit, size_t minItemBytes, const char* field) {
    uint16_t n = Int<uint16_t>();
    if (!ok()) return 0;
    if (n > limit) return Fail(std::string(field) + ": too many"), 0;
    // 100 items of at least 5 bytes need 500; with 40 bytes left the count is refused. pos_ never
    // passes the end, so the subtraction cannot wrap.
    if (n * minItemBytes > b_.size() - pos_) return Fail(std::string(field) + ": truncated"), 0;
    return n;
  }
  std::vector<Value> Args() {
    std::vector<Value> args;
    // One byte is the least an argument takes, its type tag.
    size_t n = Count(kMaxArgs, 1, "arguments");
    args.reserve(n);
    // Stops at the first fault. The list may then be incomplete, but Decode discards the message.
    for (size_t i = 0; i < n && ok(); ++i) {
      switch (Int<uint8_t>()) {
        case 0:
          args.emplace_back(Int<int64_t>());
          break;
        case 1:
          args.emplace_back(F64());
          break;
        case 2:
          args.emplace_back(Text(kMaxTextArgBytes, false, true, "text argument"));
          break;
        case 3:
          args.emplace_back(Bytes(kMaxBytesArgBytes, "byte argument"));
          break;
        default:
          Fail("unknown argument type");
      }
    }
    return args;
  }
  int32_t ViewId() {
    int32_t id = Int<int32_t>();
    // Asks ok() first, because after a fault the id is merely the neutral 0.
    if (ok() && id < 1) Fail("view id below 1");
    return id;
  }
  int32_t Actor() {
    int32_t a = Int<int32_t>();
    // The upper bound is exclusive: kMaxActor itself is refused.
    if (ok() && (a < 1 || a >= kMaxActor)) Fail("actor out of range");
    return a;
  }

  void Fail(std::string why) {
    // Keeps the first fault, the one that explains the rest.
    if (error_.empty()) error_ = std::move(why);
  }
  bool ok() const { return error_.empty(); }
  bool AtEnd() const { return pos_ == b_.size(); }
  const std::string& error() const { return error_; }

 private:
  bool Need(size_t n, const char* why) {
    // Makes a fault final: after any Fail no more bytes are consumed, even if enough are left.
    if (!ok()) return false;
    if (b_.size() - pos_ < n) return Fail(why), false;
    return true;
  }

  static bool IsUtf8(std::string_view s) { return Utf8Scan(s, false); }

  std::span<const uint8_t> b_;
  size_t pos_ = 0;
  std::string error_;
};

// Declared without a body, so a message type that lacks its own specialization below does not
// build.
template <typename M>
M Read(Reader& r);

template <>
Hello Read(Reader& r) {
  Hello m;
  m.protocol = r.Int<uint16_t>();
  m.versionTag = r.Text(kMaxVersionTagBytes, true, false, "version tag");
  return m;
}
template <>
CreateRoom Read(Reader& r) {
  CreateRoom m;
  // The empty name is allowed here, while joining, listing and entering a room require one.
  m.name = r.Text(kMaxRoomNameBytes, true, true, "room name");
  m.maxPlayers = r.Int<uint8_t>();
  if (r.ok() && (m.maxPlayers < 1 || m.maxPlayers > kMaxPlayersPerRoom))
    r.Fail("player limit out of range");
  return m;
}
template <>
JoinRoom Read(Reader& r) {
  return {r.Text(kMaxRoomNameBytes, true, false, "room name")};
}
template <>
JoinRandom Read(Reader&) {
  return {};
}
template <>
LeaveRoom Read(Reader&) {
  return {};
}
template <>
CloseRoom Read(Reader&) {
  return {};
}
template <>
CreateView Read(Reader& r) {
  CreateView m;
  m.viewId = r.ViewId();
  // Ids below kFirstOwnedViewId belong to the scene's own views; the other messages accept those
  // ids.
  if (r.ok() && m.viewId < kFirstOwnedViewId) r.Fail("a scene view cannot be created");
  m.templateName = r.Text(kMaxIdentifierBytes, true, false, "template name");
  return m;
}
template <>
DestroyView Read(Reader& r) {
  return {r.ViewId()};
}
template <>
Call Read(Reader& r) {
  Call m;
  m.viewId = r.ViewId();
  uint8_t target = r.Int<uint8_t>();
  // Checked against the last enumerator before the cast. A value beyond it still gets cast, but
  // the message is never handed out.
  if (r.ok() && target > static_cast<uint8_t>(Target::Master)) r.Fail("unknown call target");
  m.target = static_cast<Target>(target);
  m.method = r.Text(kMaxIdentifierBytes, true, false, "method name");
  m.args = r.Args();
  return m;
}
template <>
State Read(Reader& r) {
  State m;
  m.viewId = r.ViewId();
  m.item = r.Bytes(kMaxStateBytes, "state item");
  return m;
}
template <>
Ping Read(Reader& r) {
  return {r.Int<uint64_t>()};
}
template <>
Welcome Read(Reader& r) {
  return {r.Actor()};
}
template <>
RoomList Read(Reader& r) {
  RoomList m;
  // name count (2) + players + limit + open
  size_t n = r.Count(kMaxListedRooms, 5, "room list");
  // Count has bounded n by its limit and by the bytes present, so the reservation stays small.
  m.rooms.reserve(n);
  for (size_t i = 0; i < n && r.ok(); ++i) {
    RoomInfo info;
    info.name = r.Text(kMaxRoomNameBytes, true, false, "room name");
    info.playerCount = r.Int<uint8_t>();
    info.maxPlayers = r.Int<uint8_t>();
    info.open = r.Bool();
    m.rooms.push_back(std::move(info));
  }
  return m;
}
template <>
RoomJoined Read(Reader& r) {
  RoomJoined m;
  m.created = r.Bool();
  m.name = r.Text(kMaxRoomNameBytes, true, false, "room name");
  m.maxPlayers = r.Int<uint8_t>();
  m.open = r.Bool();
  m.master = r.Actor();
  size_t n = r.Count(kMaxPlayersPerRoom, 4, "actors");
  for (size_t i = 0; i < n && r.ok(); ++i) m.actors.push_back(r.Actor());
  // The joining player is in the room too, so an empty list cannot be right.
  if (r.ok() && m.actors.empty()) r.Fail("a room without players");
  return m;
}
template <>
RoomLeft Read(Reader&) {
  return {};
}
template <>
Refused Read(Reader& r) {
  Refused m;
  uint8_t kind = r.Int<uint8_t>();
  // kLastRefusal must move along when a refusal is added, or readers will reject the new one.
  if (r.ok() && kind > kLastRefusal) r.Fail("unknown refusal");
  m.refusal = static_cast<Refusal>(kind);
  // Free text for display: it may be empty or contain control characters.
  m.reason = r.Text(kMaxReasonBytes, false, true, "reason");
  return m;
}
template <>
OtherJoined Read(Reader& r) {
  return {r.Actor()};
}
template <>
OtherLeft Read(Reader& r) {
  return {r.Actor()};
}
template <>
MasterChanged Read(Reader& r) {
  return {r.Actor()};
}
template <>
RoomClosed Read(Reader&) {
  return {};
}
template <>
ViewCreated Read(Reader& r) {
  ViewCreated m;
  m.viewId = r.ViewId();
  m.owner = r.Actor();
  m.templateName = r.Text(kMaxIdentifierBytes, true, false, "template name");
  return m;
}
template <>
ViewDestroyed Read(Reader& r) {
  return {r.ViewId()};
}
template <>
CallFrom Read(Reader& r) {
  CallFrom m;
  m.viewId = r.ViewId();
  m.sender = r.Actor();
  m.method = r.Text(kMaxIdentifierBytes, true, false, "method name");
  m.args = r.Args();
  return m;
}
template <>
StateFrom Read(Reader& r) {
  StateFrom m;
  m.viewId = r.ViewId();
  m.owner = r.Actor();
  m.item = r.Bytes(kMaxStateBytes, "state item");
  return m;
}
template <>
Pong Read(Reader& r) {
  return {r.Int<uint64_t>()};
}
template <>
Error Read(Reader& r) {
  return {r.Text(kMaxReasonBytes, false, true, "reason")};
}

template <size_t I>
std::optional<Message> ReadKind(size_t index, Reader& r) {
  // Turns the runtime index into a compile-time type by trying one alternative after another:
  // index 2 passes I = 0 and I = 1 and is built at I = 2. The recursion ends past the last
  // alternative, which Decode's range check keeps from being reached.
  if constexpr (I < std::variant_size_v<Message>) {
    if (index == I)
      return Message(std::in_place_index<I>, Read<std::variant_alternative_t<I, Message>>(r));
    return ReadKind<I + 1>(index, r);
  } else {
    return std::nullopt;
  }
}

}  // namespace

bool IsCleanName(std::string_view text, size_t maxBytes) {
  // The limit counts bytes, not characters. An empty text passes, so callers that need a name test
  // for that themselves.
  return text.size() <= maxBytes && Utf8Scan(text, true);
}

Decoded Decode(std::span<const uint8_t> bytes, Direction direction) {
  Decoded out;
  if (bytes.empty()) return out.error = "empty message", out;
  if (bytes.size() > kMaxMessageBytes) return out.error = "message too large", out;
  size_t kind = bytes[0];
  // Kind 0 is not used, and the upper bound follows the variant, so a new alternative is accepted
  // without a change here.
  if (kind < 1 || kind > std::variant_size_v<Message>) return out.error = "unknown kind", out;
  size_t index = kind - 1;
  // Kinds from kFirstServerKind up come from the server and those below it from clients, so the
  // variant must keep the two groups apart.
  bool fromServer = index + 1 >= kFirstServerKind;
  if (fromServer != (direction == Direction::FromServer))
    return out.error = "a message of the other direction", out;
  Reader r(bytes.subspan(1));
  std::optional<Message> m = ReadKind<0>(index, r);
  // Leftover bytes mean that the sender's idea of the message differs, even if every field could
  // be read.
  if (r.ok() && !r.AtEnd()) r.Fail("bytes after the message");
  // The result holds either a message or an error: a message that was read only in part is dropped
  // here.
  if (!r.ok()) return out.error = r.error(), out;
  out.message = std::move(m);
  return out;
}

void EncodeInto(const Message& message, std::vector<uint8_t>& out) {
  // Appends to `out` without clearing it first. The kind is the index plus one, which Decode
  // reverses.
  out.push_back(static_cast<uint8_t>(message.index() + 1));
  Writer w(out);
  std::visit([&w](const auto& m) { Write(w, m); }, message);
}

std::vector<uint8_t> Encode(const Message& message) {
  std::vector<uint8_t> out;
  EncodeInto(message, out);
  return out;
}

// Whether the receiving side would accept the message, found by encoding it and decoding the
// result, so the limits are kept in one place, the readers. It costs a full copy of the message.
bool Fits(const Message& message) {
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>(message.index() + 1));
  Writer w(bytes);
  std::visit([&w](const auto& m) { Write(w, m); }, message);
  // Must come before the decoding, because a length cut to 16 bits could by chance yield bytes
  // that read as a different, valid message.
  if (w.overflow) return false;
  // The direction is derived from the kind, so that messages of both sides can be tested.
  bool fromServer = message.index() + 1 >= kFirstServerKind;
  return Decode(bytes, fromServer ? Direction::FromServer : Direction::FromClient)
      .message.has_value();
}

}  // namespace engine::rooms::protocol
