// XML text from outside bytes: both readers step through every node and ask every
// attribute query.
#include <cstddef>
#include <cstdint>

#include "io/CMemoryReadFile.h"
#include "io/IStrovaXMLReader.h"

using namespace strova::io;

namespace {

// Walks one reader to its end, querying attributes by index and by name, then drops it. The entry
// point runs this over the same memory file for each reader type, and keeps the file itself until
// both are done.
template <typename Reader>
void walk(Reader* reader) {
  if (!reader) return;
  reader->getSourceFormat();
  while (reader->read()) {
    reader->getNodeType();
    reader->getNodeName();
    reader->isEmptyElement();
    const int count = reader->getAttributeCount();
    // The range includes -1 and count, one step outside each end: with two attributes it asks for
    // -1, 0, 1 and 2.
    for (int i = -1; i <= count; ++i) {
      const auto* name = reader->getAttributeName(i);
      reader->getAttributeValue(i);
      reader->getAttributeValueAsFloat(i);
      reader->getAttributeValueAsInt(i);
      if (!name) continue;
      reader->getAttributeValue(name);
      reader->getAttributeValueSafe(name);
      reader->getAttributeValueAsFloat(name);
      reader->getAttributeValueAsInt(name);
    }
  }
  reader->readToNextElement();
  reader->drop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IReadFile* file = createMemoryReadFile(data, static_cast<long>(size), "fuzz.xml", false);
  walk(createIXMLReader(file));
  // The second reader must start at the first byte again.
  file->seek(0);
  walk(createIXMLReaderUTF8(file));
  file->drop();
  return 0;
}
