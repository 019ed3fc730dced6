// Pak archives from outside bytes: scan, look up and open every entry, read it whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CPakReader.h"

using namespace strova::io;

// Runs the same archive through two readers, one with both flags true and one with both false, and
// drops each entry and reader before the shared file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IReadFile* file = createMemoryReadFile(data, static_cast<long>(size), "fuzz.pak", false);
  for (int options = 0; options < 2; ++options) {
    // The first reader leaves the position wherever its reads ended, so each pass rewinds.
    file->seek(0);
    CPakReader* pak = new CPakReader(file, options == 0, options == 0);
    for (int i = 0; i < pak->getFileCount(); ++i) {
      pak->findFile(pak->getFileInfo(i)->pakFileName.c_str());
      IReadFile* e = pak->openFile(i);
      if (!e) continue;
      unsigned char buffer[4096];
      while (e->read(buffer, sizeof(buffer)) > 0) {
      }
      e->drop();
    }
    pak->drop();
  }
  file->drop();
  return 0;
}
