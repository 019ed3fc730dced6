/*
 * Walks the XML nodes in order and rebuilds the attribute set they describe. The loop in read
 * hands each start tag to readAttributeFromXML, which chooses an add method by element name and
 * passes the value on as text for the set to parse. Nesting lives in the set: a group's start tag
 * pushes and its end tag, seen back in read, pops, so the two methods must stay in step.
 */
#include "io/CXMLAttributesReader.h"

#include <cwchar>

#include "core/stringConversion.h"
#include "io/IAttributes.h"

namespace strova {
namespace io {

namespace {

// A null on either side counts as different, so a node without a name matches nothing.
bool equals(const wchar_t* a, const wchar_t* b) { return a && b && std::wcscmp(a, b) == 0; }

}  // namespace

CXMLAttributesReader::CXMLAttributesReader(IXMLReader* reader, bool readCurrentElementOnly,
                                           const wchar_t* elementName)
    : Reader(reader), IsReadCurrentElementOnly(readCurrentElementOnly), ElementName(elementName) {
  if (Reader) Reader->grab();
}

CXMLAttributesReader::~CXMLAttributesReader() {
  if (Reader) Reader->drop();
}

bool CXMLAttributesReader::read(IAttributes* attributes) {
  // Cleared before any check, so the set is also empty when read returns false or has no reader.
  attributes->clear();
  if (!Reader) return true;
  const wchar_t* elementName = ElementName ? ElementName : L"attributes";
  // Without the flag, reading starts wherever the reader stands, and a start tag named
  // "attributes" matches no type and adds nothing.
  if (IsReadCurrentElementOnly && !equals(Reader->getNodeName(), elementName)) return false;
  while (Reader->read()) {
    switch (Reader->getNodeType()) {
      case EXNT_ELEMENT:
        // Start tags come here at any depth, so the children of an unrecognised element still go
        // into the current group.
        readAttributeFromXML(attributes);
        break;
      case EXNT_ELEMENT_END:
        // Stopping at the block's end tag leaves the rest of the document for the caller to read
        // on.
        if (equals(Reader->getNodeName(), elementName)) return true;
        if (equals(Reader->getNodeName(), L"group")) attributes->pop();
        break;
      default:
        break;
    }
  }
  // Input that ends before the closing tag also counts as success and keeps what was added.
  return true;
}

void CXMLAttributesReader::readAttributeFromXML(IAttributes* attributes) {
  const wchar_t* element = Reader->getNodeName();
  const core::stringc name = core::stringw2stringc(Reader->getAttributeValue(L"name"));
  const char* n = name.c_str();
  // A missing "value" reads as an empty text.
  const wchar_t* value = Reader->getAttributeValueSafe(L"value");

  if (equals(element, L"group")) {
    // The group stays current after this call, so the elements that follow are added to it until
    // its end tag.
    attributes->push(n);
  } else if (equals(element, L"enum")) {
    // The enum arrives as its text, with a null list of literals.
    attributes->addEnum(n, core::stringw2stringc(value).c_str(), nullptr, false);
  } else if (equals(element, L"color")) {
    attributes->addStringAsColor(n, value, false);
  } else if (equals(element, L"colorf")) {
    attributes->addStringAsColorf(n, value, false);
  } else if (equals(element, L"float")) {
    attributes->addStringAsFloat(n, value, false);
  } else if (equals(element, L"int")) {
    attributes->addStringAsInt(n, value, false);
  } else if (equals(element, L"bool")) {
    attributes->addStringAsBool(n, value, false);
  } else if (equals(element, L"string")) {
    // The wide text goes in directly, with no parsing.
    attributes->addString(n, value, false);
  } else if (equals(element, L"texture")) {
    attributes->addStringAsTexture(n, value, false);
  } else if (equals(element, L"vector3d")) {
    attributes->addStringAsVector3d(n, value, false);
  } else if (equals(element, L"vector4d")) {
    attributes->addStringAsVector4d(n, value, false);
  } else if (equals(element, L"position")) {
    attributes->addStringAsPosition2d(n, value, false);
  } else if (equals(element, L"rect")) {
    attributes->addStringAsRect(n, value, false);
  } else if (equals(element, L"matrix")) {
    attributes->addStringAsMatrix(n, value, false);
  } else if (equals(element, L"quaternion")) {
    attributes->addStringAsQuaternion(n, value, false);
  } else if (equals(element, L"box3d")) {
    attributes->addStringAsBox3d(n, value, false);
  } else if (equals(element, L"plane")) {
    attributes->addStringAsPlane3d(n, value, false);
  } else if (equals(element, L"triangle")) {
    attributes->addStringAsTriangle3d(n, value, false);
  } else if (equals(element, L"line2d")) {
    attributes->addStringAsLine2d(n, value, false);
  } else if (equals(element, L"line3d")) {
    attributes->addStringAsLine3d(n, value, false);
  } else if (equals(element, L"stringwarray")) {
    // The element cannot hold more strings than it has XML attributes, whatever its
    // "count" says; a "value" index that is missing reads as an empty string.
    int count = Reader->getAttributeValueAsInt(L"count");
    // With name, count, value0 and value1 present, a count of 1000 is cut to 4, giving two texts
    // and two empty strings. A negative count passes through and gives an empty list.
    if (count > Reader->getAttributeCount()) count = Reader->getAttributeCount();
    core::vector<core::stringw> strings;
    for (int i = 0; i < count; ++i) {
      // The longest name has 5 letters, 10 digits and a terminator, 16 characters in all.
      wchar_t valueName[17];
      std::swprintf(valueName, 17, L"value%d", i);
      const wchar_t* text = Reader->getAttributeValue(valueName);
      strings.push_back(text ? text : L"");
    }
    attributes->addArray(n, strings, false);
  } else if (equals(element, L"binary")) {
    attributes->addStringAsBinary(n, value, false);
  }
}

}  // namespace io
}  // namespace strova
