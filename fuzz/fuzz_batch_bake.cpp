// Batching a mesh buffer read from arbitrary bytes: the first byte picks the byte order
// (bit 0), normals as 16-bit values (bit 1), quantised positions (bit 2), the primitive
// type (bits 3 to 5) and the sign of the vertex delta (bit 6); the second and third bytes
// the delta; the rest is a mesh buffer record. The buffer is quantised and its triangles
// are written into a batch's index buffer, whose room and 16-bit range must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/batchStreams.h"
#include "core/createQuantizedBuffer.h"
#include "io/CMemoryReadFile.h"
#include "scene/CMeshBuffer.h"
#include "scene/MeshBufferFile.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const uint8_t flags = data[0];
  const int delta = (flags & 0x40 ? -1 : 1) * int(data[1] | (data[2] << 8));
  kestrtest::CRecordingVideoDriver driver;
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(data + 3, static_cast<long>(size - 3), "fuzz", false);
  boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer = strova::io::loadMB(file, flags & 1, &driver);
  file->drop();
  if (!buffer) return 0;
  boost::intrusive_ptr<strova::scene::CMeshBuffer> quantized =
      strova::core::createQuantizedBuffer(*buffer, (flags & 2) != 0, (flags & 4) != 0, &driver);
  if (quantized && quantized->getVertexStreams()->getVertexCount() != buffer->getVertexStreams()->getVertexCount())
    std::abort();

  // A batch index buffer of 4096 triangles, the source's primitives written from triangle 1.
  const unsigned int room = 4096 * 6;
  strova::video::CPrimitiveStream target;
  target.IndexBuffer = driver.createBuffer(strova::video::EBT_INDEX, strova::video::EBU_PROCESS, room,
                                           new unsigned char[room](), true);
  strova::video::CPrimitiveStream source = buffer->getPrimitiveStream();
  source.PrimitiveType = static_cast<unsigned short>((flags >> 3) & 7) + 4;  // strips, fans, lists, quads
  const unsigned int count = source.getPrimitiveCount();
  strova::core::overridePrimitiveStream(source, 0, count < 8192 ? count : 8192, target, 1, delta);
  return 0;
}
