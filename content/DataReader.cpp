/*
 * Parses data files into JSON documents and walks them through nodes that know their own path, so
 * that a failed check can say where it happened. DataDocument picks the text, an override before
 * the embedded file, has ParseDataFile check it and caches the root node. Child nodes share
 * ownership of the document, so they outlive the cache entry. The type checks at the end of a path
 * decide whether a value fits before it is converted. The overrides, cache and generation counter
 * are one shared state without a lock.
 */
#include "DataReader.h"

#include <cmath>
#include <limits>
#include <map>

#include "Data.h"

namespace content {

using nlohmann::json;

namespace {

std::string Place(const std::string& file) {
  return "content/data/" + file;
}

// Leaves out the dot when either side is empty: "controller" and "numEditSpeed" give
// "controller.numEditSpeed", while an empty path gives just the field.
std::string Join(const std::string& path, std::string_view field) {
  if (field.empty()) return path;
  if (path.empty()) return std::string(field);
  return path + "." + std::string(field);
}

// nlohmann's texts start with "[json.exception.parse_error.101] ": the rest names line and column.
std::string WithoutTag(const char* what) {
  std::string text = what;
  if (!text.empty() && text[0] == '[') {
    const size_t end = text.find("] ");
    if (end != std::string::npos) text.erase(0, end + 2);
  }
  return text;
}

// `overrides` owns its texts and `parsed` holds root nodes by file name. `generation` only goes
// up, so a cache can compare it with the value it last saw.
struct Texts {
  std::map<std::string, std::string> overrides;
  std::map<std::string, DataNode> parsed;
  int generation = 0;
};

Texts& State() {
  static Texts texts;
  return texts;
}

}  // namespace

// `value` must point into `document`, since holding the document is what keeps the pointer valid.
DataNode::DataNode(std::shared_ptr<const json> document, const json* value, std::string file,
                   std::string path)
    : document_(std::move(document)),
      value_(value),
      file_(std::move(file)),
      path_(std::move(path)) {}

std::string DataNode::Where(std::string_view field) const {
  const std::string path = Join(path_, field);
  return Place(file_) + ": " + (path.empty() ? "the top level" : path);
}

void DataNode::Fail(std::string_view field, std::string_view problem) const {
  throw DataError(Where(field) + " " + std::string(problem));
}

DataNode DataNode::At(const json* value, std::string path) const {
  return DataNode(document_, value, file_, std::move(path));
}

// Blames this node rather than the field: when the parent is a list or a number, the parent is
// what has the wrong type.
void DataNode::RequireObject(std::string_view field) const {
  if (!value_->is_object())
    Fail({}, std::string("should be an object holding '") + std::string(field) + "', not " +
                 value_->type_name());
}

bool DataNode::Has(std::string_view field) const {
  return value_->is_object() && value_->contains(field);
}

std::optional<DataNode> DataNode::OptionalField(std::string_view field) const {
  RequireObject(field);
  auto it = value_->find(field);
  if (it == value_->end()) return std::nullopt;
  return At(&*it, Join(path_, field));
}

DataNode DataNode::Field(std::string_view field) const {
  std::optional<DataNode> value = OptionalField(field);
  if (!value) Fail(field, "is missing");
  return *value;
}

DataNode DataNode::Object(std::string_view field) const {
  DataNode value = Field(field);
  // Fails on the child, whose path already includes the field, so the field argument stays empty.
  if (!value.value().is_object())
    value.Fail({}, std::string("should be an object, not ") + value.value().type_name());
  return value;
}

std::vector<DataNode> DataNode::Each(std::string_view field) const {
  return Field(field).Elements();
}

// Only absence reads as empty; a field that is present but not a list still fails in Elements.
std::vector<DataNode> DataNode::EachOptional(std::string_view field) const {
  std::optional<DataNode> value = OptionalField(field);
  return value ? value->Elements() : std::vector<DataNode>{};
}

std::vector<DataNode> DataNode::Elements() const {
  if (!value_->is_array()) Fail({}, std::string("should be a list, not ") + value_->type_name());
  std::vector<DataNode> out;
  out.reserve(value_->size());
  for (size_t i = 0; i < value_->size(); ++i)
    out.push_back(At(&(*value_)[i], path_ + "[" + std::to_string(i) + "]"));
  return out;
}

// Members come sorted by key, not in file order, because nlohmann::json keeps its objects in a
// sorted map.
std::vector<std::pair<std::string, DataNode>> DataNode::Members() const {
  if (!value_->is_object())
    Fail({}, std::string("should be an object, not ") + value_->type_name());
  std::vector<std::pair<std::string, DataNode>> out;
  for (auto it = value_->begin(); it != value_->end(); ++it)
    out.emplace_back(it.key(), At(&it.value(), Join(path_, it.key())));
  return out;
}

bool DataType<float>::Is(const json& j) {
  // A double beyond the float range would not convert to a float.
  return j.is_number() && std::fabs(j.get<double>()) <= std::numeric_limits<float>::max();
}

// The unsigned case comes first because a value beyond the int64_t range would wrap in the signed
// read below. 2147483647 passes and 2147483648 does not; 3.0 is refused too, being stored as a
// floating-point number.
bool DataType<int>::Is(const json& j) {
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= std::numeric_limits<int>::max();
  if (!j.is_number_integer()) return false;
  const int64_t v = j.get<int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

bool DataType<std::vector<std::string>>::Is(const json& j) {
  if (!j.is_array()) return false;
  for (const json& e : j)
    if (!e.is_string()) return false;
  return true;
}

bool DataType<engine::Vector3>::Is(const json& j) {
  return j.is_array() && j.size() == 3 && DataType<float>::Is(j[0]) && DataType<float>::Is(j[1]) &&
         DataType<float>::Is(j[2]);
}

bool DataType<engine::Vector2>::Is(const json& j) {
  return j.is_array() && j.size() == 2 && DataType<float>::Is(j[0]) && DataType<float>::Is(j[1]);
}

namespace {

// The 24 bits of a "#rrggbb" text; none for anything else, so a typo is an error, not black.
std::optional<unsigned> ColourBits(const json& j) {
  if (!j.is_string()) return std::nullopt;
  const std::string& text = j.get_ref<const std::string&>();
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  unsigned bits = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    // Each digit shifts the earlier ones up four bits: "1a" gives 1, then 1 * 16 + 10 = 26.
    bits = bits * 16 + static_cast<unsigned>(digit);
  }
  return bits;
}

}  // namespace

bool DataType<engine::Color>::Is(const json& j) {
  return ColourBits(j).has_value();
}

engine::Color DataType<engine::Color>::Get(const json& j) {
  // Expects a value that passed Is, as DataNode::As ensures; otherwise value() throws
  // std::bad_optional_access instead of a DataError.
  const unsigned bits = ColourBits(j).value();
  // Red sits in the top byte: "#ff8000" gives 255, 128 and 0.
  return engine::Color::Bytes(static_cast<int>((bits >> 16) & 255),
                              static_cast<int>((bits >> 8) & 255), static_cast<int>(bits & 255));
}

DataNode ParseDataFile(const std::string& file, std::string_view text) {
  struct TooDeep {};
  // The top-level object starts at depth 0, so 64 nested levels (depths 0 to 63) pass and the 65th
  // throws. Returning false would merely drop the value and go on parsing, hence the exception.
  json::parser_callback_t limit = [](int depth, json::parse_event_t event, json&) {
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= kMaxDataDepth)
      throw TooDeep{};
    return true;
  };
  auto document = std::make_shared<json>();
  try {
    *document = json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    throw DataError(Place(file) + " nests objects and lists more than " +
                    std::to_string(kMaxDataDepth) + " levels deep");
  } catch (const json::exception& e) {
    throw DataError(Place(file) + " is not valid JSON: " + WithoutTag(e.what()));
  }
  // An empty path marks the root, which Where reports as "the top level".
  DataNode root(document, document.get(), file, "");
  if (!document->is_object())
    root.Fail({}, std::string("should be an object, not ") + document->type_name());
  return root;
}

