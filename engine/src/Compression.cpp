/*
 * Packs bytes into zlib streams and unpacks them, and turns bytes into Base64 text and back. The
 * two pairs are independent and keep no state between calls. Both decoders are strict: damaged,
 * cut or overlong input gives nullopt, never a partial result.
 */
#include "engine/Compression.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace engine {

std::string Deflate(std::string_view bytes) {
  // The worst-case size, so one call is enough. compress2 then overwrites it with the real length,
  // which the resize below needs.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

// Unpacks in 16 KB chunks, so the output grows only with what really comes out, not with a size
// the data claims. Failures break out of the loop rather than return, so that inflateEnd still
// frees zlib's state.
std::optional<std::string> Inflate(std::string_view compressed, size_t maxBytes) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  std::string out;
  std::array<char, 16384> chunk;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk.data());
    z.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    const size_t made = chunk.size() - z.avail_out;
    // Tested before appending, so the result never exceeds maxBytes; exactly maxBytes still
    // passes.
    if (out.size() + made > maxBytes) {
      status = Z_BUF_ERROR;
      break;
    }
    out.append(chunk.data(), made);
    if (status == Z_OK && made == 0 && z.avail_in == 0) {
      status = Z_BUF_ERROR;  // the stream stops before its end
      break;
    }
  }
  // Bytes left over after the stream's end also make the input invalid.
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Three bytes become four characters of 6 bits each, and missing bytes become "=": "Man" gives
// "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==".
std::string Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Through uint8_t, since a negative char would set the bits above its own byte.
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only at the end of the last group; any other "=" gets -1 from value() and
    // fails the decode. For "TQ==" pad is 2, so v is 0x4D0000 and only "M" is written.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) {
      const int d = k >= 4 - pad ? 0 : value(text[i + k]);
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<uint32_t>(d);
    }
    out += static_cast<char>(v >> 16);
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

}  // namespace engine
