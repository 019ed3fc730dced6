// Reads an XML attribute block into an attribute set.
//
// The block is an element ("attributes", or the name given) whose children are one empty
// element per attribute, named by the attribute's type name, with the XML attributes
// "name" and "value" (string arrays: "name", "count" and "value0", "value1", ...), and
// "group" elements holding nested groups in the same form. Elements of other names, and
// the types that have no reader here (vector2d, the int vectors, lists, lights, user
// pointers), are skipped.
#pragma once

#include "io/IAttributesReader.h"
#include "io/IStrovaXMLReader.h"

namespace strova {
namespace io {

class CXMLAttributesReader : public IAttributesReader {
 public:
  // With readCurrentElementOnly, the XML reader must already stand on the block's
  // element. elementName (null for "attributes") is not copied: it must outlive the reader.
  CXMLAttributesReader(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName);
  ~CXMLAttributesReader() override;

  // Clears the set, then reads until the block's end or the end of the input. False only
  // when the reader does not stand on the block's element as it must.
  bool read(IAttributes* attributes) override;

 private:
  void readAttributeFromXML(IAttributes* attributes);

  IXMLReader* Reader;
  bool IsReadCurrentElementOnly;
  const wchar_t* ElementName;
};

}  // namespace io
}  // namespace strova
