// Mesh buffers from arbitrary bytes: the first byte picks the byte order, the rest is a
// mesh buffer record (flag byte, vertex stream block, primitive stream block). What loads
// is written back and must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/MeshBufferFile.h"
#include "support/video/CRecordingVideoDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool swap = data[0] & 1;
  kestrtest::CRecordingVideoDriver driver;
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(data + 1, static_cast<long>(size - 1), "fuzz", false);
  boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = strova::io::loadMB(file, swap, &driver);
  file->drop();
  if (!buffer) return 0;
  strova::io::CMemoryWriteFile out(64);
  unsigned beforeVertices = 0, beforeIndices = 0;
  if (!strova::io::save(*buffer, &out, swap, beforeVertices, beforeIndices)) return 0;
  strova::io::IReadFile* again =
      strova::io::createMemoryReadFile(out.getBuffer(), static_cast<long>(out.getBufferSize()), "again", false);
  boost::intrusive_ptr<strova::scene::CMeshBuffer> back = strova::io::loadMB(again, swap, &driver);
  again->drop();
  if (!back || back->getSegmentSource() != buffer->getSegmentSource() ||
      back->PrimitiveStream.IndexCount != buffer->PrimitiveStream.IndexCount)
    std::abort();
  return 0;
}
