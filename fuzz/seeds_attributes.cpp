// Seed corpus for fuzz_attributes: an attribute file with every readable kind as the
// engine writes it (UTF-32LE), and hand-written 8-bit blocks with groups and arrays.
#include <string>
#include <vector>

#include "io/CAttributes.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLAttributesWriter.h"
#include "io/CXMLWriter.h"
#include "support/AttributeSamples.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;
using namespace strova::io;

// Produces two attribute files by different routes: one goes from a filled attribute set through
// the engine's own XML writer into memory, the other is a literal string stored byte for byte.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  CAttributes* set = new CAttributes(nullptr);
  fillSampleAttributes(set);
  CMemoryWriteFile* out = new CMemoryWriteFile(1024);
  CXMLWriter* writer = new CXMLWriter(out);
  {
    // The inner scope ends this object before the XML writer it was given is dropped.
    CXMLAttributesWriter attributesWriter(writer, true, nullptr);
    attributesWriter.write(set);
  }
  writer->drop();
  // The bytes are copied out while the memory file is still held, since its buffer must not be
  // read after the drop below.
  writeWholeFile(dir + "every_kind.xml",
                 std::vector<unsigned char>(out->getBuffer(), out->getBuffer() + out->getBufferSize()));
  out->drop();
  set->drop();

  // Irregular on purpose: the array counts 3 values but has no value1, the second closing group
  // tag has no opener, and the binary value has three hex digits.
  const std::string blocks =
      "<?xml version=\"1.0\"?>\n<attributes>\n"
      "\t<stringwarray name=\"A\" count=\"3\" value0=\"x\" value2=\"z\" />\n"
      "\t<group name=\"g\"><int name=\"i\" value=\"4\" /><group name=\"h\"/></group>\n"
      "\t</group><enum name=\"e\" value=\"Spot\" /><color name=\"c\" value=\"ff80\" />\n"
      "\t<binary name=\"b\" value=\"0aF\" /><attributes/>\n</attributes>\n";
  writeWholeFile(dir + "blocks.xml", std::vector<unsigned char>(blocks.begin(), blocks.end()));
  return 0;
}
