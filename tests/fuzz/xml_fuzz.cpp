// The XML reader: any text loads or is refused with a reason, and every lookup on what loaded
// stays within the document.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/xml/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::xml::Element;
  engine::xml::Document doc;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!doc.Load(text)) {
    if (doc.error().empty() || doc.Root()) std::abort();
    return 0;
  }
  Element root = doc.Root();
  if (!root) std::abort();
  // Every element once, without recursion: deep documents must not need a deep stack here
  // either.
  std::vector<Element> pending{root};
  size_t visited = 0;
  while (!pending.empty() && visited < 100000) {
    Element e = pending.back();
    pending.pop_back();
    ++visited;
    (void)e.name();
    (void)e.FirstChildText();
    (void)e.Attribute("id", "none");
    (void)e.Child("status");
    for (Element c = e.FirstChildElement(); c; c = c.NextSiblingElement()) pending.push_back(c);
  }
  Element found = doc.FindFirst(root.name());
  if (found != root) std::abort();  // the root is the first of its name
  (void)root.FindFirst("status").FirstChildText();
  return 0;
}
