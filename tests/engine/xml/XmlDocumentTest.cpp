/*
 * Checks the XML reader on a geocoding answer, on lookups that find nothing, on malformed text and
 * on very deep nesting. Each test loads text into a Document and then asks it for elements; after
 * a failed load the document holds an error text and no elements. An element that was not found
 * tests false but can still be asked for children and text, so lookups chain without a check
 * between the steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/xml/XmlDocument.h"

namespace engine::xml {
namespace {

// The country is the second address_component and a later result holds another short_name, so a
// wrong pick gives "Hanoi" or "XX" instead of "VN".
constexpr const char* kGeocode = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <type>street_address</type>
  <address_component>
   <long_name>Hanoi</long_name><short_name>Hanoi</short_name><type>locality</type>
  </address_component>
  <address_component>
   <long_name>Viet Nam</long_name><short_name>VN</short_name><type>country</type>
  </address_component>
 </result>
 <result><address_component><short_name>XX</short_name></address_component></result>
</GeocodeResponse>)";

TEST(XmlDocument, LooksUpWalksAndReadsFirstChildText) {
  Document doc;
  ASSERT_TRUE(doc.Load(kGeocode)) << doc.error();
  EXPECT_EQ(doc.Root().name(), "GeocodeResponse");
  EXPECT_EQ(doc.FindFirst("status").FirstChildText(), "OK");

  Element result = doc.FindFirst("result");
  std::vector<std::string> names;
  std::string country;
  for (Element part : result.ChildElements()) {
    names.push_back(part.name());
    if (part.name() != "address_component") continue;
    // The code and the type are gathered over the whole component before deciding, so their order
    // inside it does not matter. The first component gives "Hanoi" without the country type and is
    // passed over; the second gives "VN".
    bool isCountry = false;
    std::string code;
    for (Element field = part.FirstChildElement(); field; field = field.NextSiblingElement()) {
      if (field.name() == "short_name") code = field.FirstChildText();
      if (field.name() == "type" && field.FirstChildText() == "country") isCountry = true;
    }
    if (isCountry) country = code;
  }
  // The whitespace between the tags does not show up among the child elements.
  EXPECT_EQ(names, (std::vector<std::string>{"type", "address_component", "address_component"}));
  EXPECT_EQ(country, "VN");
  // The first match in document order, not a later one.
  EXPECT_EQ(doc.FindFirst("short_name").FirstChildText(), "Hanoi");
  // An element whose first child is an element has no first-child text.
  EXPECT_EQ(result.FirstChildText(), "");
}

TEST(XmlDocument, MissingElementsChainToEmpty) {
  Document doc;
  ASSERT_TRUE(doc.Load("<a x='1'><b/></a>"));
  EXPECT_EQ(doc.Root().Attribute("x"), "1");
  EXPECT_EQ(doc.Root().Attribute("y", "none"), "none");
  Element missing = doc.FindFirst("nothing");
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.Child("b").FindFirst("c").FirstChildElement());
  EXPECT_EQ(missing.FirstChildText(), "");
  EXPECT_TRUE(doc.Root().Child("b"));
}

TEST(XmlDocument, MalformedTextIsAnError) {
  const char* bad[] = {
      "",
      "   ",
      "just text",
      "<a><b></a>",
      "<a>",
      "<a></a><b></b>",
      "<a attr=1/>",
      "<?xml version='1.0'?>",
      "\x01\x02<",
      "<a></b>",
  };
  for (const char* text : bad) {
    // A new document for each text, so an error left by an earlier one cannot pass for this one's.
    Document doc;
    EXPECT_FALSE(doc.Load(text)) << text;
    EXPECT_FALSE(doc.error().empty()) << text;
    // Several of these texts open an element "a" before they go wrong; nothing of the part already
    // read may be found.
    EXPECT_FALSE(doc.FindFirst("a")) << text;
  }
  // A failed load also clears what was loaded before.
  Document doc;
  ASSERT_TRUE(doc.Load("<a/>"));
  EXPECT_FALSE(doc.Load("<a"));
  EXPECT_FALSE(doc.Root());
}

TEST(XmlDocument, DeepNestingDoesNotExhaustTheStack) {
  std::string text;
  // With 20000 levels, one nested call per level could use up the stack. This covers loading,
  // searching and, at the end of the test, destroying the tree.
  for (int i = 0; i < 20000; ++i) text += "<d>";
  text += "<leaf>x</leaf>";
  for (int i = 0; i < 20000; ++i) text += "</d>";
  Document doc;
  ASSERT_TRUE(doc.Load(text)) << doc.error();
  EXPECT_EQ(doc.FindFirst("leaf").FirstChildText(), "x");
}

}  // namespace
}  // namespace engine::xml
