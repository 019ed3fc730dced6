/*
 * Writes and reads one mesh buffer as a sequential record, so both directions must keep the same
 * order: flag byte, vertex streams, primitive stream. The first step that fails ends the work, and
 * the same swap setting goes to both stream blocks; the flag is a single byte and needs none.
 */
#include "scene/mesh/MeshBufferFile.h"

#include "io/GeometryStreamFile.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "scene/mesh/CMeshBuffer.h"

namespace strova {
namespace io {

bool save(const scene::CMeshBuffer& buffer, IWriteFile* file, bool swap, unsigned int& beforeVertexData,
          unsigned int& betweenVertexAndIndexData) {
  // Cleared ahead of the checks, so both sizes read 0 after any failure, even one that leaves part
  // of a record in the file.
  beforeVertexData = betweenVertexAndIndexData = 0;
  if (!file || !buffer.VertexStreams) return false;
  const unsigned char flag = buffer.SegmentSource;
  if (file->write(&flag, 1) != 1) {
    os::Printer::log("Could not write mesh buffer", file->getFileName().c_str(), ELOG_ERROR);
    return false;
  }
  const unsigned int header = save(boost::intrusive_ptr<const video::CVertexStreams>(buffer.VertexStreams), file, swap);
  if (header == 0) return false;
  const unsigned int primitiveHeader = save(buffer.PrimitiveStream, file, swap);
  if (primitiveHeader == 0) return false;
  // The flag byte counts too: a vertex stream description of 40 bytes gives 41.
  beforeVertexData = 1 + header;
  betweenVertexAndIndexData = primitiveHeader;
  return true;
}

boost::intrusive_ptr<scene::CMeshBuffer> loadMB(IReadFile* file, bool swap, video::IVideoDriver* driver) {
  if (!file) return nullptr;
  unsigned char flag = 0;
  if (file->read(&flag, 1) != 1) {
    os::Printer::log("Could not read mesh buffer", file->getFileName().c_str(), ELOG_ERROR);
    return nullptr;
  }
  boost::intrusive_ptr<video::CVertexStreams> streams = loadVS(file, swap, driver);
  if (!streams) return nullptr;
  video::CPrimitiveStream primitives;
  if (!loadPS(file, swap, driver, primitives)) return nullptr;
  return new scene::CMeshBuffer(streams, primitives, flag);
}

}  // namespace io
}  // namespace strova
