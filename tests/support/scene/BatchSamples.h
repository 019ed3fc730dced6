// Geometry for batching tests: mesh buffers over one interleaved vertex buffer made from
// typed values, and readers of baked floats and indices.
//
//   SVertexLayout layout = {{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}};
//   CVertexBytes v(layout);
//   v.add({0, 0, 0, 255, 0, 0, 255});                 // one vertex, values in layout order
//   auto buffer = makeMeshBuffer(driver, v, {0, 1, 2}, EPT_TRIANGLES);
#pragma once

#include <array>
#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <vector>

#include "scene/mesh/CMeshBuffer.h"
#include "video/EPrimitiveTypes.h"

namespace strova {
namespace video {
class IVideoDriver;
class IBuffer;
}  // namespace video
}  // namespace strova

namespace kestrtest {

struct SStreamSpec {
  unsigned int Attribute;
  unsigned int ValueType;
  unsigned int Components;
};
typedef std::vector<SStreamSpec> SVertexLayout;

// Interleaved vertices: each spec packed after the previous one without alignment.
class CVertexBytes {
 public:
  explicit CVertexBytes(const SVertexLayout& layout);
  // One vertex: Components values per spec, in layout order, stored as each spec's type.
  void add(const std::vector<double>& values);
  unsigned int offsetOf(unsigned int spec) const { return Offsets[spec]; }

  SVertexLayout Layout;
  std::vector<unsigned int> Offsets;
  unsigned int Stride = 0;
  unsigned int Count = 0;
  std::vector<uint8_t> Bytes;
};

// A process-memory vertex buffer holding the bytes and (when indices are given) a 16-bit
// index buffer; the primitive stream covers every vertex and index (non-indexed: every
// vertex).
boost::intrusive_ptr<strova::scene::CMeshBuffer> makeMeshBuffer(strova::video::IVideoDriver* driver,
                                                                const CVertexBytes& vertices,
                                                                const std::vector<uint16_t>& indices,
                                                                strova::video::E_PRIMITIVE_TYPE type);
// A buffer of the driver owning a copy of the bytes.
boost::intrusive_ptr<strova::video::IBuffer> makeBuffer(strova::video::IVideoDriver* driver, unsigned int type,
                                                        const void* bytes, unsigned int size);

// Reads count floats of vertex v of a stream of the set (value type float).
std::vector<float> readFloats(const strova::video::CVertexStreams& streams, unsigned int attribute, unsigned int v,
                              unsigned int count);
// The positions (x, y, z) of vertices [first, first + count) of a buffer's Position stream,
// read through a mapping of its vertex buffer; empty when the stream or its data is missing.
std::vector<std::array<float, 3>> readPositions(const strova::scene::CMeshBuffer& buffer, unsigned int first,
                                                unsigned int count);
// The same over the buffer's primitive vertex range.
std::vector<std::array<float, 3>> readPositions(const strova::scene::CMeshBuffer& buffer);
// The 16-bit indices [first, first + count) of a buffer at a byte offset.
std::vector<uint16_t> readIndices(const strova::video::IBuffer& buffer, unsigned int offset, unsigned int first,
                                  unsigned int count);

}  // namespace kestrtest
