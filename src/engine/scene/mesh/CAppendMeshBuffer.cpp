/*
 * Holds one vertex and one index buffer, and points the streams of the vertex layout into that
 * vertex buffer. Configuring first writes each stream's offset, type and component count, then one
 * stride for them all, and records the attributes in order; comparing, dropping and copying the
 * layout all walk that record. Data is written between map and unmap. The code here only ever
 * zeroes the byte counters, so whoever writes into the mapped memory has to advance them.
 */
#include "scene/mesh/CAppendMeshBuffer.h"

#include "video/IBuffer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

// The driver must not be null, but either buffer it creates may be. Until a layout sets the stride
// it is 1, so the used vertex count equals the used byte count and never divides by zero. The
// index size of 2 has to agree with the 16-bit index type set below.
CAppendMeshBuffer::CAppendMeshBuffer(unsigned int vertexCapacity, unsigned int indexCapacity,
                                     video::IVideoDriver* driver, video::E_BUFFER_USAGE usage,
                                     unsigned int attributeMask)
    : CMeshBuffer(attributeMask, video::CPrimitiveStream(), 1),
      VertexCapacity(vertexCapacity),
      VertexBytesUsed(0),
      IndexCapacity(indexCapacity),
      IndexBytesUsed(0),
      VertexStride(1),
      IndexSize(2),
      MappedVertices(nullptr),
      MappedIndices(nullptr),
      OwnsClientMemory(false) {
  VertexBuffer = driver->createBuffer(video::EBT_VERTEX, usage, vertexCapacity, nullptr, false);
  IndexBuffer = driver->createBuffer(video::EBT_INDEX, usage, indexCapacity, nullptr, false);
  // Buffers without a device copy (client memory drivers, process usage) get memory here.
  if (VertexBuffer && !VertexBuffer->getData()) giveClientMemory(*VertexBuffer, vertexCapacity);
  if (IndexBuffer && !IndexBuffer->getData()) giveClientMemory(*IndexBuffer, indexCapacity);
  PrimitiveStream.IndexBuffer = IndexBuffer;
  PrimitiveStream.IndexType = video::EIT_16BIT;
  PrimitiveStream.PrimitiveType = video::EPT_TRIANGLES;
}

// The buffer pointers are released only after this body has run, so unmap can still reach both
// buffers.
CAppendMeshBuffer::~CAppendMeshBuffer() { unmap(); }

void CAppendMeshBuffer::giveClientMemory(video::IBuffer& buffer, unsigned int size) {
  buffer.reset(size, new unsigned char[size], true);
  OwnsClientMemory = true;
}

// Unmaps and clears even when the layout is kept. The used bytes go to 0 before the stride can
// change, since the vertex count is bytes divided by stride: 96 bytes are 4 vertices at stride 24
// but 3 at stride 32.
void CAppendMeshBuffer::configure(const SLayoutEntry* layout, unsigned int count, unsigned short stride) {
  unmap();
  clear();
  if (!holdsLayout(layout, count, stride)) {
    dropLayout();
    for (unsigned int i = 0; i < count; ++i)
      pointStream(layout[i].Attribute, layout[i].Offset, layout[i].Type, layout[i].Components);
    // Has to follow the loop: pointStream leaves each stream at stride 0, and adjustStride reaches
    // only attributes already recorded.
    adjustStride(stride);
  }
  // The set's homogeneity follows from its streams' buffers alone: found once, for the
  // buffers the layout leaves.
  VertexStreams->updateHomogeneityInternal(false);
}

// Compares entries in order, so the same attributes in another order count as a different layout.
// k counts the entries that have a stream and runs along the recorded attributes.
bool CAppendMeshBuffer::holdsLayout(const SLayoutEntry* layout, unsigned int count, unsigned short stride) const {
  if (VertexStride != stride) return false;
  // Attributes outside the set's mask are not configured: they have no stream.
  size_t k = 0;
  for (unsigned int i = 0; i < count; ++i) {
    const video::SVertexStream* s =
        VertexStreams->getStream(static_cast<video::E_VERTEX_ATTRIBUTE>(layout[i].Attribute));
    if (s == VertexStreams->getStreamsEnd()) continue;
    if (k == ConfiguredAttributes.size() || ConfiguredAttributes[k] != layout[i].Attribute) return false;
    if (s->Buffer != VertexBuffer || s->Offset != layout[i].Offset || s->ValueType != layout[i].Type ||
        s->ComponentCount != layout[i].Components || s->Stride != stride)
      return false;
    ++k;
  }
  // Catches a new layout that is only the beginning of the old one: with attributes 0 and 1
  // recorded and only 0 asked for, k ends at 1, not 2, and the layout is set anew.
  return k == ConfiguredAttributes.size();
}

void CAppendMeshBuffer::configureStream(unsigned int attribute, unsigned int offset,
                                        video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned short components) {
  if (pointStream(attribute, offset, type, components)) VertexStreams->updateHomogeneityInternal(false);
}