DataNode DataDocument(const std::string& file) {
  Texts& state = State();
  if (auto it = state.parsed.find(file); it != state.parsed.end()) return it->second;
  std::string_view text;
  // Overrides are looked up first, so a test can also supply a file that is not embedded.
  if (auto it = state.overrides.find(file); it != state.overrides.end()) {
    text = it->second;
  } else {
    const auto& files = EmbeddedFiles();
    auto embedded = files.find(file);
    if (embedded == files.end()) throw DataError(Place(file) + " does not exist");
    text = embedded->second;
  }
  DataNode root = ParseDataFile(file, text);
  // Reached only after a successful parse, so a file that failed is parsed again, and fails again,
  // on the next call.
  state.parsed.emplace(file, root);
  return root;
}

int DataGeneration() {
  return State().generation;
}

ScopedDataText::ScopedDataText(std::string file, std::string text) : file_(std::move(file)) {
  Texts& state = State();
  state.overrides[file_] = std::move(text);
  // Drops the cached parse so that the next DataDocument reads the new text. Nodes handed out
  // earlier keep showing the old document.
  state.parsed.erase(file_);
  ++state.generation;
}

// Returns the file to its embedded text. The generation rises here as well, so caches built from
// the override are rebuilt too.
ScopedDataText::~ScopedDataText() {
  Texts& state = State();
  state.overrides.erase(file_);
  state.parsed.erase(file_);
  ++state.generation;
}

}  // namespace content
