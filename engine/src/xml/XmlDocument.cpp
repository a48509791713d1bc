/*
 * Reads XML through pugixml and offers it as light Element handles. Load parses a text and accepts
 * it only with exactly one root element; Root and FindFirst then give entry points, and the
 * Element methods step from there past text and other non-element nodes. An Element holds a bare
 * node pointer into the document's tree, so it must not be used after the Document is destroyed or
 * loaded again.
 */
#include "engine/xml/XmlDocument.h"

#include <pugixml.hpp>

namespace engine::xml {
namespace {

// Node and Raw convert between pugixml's handle and the untyped pointer an Element stores; neither
// takes ownership.
pugi::xml_node Node(void* p) {
  return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p));
}
void* Raw(pugi::xml_node n) {
  return n.internal_object();
}

// Returns n itself if it is an element, otherwise the next sibling that is, or a null node at the
// end.
pugi::xml_node NextElement(pugi::xml_node n) {
  while (n && n.type() != pugi::node_element) n = n.next_sibling();
  return n;
}

pugi::xml_node FindBelow(pugi::xml_node n, std::string_view name) {
  // Iterative pre-order walk: deep documents from the network must not exhaust the stack.
  pugi::xml_node top = n;
  // The walk starts below n, so n itself is never a match. In <a><b><d/></b><c/></a>, a search
  // from a tests b, d, c: after d it climbs to b and steps to c, and after c it climbs back to a
  // and stops.
  pugi::xml_node cur = n.first_child();
  while (cur) {
    if (cur.type() == pugi::node_element && name == cur.name()) return cur;
    if (cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur && cur != top && !cur.next_sibling()) cur = cur.parent();
    // Stopping at top keeps the search from running on into the siblings of the starting node.
    if (!cur || cur == top) break;
    cur = cur.next_sibling();
  }
  return {};
}

}  // namespace

std::string Element::name() const {
  return valid() ? Node(node_).name() : std::string();
}

std::string Element::FirstChildText() const {
  if (!valid()) return {};
  pugi::xml_node first = Node(node_).first_child();
  // Only the very first child counts: <a>x<b/></a> gives "x", but <a><b/>x</a> gives an empty
  // string.
  if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) return first.value();
  return {};
}

// The fallback is for an absent attribute only; one that is present but empty returns its empty
// value.
std::string Element::Attribute(std::string_view name, std::string_view fallback) const {
  if (!valid()) return std::string(fallback);
  for (pugi::xml_attribute a : Node(node_).attributes())
    if (name == a.name()) return a.value();
  return std::string(fallback);
}

Element Element::FirstChildElement() const {
  return valid() ? Element(Raw(NextElement(Node(node_).first_child()))) : Element();
}

Element Element::NextSiblingElement() const {
  return valid() ? Element(Raw(NextElement(Node(node_).next_sibling()))) : Element();
}

std::vector<Element> Element::ChildElements() const {
  std::vector<Element> out;
  for (Element e = FirstChildElement(); e; e = e.NextSiblingElement()) out.push_back(e);
  return out;
}

Element Element::Child(std::string_view name) const {
  for (Element e = FirstChildElement(); e; e = e.NextSiblingElement())
    if (e.name() == name) return e;
  return {};
}

Element Element::FindFirst(std::string_view name) const {
  return valid() ? Element(Raw(FindBelow(Node(node_), name))) : Element();
}

struct Document::Impl {
  pugi::xml_document doc;
};

// The tree lives behind impl_, so moving a Document leaves its nodes in place and existing
// Elements stay usable. A moved-from Document has no tree and must be assigned a new one before
// use.
Document::Document() : impl_(std::make_unique<Impl>()) {}
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

bool Document::Load(std::string_view text) {
  impl_->doc.reset();
  pugi::xml_parse_result result =
      impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  int roots = 0;
  // The parser accepts several elements at the top level, so they are counted here; comments and
  // other nodes do not count.
  for (pugi::xml_node n = impl_->doc.first_child(); n; n = n.next_sibling())
    roots += n.type() == pugi::node_element;
  loaded_ = result && roots == 1;
  if (!loaded_) {
    error_ = !result
                 ? std::string(result.description()) + " at offset " + std::to_string(result.offset)
             : roots == 0 ? "no root element"
                          : "more than one root element";
    // After a failure nothing of a partly read tree remains, so Root and FindFirst find no node.
    impl_->doc.reset();
  } else {
    error_.clear();
  }
  return loaded_;
}

Element Document::Root() const {
  return Element(Raw(impl_->doc.document_element()));
}

Element Document::FindFirst(std::string_view name) const {
  // The search starts at the document node above the root, so the root element itself can match.
  return Element(Raw(FindBelow(impl_->doc, name)));
}

}  // namespace engine::xml
