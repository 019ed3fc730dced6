/*
 * Packs vertex values given as doubles into interleaved bytes, wraps them in driver buffers and
 * mesh buffers, and copies positions, floats and indices back out for checking. A CVertexBytes
 * fixes its layout at construction and grows by one vertex per add; makeMeshBuffer then turns its
 * bytes, offsets and stride into vertex streams. The read functions return copies and do not check
 * ranges against the buffer size, so callers must stay inside it.
 */
#include "BatchSamples.h"

#include <cstring>

#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/driver/IVideoDriver.h"

namespace kestrtest {

using namespace strova;
using namespace strova::video;

namespace {
unsigned int sizeOf(unsigned int type) { return video::detail::SVertexAttributeTypeInspection::ValueTypeSize(type); }

// Appends the value in the machine's own byte order. Integer types drop the fraction, and the
// value must fit the type, since an out-of-range conversion from double is undefined.
template <typename T>
void put(std::vector<uint8_t>& out, double value) {
  const T v = static_cast<T>(value);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}
}  // namespace

// Each offset is the running stride before its attribute is added, with no padding. Three floats
// and four unsigned bytes get offsets 0 and 12 and a stride of 16.
CVertexBytes::CVertexBytes(const SVertexLayout& layout) : Layout(layout) {
  for (const SStreamSpec& s : layout) {
    Offsets.push_back(Stride);
    Stride += sizeOf(s.ValueType) * s.Components;
  }
}

// Values are taken flat, in layout order. Missing ones become 0 and surplus ones are ignored, so
// each call adds exactly one vertex.
void CVertexBytes::add(const std::vector<double>& values) {
  size_t k = 0;
  for (const SStreamSpec& s : Layout) {
    for (unsigned int c = 0; c < s.Components; ++c) {
      const double v = k < values.size() ? values[k] : 0.0;
      ++k;
      switch (s.ValueType) {
        case EVAVT_BYTE: put<int8_t>(Bytes, v); break;
        case EVAVT_UBYTE: put<uint8_t>(Bytes, v); break;
        case EVAVT_SHORT: put<int16_t>(Bytes, v); break;
        case EVAVT_USHORT: put<uint16_t>(Bytes, v); break;
        case EVAVT_INT: put<int32_t>(Bytes, v); break;
        case EVAVT_UINT: put<uint32_t>(Bytes, v); break;
        // Any other type is written as a four-byte float, so it fits the stride only if sizeOf
        // also reports four bytes for it.
        default: put<float>(Bytes, v); break;
      }
    }
  }
  ++Count;
}

// The buffer is given a heap copy, so the caller's bytes may go away after the call. For size 0
// the copy is skipped, as an empty vector's data may be null.
boost::intrusive_ptr<IBuffer> makeBuffer(IVideoDriver* driver, unsigned int type, const void* bytes, unsigned int size) {
  unsigned char* copy = new unsigned char[size ? size : 1];
  if (size) std::memcpy(copy, bytes, size);
  boost::intrusive_ptr<IBuffer> buffer =
      driver->createBuffer(static_cast<E_BUFFER_TYPE>(type), EBU_STATIC, size, copy, true);
  return buffer;
}

boost::intrusive_ptr<scene::CMeshBuffer> makeMeshBuffer(IVideoDriver* driver, const CVertexBytes& vertices,
                                                        const std::vector<uint16_t>& indices, E_PRIMITIVE_TYPE type) {
  unsigned int mask = 0;
  // One bit per attribute tells allocate which streams to make; the loop below then fills each of
  // them.
  for (const SStreamSpec& s : vertices.Layout) mask |= 1u << s.Attribute;
  boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::allocate(mask);
  boost::intrusive_ptr<IBuffer> vb =
      makeBuffer(driver, EBT_VERTEX, vertices.Bytes.data(), static_cast<unsigned int>(vertices.Bytes.size()));
  for (size_t i = 0; i < vertices.Layout.size(); ++i) {
    SVertexStream* s = streams->getStream(static_cast<E_VERTEX_ATTRIBUTE>(vertices.Layout[i].Attribute));
    // All streams share one buffer and stride and differ by offset, which is what makes the data
    // interleaved.
    s->Buffer = vb;
    s->Offset = vertices.Offsets[i];
    s->ValueType = static_cast<unsigned short>(vertices.Layout[i].ValueType);
    s->ComponentCount = static_cast<unsigned short>(vertices.Layout[i].Components);
    s->Stride = static_cast<unsigned short>(vertices.Stride);
  }
  streams->setVertexCount(vertices.Count);
  streams->updateHomogeneityInternal(false);
  CPrimitiveStream p;
  p.PrimitiveType = static_cast<unsigned short>(type);
  p.VertexStart = 0;
  p.VertexEnd = vertices.Count;
  if (!indices.empty()) {
    p.IndexBuffer =
        makeBuffer(driver, EBT_INDEX, indices.data(), static_cast<unsigned int>(indices.size() * sizeof(uint16_t)));
    p.IndexCount = static_cast<unsigned int>(indices.size());
    p.IndexType = EIT_16BIT;
  } else {
    // Without indices the count is that of the vertices, and no index buffer is set.
    p.IndexCount = vertices.Count;
  }
  return new scene::CMeshBuffer(streams, p, 0);
}

// Here count is a number of floats, not of vertices, read on from the attribute's start in vertex
// v. With offset 0 and stride 16, vertex 2 starts at byte 32. Nothing is converted, so the
// attribute must be stored as floats. Without a stream or data the result is all zeros.
std::vector<float> readFloats(const CVertexStreams& streams, unsigned int attribute, unsigned int v, unsigned int count) {
  std::vector<float> out(count, 0.0f);
  const SVertexStream* s = streams.getStream(static_cast<E_VERTEX_ATTRIBUTE>(attribute));
  if (s == streams.getStreamsEnd() || !s->Buffer || !s->Buffer->getData()) return out;
  std::memcpy(out.data(), static_cast<const uint8_t*>(s->Buffer->getData()) + s->Offset + size_t(s->Stride) * v,
              count * sizeof(float));
  return out;
}

// Expects positions of three floats. A missing stream, buffer or mapping gives an empty list, and
// those returns come before anything is mapped, so unmap is called just once, after the copy.
std::vector<std::array<float, 3>> readPositions(const scene::CMeshBuffer& buffer, unsigned int first,
                                                unsigned int count) {
  std::vector<std::array<float, 3>> out;
  const SVertexStream* s = buffer.VertexStreams->getStream(EVA_POSITION);
  if (s == buffer.VertexStreams->getStreamsEnd() || !s->Buffer) return out;
  const uint8_t* base = static_cast<const uint8_t*>(s->Buffer->map(EBRMA_READ));
  if (!base) return out;
  for (unsigned int v = first; v < first + count; ++v) {
    std::array<float, 3> p;
    std::memcpy(p.data(), base + s->byteOffset() + static_cast<long long>(s->Stride) * v, sizeof(p));
    out.push_back(p);
  }
  s->Buffer->unmap();
  return out;
}

std::vector<std::array<float, 3>> readPositions(const scene::CMeshBuffer& buffer) {
  const unsigned int start = buffer.PrimitiveStream.VertexStart, end = buffer.PrimitiveStream.VertexEnd;
  // VertexEnd is exclusive: 4 to 8 reads four vertices. The comparison keeps an empty or reversed
  // range from wrapping to a huge unsigned count.
  return readPositions(buffer, start, end > start ? end - start : 0);
}

// offset is in bytes but first is in 16-bit indices: offset 100 and first 6 start at byte 112.
// Without data the result is count zeros.
std::vector<uint16_t> readIndices(const IBuffer& buffer, unsigned int offset, unsigned int first, unsigned int count) {
  std::vector<uint16_t> out(count, 0);
  if (!buffer.getData()) return out;
  std::memcpy(out.data(), static_cast<const uint8_t*>(buffer.getData()) + offset + 2u * first, 2u * count);
  return out;
}

}  // namespace kestrtest
