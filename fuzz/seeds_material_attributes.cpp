// Seed corpus for fuzz_material_attributes: the attribute forms of the sample global
// parameters, renderer, material and light as the engine writes them (UTF-32LE).
#include <string>
#include <vector>

#include "core/SSharedString.h"
#include "io/CAttributes.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLAttributesWriter.h"
#include "io/CXMLWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/MaterialSamples.h"

using namespace strova;

namespace {
// Turns an attribute set into XML in memory and saves the bytes to a file; main fills three sets
// from the sample objects and passes each through here. The attributes writer lives in its own
// block so that it is gone before the XML writer it uses is dropped. The memory file is dropped
// last, after its buffer has been copied out.
void writeSet(io::CAttributes* set, const std::string& path) {
  io::CMemoryWriteFile* out = new io::CMemoryWriteFile(1024);
  io::CXMLWriter* writer = new io::CXMLWriter(out);
  {
    io::CXMLAttributesWriter attributesWriter(writer, true, nullptr);
    attributesWriter.write(set);
  }
  writer->drop();
  kestrtest::writeWholeFile(path, std::vector<unsigned char>(out->getBuffer(), out->getBuffer() + out->getBufferSize()));
  out->drop();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  core::initSharedStringHeap(true);
  {
    // The inner block destroys the samples before the shared string heap is switched off below.
    kestrtest::SMaterialSamples samples;
    io::CAttributes* globals = new io::CAttributes(nullptr);
    samples.Globals->serializeAttributes(globals, nullptr);
    writeSet(globals, dir + "globals.xml");
    globals->drop();
    io::CAttributes* renderer = new io::CAttributes(nullptr);
    samples.Renderer->serializeAttributes(renderer, nullptr);
    writeSet(renderer, dir + "renderer.xml");
    renderer->drop();
    io::CAttributes* material = new io::CAttributes(nullptr);
    samples.Material->serializeAttributes(material, nullptr);
    // The light goes into the set that already holds the material, so one file carries both.
    samples.Light->serializeAttributes(material, nullptr);
    writeSet(material, dir + "material_and_light.xml");
    material->drop();
  }
  core::initSharedStringHeap(false);
  return 0;
}
