// Geometry stream files: a mesh buffer's vertex stream set and primitive stream written to
// a binary stream and read back, so baked geometry loads without being rebuilt.
//
// A record is the mesh buffer's flag byte, a vertex stream block (stream headers,
// scale-and-offset pairs, vertex count, interleaved vertex data) and a primitive stream
// block (a 24-byte header and the indices). Every function takes swap: false is the
// native little-endian order, true reverses every multi-byte value.
//
//   unsigned headerSize = io::save(streams, file, false);   // vertex stream block
//   io::save(primitives, file, false);                      // primitive stream block
//   ...
//   intrusive_ptr<CVertexStreams> vs = io::loadVS(in, false, driver);   // null on failure
//   CPrimitiveStream ps;
//   bool ok = io::loadPS(in, false, driver, ps);
//
// Readers check every count, stride, offset and type they read against the format and
// the bytes the file holds; bad or short input fails with a log line and no result. The
// buffers they create have usage EBU_PROCESS and own their client copies.
//
// Vertex layout: each attribute of vertex k sits at k x stride + its header offset, and a
// vertex is stride bytes (zero padding). The writer's packing aligns every value to its own
// size and the vertex to the first attribute's value size.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video

namespace io {

class IReadFile;
class IWriteFile;

// The six values of a primitive stream header, in file order.
struct SPrimitiveStreamDesc {
  unsigned int PrimitiveType;
  unsigned int IndexType;
  unsigned int IndexCount;
  unsigned int PrimitiveCount;
  unsigned int VertexStart;
  unsigned int VertexEnd;
};

// The interleaved stride that save writes for the set (0 when no stream has a buffer).
unsigned int getVertexStreamsStride(const boost::intrusive_ptr<const video::CVertexStreams>& streams);

// Writes a vertex stream block; returns its size without the vertex data (32 + 12N + 24T),
// 0 when it cannot be written (a stream without client data, a failed write).
unsigned int save(const boost::intrusive_ptr<const video::CVertexStreams>& streams, IWriteFile* file, bool swap);
// Writes a primitive stream block; returns 24, or 0 when it cannot be written.
unsigned int save(const video::CPrimitiveStream& primitives, IWriteFile* file, bool swap);

boost::intrusive_ptr<video::CVertexStreams> loadVS(IReadFile* file, bool swap, video::IVideoDriver* driver);
// Fills result and returns true, or logs and returns false.
bool loadPS(IReadFile* file, bool swap, video::IVideoDriver* driver, video::CPrimitiveStream& result);
// The same, returning the stream: one that draws nothing (no indices, count 0) on failure.
video::CPrimitiveStream loadPS(IReadFile* file, bool swap, video::IVideoDriver* driver);

// Reads a whole record's descriptions without its data: a stream set whose streams are
// described but have no buffer (vertex count 0), and the primitive header. The read
// position ends after the record. Null on failure.
boost::intrusive_ptr<video::CVertexStreams> loadHeadersAndSkipData(IReadFile* file, SPrimitiveStreamDesc& desc,
                                                                   bool swap);

}  // namespace io
}  // namespace strova
