// One piece of drawable geometry: a vertex stream set, a primitive stream and the driver
// binding the video driver creates on the buffer's first draw (the draw call receives the
// address of Binding). Starts with a reference count of 0 and lives only in counted
// pointers; the streams and the index buffer are shared by reference with clones.
//
// The segment-source flag travels with the buffer through geometry stream files; static
// batching reads it.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace video {
class CDriverBinding;
class IVideoDriver;
}  // namespace video
namespace res {
class Record;
}  // namespace res
namespace collada {
struct SBufferConfig;
}  // namespace collada

namespace scene {

class CMeshBuffer : public IReferenceCounted {
 public:
  CMeshBuffer(const boost::intrusive_ptr<video::CVertexStreams>& streams, const video::CPrimitiveStream& primitives,
              unsigned char segmentSource);
  // Streams made by CVertexStreams::allocate(mask).
  CMeshBuffer(unsigned int attributeMask, const video::CPrimitiveStream& primitives, unsigned char segmentSource);
  // Primitive group `group` of a scene file's mesh record, over the file's own vertex and
  // index data: the hardware buffers are made once per source and group and kept in the
  // file's side table, so every buffer built from the group shares them. (Built by the
  // asset layer, collada/nodes/AssetMeshBuffer.cpp.)
  CMeshBuffer(video::IVideoDriver* driver, const res::Record& mesh, unsigned int group,
              const collada::SBufferConfig& vertexConfig, const collada::SBufferConfig& indexConfig);
  ~CMeshBuffer() override;
  CMeshBuffer(const CMeshBuffer&) = delete;
  CMeshBuffer& operator=(const CMeshBuffer&) = delete;

  // A new buffer over a clone of the stream set (same hardware buffers), a copy of the
  // primitive stream (the index buffer shared) and the flag; no driver binding.
  boost::intrusive_ptr<CMeshBuffer> clone() const;
  // Passes the coming destruction on to the driver binding.
  void onDelete() override;

  const boost::intrusive_ptr<video::CVertexStreams>& getVertexStreams() const { return VertexStreams; }
  const video::CPrimitiveStream& getPrimitiveStream() const { return PrimitiveStream; }
  video::CPrimitiveStream& getPrimitiveStream() { return PrimitiveStream; }
  video::CDriverBinding** getDriverBindingSlot() { return &DriverBinding; }
  video::CDriverBinding* getDriverBinding() const { return DriverBinding; }
  unsigned char getSegmentSource() const { return SegmentSource; }
  void setSegmentSource(unsigned char flag) { SegmentSource = flag; }

  boost::intrusive_ptr<video::CVertexStreams> VertexStreams;
  video::CPrimitiveStream PrimitiveStream;
  video::CDriverBinding* DriverBinding = nullptr;  // owned
  unsigned char SegmentSource;
};

}  // namespace scene
}  // namespace strova
