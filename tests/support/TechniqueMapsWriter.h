// Technique-maps files for tests, written from a tree of elements.
//
//   using E = kestrtest::XmlElement;
//   std::string xml = kestrtest::techniqueMapsDocument(
//       {E("map", {{"id", "low"}}, {E("renderer", {{"ref", "Car"}}, {E("rule", {{"from", "A"}, {"to", "B"}})})})});
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

struct XmlElement {
  XmlElement(std::string name, std::vector<std::pair<std::string, std::string>> attributes = {},
             std::vector<XmlElement> children = {})
      : Name(std::move(name)), Attributes(std::move(attributes)), Children(std::move(children)) {}

  // <name a="v" ...>children</name>, or <name a="v"/> without children; attribute values
  // escaped.
  std::string toString() const;

  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<XmlElement> Children;
};

// An XML declaration, then the elements inside the root element "STROVATECHNIQUEMAPS".
std::string techniqueMapsDocument(const std::vector<XmlElement>& children);

}  // namespace kestrtest
