// GUI file fixtures (8-bit XML, which the engine's wide reader widens byte by byte).
//
//   std::string xml = kestrtest::guiFile({{"staticText", {{"string", "Caption", "hi"}}, {}}});
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

struct SGuiAttribute {
  std::string type;  // "int", "string", "rect", "bool", ...
  std::string name;
  std::string value;
};

struct SGuiElement {
  std::string type;  // the "type" XML attribute
  std::vector<SGuiAttribute> attributes;
  std::vector<SGuiElement> children;
};

// A document of the given top-level elements, without a "strova_gui" element.
std::string guiFile(const std::vector<SGuiElement>& elements);

// Elements of the given type nested depth levels deep, each with an empty attribute block.
std::string nestedGuiFile(const std::string& type, int depth);

}  // namespace kestrtest
