/*
 * Splits a form body at "&" and each piece at its first "=", then decodes both halves. Splitting
 * comes before decoding, so an escaped "&" or "=" stays part of its name or value. A failure
 * empties the list, so no half-read form is left behind.
 */
#include "server/FormFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace scored {
namespace {

bool Decode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Exactly two hex digits: from_chars alone would also take one, or a sign.
      unsigned byte = 0;
      const char* digits = in.data() + i + 1;
      // The length test must come first: for a final "%4" it finds 2 bytes left and stops before
      // digits[1], which lies past the end.
      if (in.size() - i < 3 || !std::isxdigit(static_cast<unsigned char>(digits[0])) ||
          std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2)
        return false;
      out += static_cast<char>(byte);
      i += 2;
    } else {
      out += c;
    }
  }
  return true;
}

}  // namespace

bool FormFields::Parse(std::string_view body, std::string& error) {
  fields_.clear();
  auto fail = [&](const char* reason) {
    fields_.clear();
    error = reason;
    return false;
  };
  if (body.size() > maxBodyBytes) return fail("form too long");
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    start = end + 1;
    // Empty pieces ("a=1&&b=2", a trailing "&") carry nothing, as in every form decoder.
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    if (eq == std::string_view::npos) eq = pair.size();
    if (fields_.size() == maxFields) return fail("too many form fields");
    FormField field;
    // Without "=", eq is the size of the pair; min keeps the start of substr within it, since a
    // larger one would throw.
    if (!Decode(pair.substr(0, eq), field.name) ||
        !Decode(pair.substr(std::min(eq + 1, pair.size())), field.value))
      return fail("bad %-escape in form");
    if (field.name.empty()) return fail("form field without a name");
    if (field.name.size() > maxNameBytes) return fail("form field name too long");
    // Names are compared after decoding, so "a=1&%61=2" gives the same name twice.
    if (Find(field.name)) return fail("form field given twice");
    fields_.push_back(std::move(field));
  }
  return true;
}

const std::string* FormFields::Find(std::string_view name) const {
  // The returned pointer leads into fields_ and is valid only until the next Parse.
  for (const FormField& f : fields_)
    if (f.name == name) return &f.value;
  return nullptr;
}

}  // namespace scored
