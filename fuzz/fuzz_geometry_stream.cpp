// Geometry stream records from arbitrary bytes: the first byte picks the byte order, the
// rest is a record (flag byte, vertex stream block, primitive stream block).
#include <cstddef>
#include <cstdint>

#include "io/CMemoryReadFile.h"
#include "io/GeometryStreamFile.h"
#include "support/video/CRecordingVideoDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool swap = data[0] & 1;
  kestrtest::CRecordingVideoDriver driver;
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(data + 1, static_cast<long>(size - 1), "fuzz", false);
  strova::io::SPrimitiveStreamDesc desc;
  strova::io::loadHeadersAndSkipData(file, desc, swap);
  file->seek(1);
  boost::intrusive_ptr<strova::video::CVertexStreams> streams = strova::io::loadVS(file, swap, &driver);
  strova::video::CPrimitiveStream primitives = strova::io::loadPS(file, swap, &driver);
  if (streams && streams->getVertexCount()) {
    strova::core::aabbox3d<float> box;
    streams->computeBoundingBox(0, streams->getVertexCount(), box);
  }
  (void)primitives.getPrimitiveCount();
  file->drop();
  return 0;
}
