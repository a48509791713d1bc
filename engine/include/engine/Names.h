// Names kept once for the whole program: every object called "Coin" points at the same text, so
// that copying an object (an Instantiate in play) copies a pointer rather than the name, however
// long it is. A text is stored the first time it is used as a name and stays for good; names are
// few and reused, so the store only grows with the distinct names a program ever gives.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class SharedName {
 public:
  SharedName();
  explicit SharedName(std::string_view text);

  const std::string& str() const { return *text_; }
  friend bool operator==(const SharedName& a, const SharedName& b) { return a.text_ == b.text_; }
  friend bool operator==(const SharedName& a, std::string_view b) { return *a.text_ == b; }

 private:
  const std::string* text_;
};

}  // namespace engine
