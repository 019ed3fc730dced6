// How the vertices of a stream set form primitives: the primitive type, an optional index
// buffer with its index type and byte offset, the index count and the vertex range used.
// A plain value, copied by value; every draw passes one with a vertex stream set.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "video/EPrimitiveTypes.h"
#include "video/IBuffer.h"

namespace strova {
namespace io {
class IAttributes;
struct SAttributeReadWriteOptions;
}  // namespace io

namespace video {

class CPrimitiveStream {
 public:
  boost::intrusive_ptr<IBuffer> IndexBuffer;  // null for non-indexed drawing
  unsigned int Offset = 0;                    // bytes to the first index
  unsigned int IndexCount = 0;                // non-indexed: the vertices drawn
  unsigned int VertexStart = 0;
  unsigned int VertexEnd = 0;                 // one past the last vertex used
  unsigned short IndexType = EIT_16BIT;       // E_INDEX_TYPE
  unsigned short PrimitiveType = EPT_TRIANGLES;  // E_PRIMITIVE_TYPE

  // Triangle lists, nearly every draw, are counted here without the call.
  unsigned int getPrimitiveCount() const {
    if (PrimitiveType == EPT_TRIANGLES) return IndexCount / 3;
    return video::getPrimitiveCount(static_cast<E_PRIMITIVE_TYPE>(PrimitiveType), IndexCount);
  }
  static unsigned int getIndexTypeSize(E_INDEX_TYPE type) { return video::getIndexTypeSize(type); }

  // The description only; the index buffer is its owner's business.
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options);
};

}  // namespace video
}  // namespace strova
