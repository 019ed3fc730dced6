// Zip archives from outside bytes: scan, look up and open every entry, read it whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CZipReader.h"

using namespace strova::io;

// Reads the same archive twice, with the two reader flags on and no pool, then with them off and a
// pool of one. Opened entries are held until the loop ends, so the pool handles are released while
// entries are still in use.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IReadFile* file = createMemoryReadFile(data, static_cast<long>(size), "fuzz.zip", false);
  CZipReader::isValid(file);
  for (unsigned pool : {0u, 1u}) {
    file->seek(0);
    CZipReader* zip = new CZipReader(file, pool == 0, pool == 0, pool);
    std::vector<IReadFile*> open;
    for (int i = 0; i < zip->getFileCount(); ++i) {
      const SZipFileEntry* entry = zip->getFileInfo(i);
      zip->findFile(entry->zipFileName.c_str());
      IReadFile* e = zip->openFile(i);
      if (!e) continue;
      // The extra byte asks for one more than the entry holds, and keeps the buffer from being
      // empty when the size is 0 or negative.
      std::vector<unsigned char> buffer(static_cast<size_t>(e->getSize() > 0 ? e->getSize() : 0) + 1);
      e->read(buffer.data(), static_cast<unsigned>(buffer.size()));
      e->seek(0);
      IReadFile* copy = e->clone(true);
      copy->read(buffer.data(), 7);
      copy->drop();
      open.push_back(e);
    }
    zip->releaseUnusedPoolHandles();
    for (IReadFile* e : open) e->drop();
    zip->drop();
  }
  file->drop();
  return 0;
}
