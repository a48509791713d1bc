#include "engine/Names.h"

#include <mutex>
#include <unordered_set>

namespace engine {

namespace {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Shared by all threads (worlds may run on several); never destroyed, so that names stay valid
// for objects destroyed by static destructors.
struct NameStore {
  std::mutex lock;
  std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};
NameStore& Store() {
  static NameStore* store = new NameStore;
  return *store;
}

const std::string* Keep(std::string_view text) {
  NameStore& store = Store();
  std::lock_guard guard(store.lock);
  auto it = store.texts.find(text);
  if (it == store.texts.end()) it = store.texts.emplace(text).first;
  return &*it;
}

}  // namespace

SharedName::SharedName() {
  static const std::string* const empty = Keep({});
  text_ = empty;
}

SharedName::SharedName(std::string_view text) : text_(Keep(text)) {}

}  // namespace engine
