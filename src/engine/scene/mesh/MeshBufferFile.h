// A mesh buffer in a geometry stream file: its segment-source flag as the first byte, then
// the vertex stream block and the primitive stream block of io/GeometryStreamFile.h.
//
//   unsigned beforeVertices, beforeIndices;
//   io::save(buffer, file, false, beforeVertices, beforeIndices);
//   intrusive_ptr<scene::CMeshBuffer> back = io::loadMB(in, false, driver);   // null on failure
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video
namespace scene {
class CMeshBuffer;
}  // namespace scene

namespace io {

class IReadFile;
class IWriteFile;

// Writes the record; beforeVertexData receives the bytes written ahead of the vertex data
// (flag and vertex stream description), betweenVertexAndIndexData the primitive stream
// description's size. False (with a log line from the writer) when it cannot be written.
bool save(const scene::CMeshBuffer& buffer, IWriteFile* file, bool swap, unsigned int& beforeVertexData,
          unsigned int& betweenVertexAndIndexData);

// A new mesh buffer read from the record, or null with a log line on bad or short input.
boost::intrusive_ptr<scene::CMeshBuffer> loadMB(IReadFile* file, bool swap, video::IVideoDriver* driver);

}  // namespace io
}  // namespace strova
