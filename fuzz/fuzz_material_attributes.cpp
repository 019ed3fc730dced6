// Material attribute forms from outside bytes: an XML attribute file read into a set, then
// read as global parameter definitions and content, a renderer's defaults and passes, a
// material, a light and a render-state block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/SSharedString.h"
#include "io/CAttributes.h"
#include "io/CMemoryReadFile.h"
#include "io/CXMLAttributesReader.h"
#include "support/video/MaterialSamples.h"

using namespace strova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  core::initSharedStringHeap(true);
  {
    unsigned char* copy = new unsigned char[size + 1];
    std::memcpy(copy, data, size);
    io::IReadFile* file = io::createMemoryReadFile(copy, long(size), "fuzz.xml", true);
    io::IXMLReader* reader = io::createIXMLReader(file);
    file->drop();
    io::CAttributes* set = new io::CAttributes(nullptr);
    if (reader) {
      io::CXMLAttributesReader attributesReader(reader, false, nullptr);
      attributesReader.read(set);
      reader->drop();
    }
    while (!set->getGroupName().empty()) set->pop();
    kestrtest::SMaterialSamples samples;
    samples.Globals->deserializeAttributes(set, nullptr);
    io::SAttributeReadWriteOptions valuesOnly;
    valuesOnly.Flags = 2;
    samples.Globals->deserializeAttributes(set, &valuesOnly);
    samples.Renderer->deserializeAttributes(set, nullptr);
    samples.Material->deserializeAttributes(set, nullptr);
    samples.Material->getHashCode();
    samples.Light->deserializeAttributes(set, nullptr);
    video::detail::renderpass::SRenderState state;
    state.deserializeAttributes(set);
    set->drop();
  }
  core::initSharedStringHeap(false);
  return 0;
}
