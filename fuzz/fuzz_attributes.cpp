// XML attribute files from outside bytes: read into a set (whole document and
// current-element-only), query every attribute, write the set back and read that again.
#include <cstddef>
#include <cstdint>

#include "io/CAttributes.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLAttributesReader.h"
#include "io/CXMLAttributesWriter.h"
#include "io/CXMLWriter.h"

using namespace strova;
using namespace strova::io;

namespace {

// Calls each getter on each attribute whatever its type, so the conversions between types run as
// well. The counts and indices refer to the group the set currently stands in.
void touch(CAttributes* set, int depth) {
  for (int i = 0; i < int(set->getAttributeCount()); ++i) {
    set->getStringW(i);
    set->getString(i);
    set->getInt(i);
    set->getFloat(i);
    set->getArray(i);
    set->getMatrix(i);
    set->getRect(i);
    set->getColor(i);
    // Deliberately small: the getters are told the size and must cut longer values to it.
    unsigned char bytes[8];
    set->getBinaryData(i, bytes, 8);
    char text[8];
    set->getString(set->getAttributeName(i), text, 8);
  }
  if (depth > 64) return;  // the groups nest no deeper than the input allows anyway
  for (unsigned g = 0; g < set->getGroupsCount(); ++g) {
    set->setGroup(g);
    touch(set, depth + 1);
    // Returns to the parent group; without it the next index would be looked up inside the child.
    set->pop();
  }
}

void readWriteRead(IReadFile* file, bool currentOnly) {
  // The same file is read twice, so the second pass has to start from the beginning again.
  file->seek(0);
  IXMLReader* reader = createIXMLReader(file);
  CAttributes* set = new CAttributes(nullptr);
  // In this mode the reader must already stand on an element when the attributes are read.
  if (currentOnly) reader->readToNextElement();
  {
    CXMLAttributesReader attributesReader(reader, currentOnly, nullptr);
    attributesReader.read(set);
  }
  reader->drop();
  while (!set->getGroupName().empty()) set->pop();
  touch(set, 0);

  CMemoryWriteFile* out = new CMemoryWriteFile(256);
  CXMLWriter* writer = new CXMLWriter(out);
  {
    CXMLAttributesWriter attributesWriter(writer, true, nullptr);
    attributesWriter.write(set);
  }
  writer->drop();
  IReadFile* again = createMemoryReadFile(out->getBuffer(), long(out->getBufferSize()), "again.xml", false);
  reader = createIXMLReader(again);
  {
    CXMLAttributesReader attributesReader(reader, false, nullptr);
    // Reads into the set that is still filled, so attributes meet others of the same name.
    attributesReader.read(set);
  }
  reader->drop();
  // This file was created on the output's buffer, so it is dropped before the output.
  again->drop();
  out->drop();
  set->drop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IReadFile* file = createMemoryReadFile(data, static_cast<long>(size), "fuzz.xml", false);
  readWriteRead(file, false);
  readWriteRead(file, true);
  file->drop();
  return 0;
}