bool CAppendMeshBuffer::pointStream(unsigned int attribute, unsigned int offset,
                                    video::E_VERTEX_ATTRIBUTE_VALUE_TYPE type, unsigned short components) {
  // An attribute outside the set's mask has no stream (the search ends at the end).
  video::SVertexStream* s = VertexStreams->getStream(static_cast<video::E_VERTEX_ATTRIBUTE>(attribute));
  if (s == VertexStreams->getStreamsEnd()) return false;
  s->Buffer = VertexBuffer;
  s->Offset = offset;
  s->ValueType = static_cast<unsigned short>(type);
  s->ComponentCount = components;
  // The old stride may belong to another layout; the common one is known only once all attributes
  // are placed.
  s->Stride = 0;
  ConfiguredAttributes.push_back(static_cast<uint8_t>(attribute));
  return true;
}

void CAppendMeshBuffer::adjustStride(unsigned short stride) {
  for (uint8_t attribute : ConfiguredAttributes) {
    video::SVertexStream* s = VertexStreams->getStream(static_cast<video::E_VERTEX_ATTRIBUTE>(attribute));
    if (s != VertexStreams->getStreamsEnd()) s->Stride = stride;
  }
  VertexStride = stride;
}

// VertexStride keeps its last value. A following configure still sets its layout anew, because no
// recorded attribute is left to match.
void CAppendMeshBuffer::reset() {
  unmap();
  clear();
  dropLayout();
  VertexStreams->updateHomogeneityInternal(false);
}

void CAppendMeshBuffer::dropLayout() {
  for (uint8_t attribute : ConfiguredAttributes) {
    video::SVertexStream* s = VertexStreams->getStream(static_cast<video::E_VERTEX_ATTRIBUTE>(attribute));
    if (s != VertexStreams->getStreamsEnd()) s->Buffer.reset();
  }
  ConfiguredAttributes.clear();
}

// Unmaps first, as the mapped pointers refer to memory about to be replaced. The layout survives,
// since streams refer to the buffer objects and not to their memory.
void CAppendMeshBuffer::resize(unsigned int vertexCapacity, unsigned int indexCapacity) {
  unmap();
  VertexCapacity = vertexCapacity;
  IndexCapacity = indexCapacity;
  if (VertexBuffer) VertexBuffer->reset(vertexCapacity, new unsigned char[vertexCapacity], true);
  if (IndexBuffer) IndexBuffer->reset(indexCapacity, new unsigned char[indexCapacity], true);
}

// Both buffers or neither: if one mapping fails, the other is undone. This is why isMapped can
// test the vertex pointer alone.
bool CAppendMeshBuffer::map() {
  if (isMapped()) return true;
  if (!VertexBuffer || !IndexBuffer) return false;
  MappedVertices = VertexBuffer->map(video::EBMA_WRITE);
  MappedIndices = IndexBuffer->map(video::EBMA_WRITE);
  if (MappedVertices && MappedIndices) return true;
  unmap();
  return false;
}

void CAppendMeshBuffer::unmap() {
  if (MappedVertices) VertexBuffer->unmap();
  if (MappedIndices) IndexBuffer->unmap();
  MappedVertices = nullptr;
  MappedIndices = nullptr;
}

// The result shares no stream with this buffer, so a later configure or reset here leaves it as it
// is. The attributes become a bit mask, for example 0 and 3 give 1 + 8 = 9; those from 32 up are
// left out, as shifting a 32-bit value that far is undefined.
boost::intrusive_ptr<video::CVertexStreams> CAppendMeshBuffer::allocateConfiguredVertexStreams(
    const boost::intrusive_ptr<video::IBuffer>& buffer) const {
  unsigned int mask = 0;
  for (uint8_t attribute : ConfiguredAttributes)
    if (attribute < 32) mask |= 1u << attribute;
  boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(mask);
  if (!streams) return nullptr;
  for (uint8_t attribute : ConfiguredAttributes) {
    const video::SVertexStream* from = VertexStreams->getStream(static_cast<video::E_VERTEX_ATTRIBUTE>(attribute));
    video::SVertexStream* to = streams->getStream(static_cast<video::E_VERTEX_ATTRIBUTE>(attribute));
    if (from == VertexStreams->getStreamsEnd() || to == streams->getStreamsEnd()) continue;
    to->Buffer = buffer;
    to->Offset = from->Offset;
    to->ValueType = from->ValueType;
    to->ComponentCount = from->ComponentCount;
    to->Stride = from->Stride;
  }
  streams->updateHomogeneityInternal(false);
  // Counts from the bytes used now, so call this before clear, or the new set states 0 vertices.
  streams->setVertexCount(getUsedVertexCount());
  return streams;
}

}  // namespace scene
}  // namespace strova
