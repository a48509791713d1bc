// The URL-encoded body of a form POST ("name=value&name=value"), decoded strictly.
//
// Anything a well-behaved client cannot produce is refused with a short reason instead of being
// guessed at: a bad %XX escape, an empty name, a name given twice (which copy would count?),
// more fields or a longer body than any request of the game needs. "+" stands for a space and a
// piece without "=" is a field with an empty value, as in every form decoder. Values are returned
// as raw bytes; whether they are text is for the field checks to decide.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scored {

struct FormField {
  std::string name;
  std::string value;
};

class FormFields {
 public:
  // A score post may carry its run's replay (FormLimits::maxReplayBytes); no other form comes
  // near 4 KiB.
  static constexpr size_t maxBodyBytes = 160 * 1024;
  static constexpr size_t maxFields = 16;
  static constexpr size_t maxNameBytes = 32;

  // False with `error` set when the body is not a form this server accepts; the fields read so
  // far are dropped.
  bool Parse(std::string_view body, std::string& error);

  // The value of a field, or null when the form has none of that name.
  const std::string* Find(std::string_view name) const;
  const std::vector<FormField>& fields() const { return fields_; }

 private:
  std::vector<FormField> fields_;
};

}  // namespace scored
