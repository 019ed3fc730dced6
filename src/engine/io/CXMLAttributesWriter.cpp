/*
 * Writes an attribute set as nested XML elements. write puts the outer element around one call of
 * writeGroup, which writes the current group's attributes and then calls itself for each child
 * group. The set carries the position in the tree, so each setGroup needs its pop.
 */
#include "io/CXMLAttributesWriter.h"

#include <cwchar>

#include "core/stringConversion.h"
#include "io/IAttributes.h"

namespace strova {
namespace io {

CXMLAttributesWriter::CXMLAttributesWriter(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
    : Writer(writer), WriteXMLHeader(writeXMLHeader), ElementName(elementName) {
  if (Writer) Writer->grab();
}

CXMLAttributesWriter::~CXMLAttributesWriter() {
  if (Writer) Writer->drop();
}

bool CXMLAttributesWriter::write(IAttributes* attributes) {
  // Without a writer nothing is written, yet the result is still true.
  if (!Writer) return true;
  const wchar_t* elementName = ElementName ? ElementName : L"attributes";
  if (WriteXMLHeader) Writer->writeXMLHeader();
  Writer->writeElement(elementName, false);
  Writer->writeLineBreak();
  writeGroup(attributes);
  Writer->writeClosingTag(elementName);
  Writer->writeLineBreak();
  return true;
}

void CXMLAttributesWriter::writeGroup(IAttributes* attributes) {
  // A group with an empty name gets no element of its own; its contents go straight into the
  // enclosing one.
  const bool named = !attributes->getGroupName().empty();
  if (named) {
    const core::stringw groupName = core::stringc2stringw(attributes->getGroupName());
    Writer->writeElement(L"group", false, L"name", groupName.c_str());
    Writer->writeLineBreak();
  }

  const int count = int(attributes->getAttributeCount());
  for (int i = 0; i < count; ++i) {
    const core::stringw name = core::stringc2stringw(attributes->getAttributeName(i));
    const wchar_t* type = attributes->getAttributeTypeString(i);
    if (attributes->getAttributeType(i) == EAVT_STRINGWARRAY) {
      const core::vector<core::stringw> strings = attributes->getArray(i);
      // Names and values are parallel lists and must grow together. The strings "a" and "b" give
      // count="2", value0="a" and value1="b".
      core::vector<core::stringw> names = {L"name", L"count"};
      core::vector<core::stringw> values = {name, core::stringc2stringw(std::to_string(strings.size()).c_str())};
      for (size_t n = 0; n < strings.size(); ++n) {
        wchar_t valueName[17];
        std::swprintf(valueName, 17, L"value%d", int(n));
        names.push_back(valueName);
        values.push_back(strings[n]);
      }
      Writer->writeElement(type, true, names, values);
    } else {
      // Every other type is written through its wide text, so a type whose text is empty gets an
      // empty value.
      const core::stringw value = attributes->getStringW(i);
      Writer->writeElement(type, true, L"name", name.c_str(), L"value", value.c_str());
    }
    Writer->writeLineBreak();
  }

  const unsigned groups = attributes->getGroupsCount();
  for (unsigned g = 0; g < groups; ++g) {
    // Makes child g current for the recursive call, which works on the same object. The pop
    // returns to this group, to which the next index refers.
    attributes->setGroup(g);
    writeGroup(attributes);
    attributes->pop();
  }

  // Uses the answer taken at the start, so the closing tag matches the opening one.
  if (named) {
    Writer->writeClosingTag(L"group");
    Writer->writeLineBreak();
  }
}

}  // namespace io
}  // namespace strova
