/*
 * Encodes form data and keeps a request's final state. Finish is the one place here that marks a
 * request done, and Cancel goes through it with status 0.
 */
#include "engine/web/WebRequest.h"

#include "web/Transfer.h"

namespace engine::web {

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits come first, then the low four. A space (0x20) becomes %20, and a
      // two-byte UTF-8 letter such as C3 A9 becomes %C3%A9.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string EncodeForm(const std::vector<FormField>& fields) {
  std::string out;
  for (const FormField& f : fields) {
    // Names and values are escaped, so a & or = inside them cannot be taken for a separator: "a"
    // with "1&2" gives a=1%262.
    if (!out.empty()) out += '&';
    out += PercentEncode(f.name);
    out += '=';
    out += PercentEncode(f.value);
  }
  return out;
}

WebRequest::WebRequest(std::string url, ResponseKind kind) : url_(std::move(url)), kind_(kind) {}

// Defined here because Transfer is a complete type in this file, which deleting it needs.
WebRequest::~WebRequest() = default;

void WebRequest::Cancel() {
  // A request that already ended keeps its status and error.
  if (done_) return;
  cancelled_ = true;
  Finish(0, "cancelled");
}

void WebRequest::Finish(int status, std::string error) {
  done_ = true;
  status_ = status;
  error_ = std::move(error);
}

}  // namespace engine::web
