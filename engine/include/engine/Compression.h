// zlib streams and base64 text, for carrying a recorded run in a form field:
//   std::string field = engine::Base64Encode(engine::Deflate(bytes));
//   std::optional<std::string> back = engine::Inflate(*engine::Base64Decode(field), maxBytes);
// Inflate and Base64Decode read what strangers send: they refuse damaged input and output over
// a bound instead of guessing or growing without end.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Deflate(std::string_view bytes);
// Nothing when `compressed` is not one whole zlib stream or would inflate past `maxBytes`.
std::optional<std::string> Inflate(std::string_view compressed, size_t maxBytes);

// The standard alphabet with "=" padding.
std::string Base64Encode(std::string_view bytes);
// Nothing when `text` holds anything but the alphabet and its padding.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
