// Strict reading of the content's data files. Every value the game takes from content/data goes
// through here, so a missing field or one of the wrong type is a DataError naming the file and
// the field's path instead of a silent default:
//
//   DataNode track = DataDocument("track.json");
//   float speed = Required<float>(track.Object("controller"), "numEditSpeed");
//   float rise = Optional<float>(effect, "rise", 0.0f);  // only where absence means "none"
//   for (const DataNode& block : track.Each("blocks")) ...
//
// Tuning values are Required; Optional is for fields whose absence has a neutral meaning (no
// parent, no rotation, no effects list), and it still refuses a value of the wrong type.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DataError.h"
#include "engine/Math.h"

namespace content {

// Objects and arrays nested deeper than this are refused while parsing: the loaders walk some
// structures recursively, and no data file needs more than a handful of levels.
inline constexpr int kMaxDataDepth = 64;

// A value inside a data file, with the file's name and its path there ("blocks[3].objects[0]").
class DataNode {
 public:
  DataNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value,
           std::string file, std::string path);

  const nlohmann::json& value() const { return *value_; }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  // "content/data/<file>: <path>" with `field` added to the path.
  std::string Where(std::string_view field = {}) const;
  // An error at this node (or its `field`): "<where> <problem>".
  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

  bool Has(std::string_view field) const;
  // The member `field`, which must exist (this node must be an object).
  DataNode Field(std::string_view field) const;
  std::optional<DataNode> OptionalField(std::string_view field) const;
  // The member `field`, which must be an object.
  DataNode Object(std::string_view field) const;
  // The elements of the array `field`: Each requires it, EachOptional reads a missing one as empty.
  std::vector<DataNode> Each(std::string_view field) const;
  std::vector<DataNode> EachOptional(std::string_view field) const;
  // This node as an array or as an object.
  std::vector<DataNode> Elements() const;
  std::vector<std::pair<std::string, DataNode>> Members() const;

  // This node's value, which must be of type T.
  template <typename T>
  T As() const;

 private:
  DataNode At(const nlohmann::json* value, std::string path) const;
  void RequireObject(std::string_view field) const;

  std::shared_ptr<const nlohmann::json> document_;  // keeps `value_` alive
  const nlohmann::json* value_;
  std::string file_, path_;
};

// The JSON types a field may be read as: float, int, bool, std::string, std::vector<std::string>,
// engine::Vector2 and engine::Vector3 (an array of two or three numbers) and engine::Color (a
// string "#rrggbb", opaque).
template <typename T>
struct DataType;

template <typename T>
T DataNode::As() const {
  if (!DataType<T>::Is(*value_))
    Fail({}, std::string("should be ") + DataType<T>::kName + ", not " + value_->type_name());
  return DataType<T>::Get(*value_);
}

template <typename T>
T Required(const DataNode& node, std::string_view field) {
  return node.Field(field).As<T>();
}

template <typename T>
T Optional(const DataNode& node, std::string_view field, T fallback) {
  std::optional<DataNode> value = node.OptionalField(field);
  return value ? value->As<T>() : std::move(fallback);
}

template <>
struct DataType<float> {
  static constexpr const char* kName = "a number";
  static bool Is(const nlohmann::json& j);
  static float Get(const nlohmann::json& j) { return j.get<float>(); }
};
template <>
struct DataType<int> {
  static constexpr const char* kName = "a whole number";
  static bool Is(const nlohmann::json& j);
  static int Get(const nlohmann::json& j) { return j.get<int>(); }
};
template <>
struct DataType<bool> {
  static constexpr const char* kName = "true or false";
  static bool Is(const nlohmann::json& j) { return j.is_boolean(); }
  static bool Get(const nlohmann::json& j) { return j.get<bool>(); }
};
template <>
struct DataType<std::string> {
  static constexpr const char* kName = "a string";
  static bool Is(const nlohmann::json& j) { return j.is_string(); }
  static std::string Get(const nlohmann::json& j) { return j.get<std::string>(); }
};
template <>
struct DataType<std::vector<std::string>> {
  static constexpr const char* kName = "a list of strings";
  static bool Is(const nlohmann::json& j);
  static std::vector<std::string> Get(const nlohmann::json& j) {
    return j.get<std::vector<std::string>>();
  }
};
template <>
struct DataType<engine::Vector3> {
  static constexpr const char* kName = "a list of three numbers";
  static bool Is(const nlohmann::json& j);
  static engine::Vector3 Get(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  }
};
template <>
struct DataType<engine::Vector2> {
  static constexpr const char* kName = "a list of two numbers";
  static bool Is(const nlohmann::json& j);
  static engine::Vector2 Get(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>()};
  }
};
template <>
struct DataType<engine::Color> {
  static constexpr const char* kName = "a colour \"#rrggbb\"";
  static bool Is(const nlohmann::json& j);
  static engine::Color Get(const nlohmann::json& j);
};

// Parses the text of data file `file`: it must be JSON, nested at most kMaxDataDepth deep, with
// an object at the top.
DataNode ParseDataFile(const std::string& file, std::string_view text);
// The embedded data file `file`, parsed once and then shared (a DataError when there is none).
DataNode DataDocument(const std::string& file);
// Counts the changes of the data files' texts (see ScopedDataText), so caches built from them
// know when to rebuild.
int DataGeneration();

// For tests: while it lives, DataDocument(file) reads `text` instead of the embedded file.
class ScopedDataText {
 public:
  ScopedDataText(std::string file, std::string text);
  ~ScopedDataText();
  ScopedDataText(const ScopedDataText&) = delete;
  ScopedDataText& operator=(const ScopedDataText&) = delete;

 private:
  std::string file_;
};

}  // namespace content
