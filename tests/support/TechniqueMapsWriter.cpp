/*
 * Turns a tree of elements into XML text by recursion, each element appending its children's text
 * between its own tags, all on one line.
 */
#include "TechniqueMapsWriter.h"

namespace kestrtest {

namespace {

// Each source character is replaced once, so the ampersands of inserted entities aren't escaped
// again.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Only attribute values are escaped; element and attribute names must already be valid XML.
std::string XmlElement::toString() const {
  std::string out = "<" + Name;
  for (const auto& a : Attributes) out += " " + a.first + "=\"" + escape(a.second) + "\"";
  if (Children.empty()) return out + "/>";
  out += ">";
  for (const XmlElement& child : Children) out += child.toString();
  return out + "</" + Name + ">";
}

std::string techniqueMapsDocument(const std::vector<XmlElement>& children) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<STROVATECHNIQUEMAPS>";
  for (const XmlElement& child : children) out += child.toString();
  return out + "</STROVATECHNIQUEMAPS>\n";
}

}  // namespace kestrtest
