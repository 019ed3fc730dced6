// A growable buffer that receives batched geometry: one vertex and one index buffer of
// fixed capacity, the stream set that describes the configured vertex layout, and a
// primitive stream of 16-bit triangles. The driver's dynamic batcher keeps two of them in a
// ring; a baker configures the layout (configureStream, adjustStride) and writes into the
// mapped buffers; the batcher draws and empties them. Static batch compilation uses them
// the same way and turns what they hold into batch meshes. As a mesh buffer it carries the
// stream set of the configured layout and a primitive stream of 16-bit triangles, and it
// is a segment source.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/SAllocator.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/EBufferTypes.h"
#include "video/EVertexAttributeValueType.h"

namespace strova {
namespace video {
class IBuffer;
class IVideoDriver;
}  // namespace video

namespace scene {

class CAppendMeshBuffer : public CMeshBuffer {
 public:
  CAppendMeshBuffer(unsigned int vertexCapacity, unsigned int indexCapacity, video::IVideoDriver* driver,
                    video::E_BUFFER_USAGE usage, unsigned int attributeMask);
  ~CAppendMeshBuffer() override;
  CAppendMeshBuffer(const CAppendMeshBuffer&) = delete;
  CAppendMeshBuffer& operator=(const CAppendMeshBuffer&) = delete;

  // One attribute of a vertex layout, as configureStream takes it.
  struct SLayoutEntry {
    uint8_t Attribute;
    unsigned int Offset;
    video::E_VERTEX_ATTRIBUTE_VALUE_TYPE Type;
    unsigned short Components;
  };
  // reset, configureStream for each entry in order, then adjustStride: a baker sets its
  // layout again at every batch material change, often the one the buffer already has,
  // which then stays as it is (the buffer is still unmapped and cleared).
  void configure(const SLayoutEntry* layout, unsigned int count, unsigned short stride);

  // Points the attribute's stream at the vertex buffer (stride 0 until adjustStride).
  void configureStream(unsigned int attribute, unsigned int offset, video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type,
                       unsigned short components);
  void adjustStride(unsigned short stride);
  // Used bytes back to 0; the layout stays.
  void clear() { VertexBytesUsed = IndexBytesUsed = 0; }
  // Unmapped, cleared, and the layout dropped.
  void reset();
  // Unmapped and both buffers given new, empty capacities.
  void resize(unsigned int vertexCapacity, unsigned int indexCapacity);

  // Maps both buffers for writing (nothing when already mapped); false when either has no
  // memory to write into.
  bool map();
  void unmap();
  bool isMapped() const { return MappedVertices != nullptr; }

  // The configured attributes in configuration order: the vertex layout's signature.
  const core::vector<uint8_t>& getConfiguredAttributes() const { return ConfiguredAttributes; }
  unsigned int getUsedVertexCount() const { return VertexStride ? VertexBytesUsed / VertexStride : 0; }

  // A new stream set over buffer with the configured layout (offsets, types, component
  // counts, strides) and as many vertices as the used bytes hold.
  boost::intrusive_ptr<video::CVertexStreams> allocateConfiguredVertexStreams(
      const boost::intrusive_ptr<video::IBuffer>& buffer) const;

  unsigned int VertexCapacity;
  unsigned int VertexBytesUsed;
  unsigned int IndexCapacity;
  unsigned int IndexBytesUsed;
  unsigned int VertexStride;
  unsigned int IndexSize;
  void* MappedVertices;
  void* MappedIndices;
  boost::intrusive_ptr<video::IBuffer> VertexBuffer;
  boost::intrusive_ptr<video::IBuffer> IndexBuffer;
  bool OwnsClientMemory;

 private:
  void giveClientMemory(video::IBuffer& buffer, unsigned int size);
  // The configured streams are those configure would leave for the layout.
  bool holdsLayout(const SLayoutEntry* layout, unsigned int count, unsigned short stride) const;
  // configureStream without the homogeneity update; false for an attribute without a stream.
  bool pointStream(unsigned int attribute, unsigned int offset, video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type,
                   unsigned short components);
  // The configured streams let go of the vertex buffer and the layout is empty.
  void dropLayout();

  core::vector<uint8_t> ConfiguredAttributes;
};

}  // namespace scene
}  // namespace strova
