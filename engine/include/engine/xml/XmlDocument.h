// Reading XML documents (answers of web services): load from text, look elements up by name,
// walk child elements in order, read the text of an element's first child.
//
// A document that is not well-formed does not load: Load returns false with a reason and the
// document stays empty, so lookups on it find nothing. Elements are light views into their
// document and are valid while it lives; a missing element is a null Element whose lookups give
// null Elements and empty texts, so chains of lookups need no checks in between.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::xml {

class Element {
 public:
  Element() = default;

  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }
  bool operator==(const Element&) const = default;

  std::string name() const;
  // The value of the first child node when it is text ("OK" for <status>OK</status>); empty
  // when the first child is an element or there is none.
  std::string FirstChildText() const;
  std::string Attribute(std::string_view name, std::string_view fallback = {}) const;

  // Child elements, in document order (text between them is skipped).
  Element FirstChildElement() const;
  Element NextSiblingElement() const;
  std::vector<Element> ChildElements() const;
  // The first direct child element with this name.
  Element Child(std::string_view name) const;
  // The first element with this name below this one, in document order (depth first).
  Element FindFirst(std::string_view name) const;

 private:
  friend class Document;
  explicit Element(void* node) : node_(node) {}
  void* node_ = nullptr;
};

class Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Replaces the content. False, with `error()` set, when the text is not a well-formed
  // document (a document needs one root element).
  bool Load(std::string_view text);
  bool loaded() const { return loaded_; }
  const std::string& error() const { return error_; }

  Element Root() const;
  // The first element with this name in the whole document, the root included.
  Element FindFirst(std::string_view name) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
  std::string error_;
};

}  // namespace engine::xml
