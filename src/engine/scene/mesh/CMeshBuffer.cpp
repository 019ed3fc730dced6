/*
 * Ties a stream set and a primitive stream to the driver binding made for them, and settles who
 * owns what: the binding belongs to one buffer alone, while streams and index buffer are counted
 * references.
 */
#include "scene/mesh/CMeshBuffer.h"

#include "video/CDriverBinding.h"

namespace strova {
namespace scene {

CMeshBuffer::CMeshBuffer(const boost::intrusive_ptr<video::CVertexStreams>& streams,
                         const video::CPrimitiveStream& primitives, unsigned char segmentSource)
    : IReferenceCounted(0), VertexStreams(streams), PrimitiveStream(primitives), SegmentSource(segmentSource) {}

CMeshBuffer::CMeshBuffer(unsigned int attributeMask, const video::CPrimitiveStream& primitives,
                         unsigned char segmentSource)
    : CMeshBuffer(video::CVertexStreams::allocate(attributeMask), primitives, segmentSource) {}

CMeshBuffer::~CMeshBuffer() {
  // The binding goes first, while the index buffer and the streams are still there.
  delete DriverBinding;
  DriverBinding = nullptr;
  PrimitiveStream.IndexBuffer.reset();
  VertexStreams.reset();
}

boost::intrusive_ptr<CMeshBuffer> CMeshBuffer::clone() const {
  // A buffer without streams yields a clone without streams.
  boost::intrusive_ptr<video::CVertexStreams> streams = VertexStreams ? VertexStreams->clone() : nullptr;
  return new CMeshBuffer(streams, PrimitiveStream, SegmentSource);
}

void CMeshBuffer::onDelete() {
  if (DriverBinding) DriverBinding->onDelete();
}

}  // namespace scene
}  // namespace strova
