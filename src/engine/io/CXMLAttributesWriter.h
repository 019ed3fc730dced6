// Writes an attribute set as an XML attribute block (the form CXMLAttributesReader reads):
// the outer element, then per group its attributes in list order as empty elements named
// by type, then its child groups as "group" elements, each element on its own line.
#pragma once

#include "io/IAttributesWriter.h"
#include "io/IXMLWriter.h"

namespace strova {
namespace io {

class CXMLAttributesWriter : public IAttributesWriter {
 public:
  // With writeXMLHeader the block is preceded by the XML header. elementName (null for
  // "attributes") is not copied: it must outlive the writer.
  CXMLAttributesWriter(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName);
  ~CXMLAttributesWriter() override;

  // Writes the set's current group and everything below it; always true.
  bool write(IAttributes* attributes) override;

 private:
  void writeGroup(IAttributes* attributes);

  IXMLWriter* Writer;
  bool WriteXMLHeader;
  const wchar_t* ElementName;
};

}  // namespace io
}  // namespace strova
