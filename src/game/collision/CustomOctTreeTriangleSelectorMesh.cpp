// Reading a floor mesh into sections: one section per whole index triple (or run of three
// vertices), positions read by the stream's component type and count, colour from the
// Color0 stream. Every index and every read is checked against what the buffers hold; a
// triangle that would read past them is left out.
#include <cstdint>
#include <cstring>

#include "core/vector2d.h"
#include "core/vector4d.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/CVertexStreams.h"
#include "video/EPrimitiveTypes.h"
#include "video/EVertexAttributeValueType.h"
#include "video/EVertexAttributes.h"

using strova::core::vector3df;
using strova::scene::CMeshBuffer;
using strova::video::SVertexStream;

namespace {

// Only the three specialisations below are defined, so readPosition with another vector type does
// not compile.
template <typename Vector>
struct VectorTraits;
template <typename T>
struct VectorTraits<strova::core::vector2d<T>> {
  typedef T Component;
  static const unsigned Count = 2;
};
template <typename T>
struct VectorTraits<strova::core::vector3d<T>> {
  typedef T Component;
  static const unsigned Count = 3;
};
template <typename T>
struct VectorTraits<strova::core::vector4d<T>> {
  typedef T Component;
  static const unsigned Count = 4;
};

// One stream mapped for reading, with the bytes it may read.
struct SMappedStream {
  const SVertexStream* Stream = nullptr;
  const unsigned char* Data = nullptr;
  uint64_t Size = 0;

  // The members are set only once the buffer is mapped, so a non-null Data means there is
  // something to release, and unmap can be called on a stream that never mapped, or twice.
  bool map(const SVertexStream* stream) {
    if (!stream || !stream->Buffer) return false;
    const void* data = stream->Buffer->map(strova::video::EBRMA_READ);
    if (!data) return false;
    Stream = stream;
    Data = static_cast<const unsigned char*>(data);
    Size = stream->Buffer->getSize();
    return true;
  }
  void unmap() {
    if (Data) Stream->Buffer->unmap();
    Data = nullptr;
  }
  // The element of vertex i, or null when its bytes lie past the buffer.
  const unsigned char* element(unsigned i, unsigned bytes) const {
    // The sum is done in 64 bits, so a large stride times index does not wrap at 32 bits and land
    // back inside the buffer. With offset 12, stride 32 and i = 3 the element starts at 108, and
    // reading 12 bytes needs a size of at least 120.
    const uint64_t at = static_cast<uint64_t>(Stream->Offset) + static_cast<uint64_t>(Stream->Stride) * i;
    return at + bytes <= Size ? Data + at : nullptr;
  }
};

// The buffer's index list mapped for reading, or none.
struct SMappedIndices {
  const strova::video::CPrimitiveStream* Primitives = nullptr;
  const unsigned char* Data = nullptr;
  unsigned Size = 0;   // bytes per index
  unsigned Count = 0;  // whole indices held past the offset

  // The caller must have checked that there is an index buffer.
  bool map(const strova::video::CPrimitiveStream& primitives) {
    Primitives = &primitives;
    Size = strova::video::getIndexTypeSize(static_cast<strova::video::E_INDEX_TYPE>(primitives.IndexType));
    const unsigned bytes = primitives.IndexBuffer->getSize();
    // An index size of 0 would divide by zero below, and an offset past the end would wrap the
    // unsigned subtraction.
    if (Size == 0 || primitives.Offset > bytes) return false;
    const void* data = primitives.IndexBuffer->map(strova::video::EBRMA_READ);
    if (!data) return false;
    Data = static_cast<const unsigned char*>(data) + primitives.Offset;
    // A partial index at the end is not counted: 97 bytes, offset 4 and 2-byte indices give 93 / 2
    // = 46, and an IndexCount of 60 is then cut to 46.
    Count = (bytes - primitives.Offset) / Size;
    if (primitives.IndexCount < Count) Count = primitives.IndexCount;
    return true;
  }
  void unmap() {
    if (Data) Primitives->IndexBuffer->unmap();
    Data = nullptr;
  }
  // Does no range check of its own; i must be below Count.
  unsigned at(unsigned i) const { return strova::video::readIndex(Data, Size, i); }
};

template <typename Vector>
bool readPosition(const SMappedStream& positions, unsigned vertex, vector3df& out) {
  typedef typename VectorTraits<Vector>::Component T;
  const unsigned count = VectorTraits<Vector>::Count;
  const unsigned char* at = positions.element(vertex, count * sizeof(T));
  if (!at) return false;
  float value[3] = {0, 0, 0};
  // Two components leave z at 0. A fourth is not used, though element() still demands its bytes.
  // Integers are converted unscaled, so a byte of 200 becomes 200.0.
  for (unsigned c = 0; c < 3 && c < count; ++c) {
    T v;
    // Offset and stride may leave the value unaligned for T, so its bytes are copied rather than
    // read through a T pointer.
    std::memcpy(&v, at + c * sizeof(T), sizeof(T));
    value[c] = static_cast<float>(v);
  }
  out.set(value[0], value[1], value[2]);
  return true;
}

}  // namespace

// Vector must match the layout of the first stream, which is read as the positions;
// createTriangles and createTrianglesOfType pick it.
template <typename Vector>
void CustomOctTreeTriangleSelector::createTrianglesAux(const CMeshBuffer& buffer, const SSurface& surface) {
  const strova::video::CVertexStreams& streams = *buffer.getVertexStreams();
  const strova::video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
  SMappedStream positions, colours;
  if (!positions.map(streams.getStreams())) return;
  const SVertexStream* colour = streams.getStream(strova::video::EVA_COLOR0);
  // Without a colour stream the floor is white, as a wheel that found no floor.
  const bool hasColour = colour != streams.getStreamsEnd() && colours.map(colour);
  SMappedIndices indices;
  const bool indexed = primitives.IndexBuffer != nullptr;
  unsigned elementCount = primitives.IndexCount;
  if (indexed) {
    // The early return has to release what is mapped so far; unmap does nothing for colours that
    // never mapped.
    if (!indices.map(primitives)) {
      positions.unmap();
      colours.unmap();
      return;
    }
    elementCount = indices.Count;
  }
  const unsigned vertexCount = streams.getVertexCount();
  // Indexed buffers scale the colour sum by 1/256, the others divide it by 255.
  const float colourScale = indexed ? 1.0f / 256.0f : 1.0f / 255.0f;
  // One or two elements left over make no triangle: 8 elements give starts 0 and 3.
  for (unsigned first = 0; first + 3 <= elementCount; first += 3) {
    unsigned v[3];
    bool inside = true;
    for (unsigned k = 0; k < 3; ++k) {
      v[k] = indexed ? indices.at(first + k) : first + k;
      inside = inside && v[k] < vertexCount;
    }
    if (!inside) continue;
    TriangleSection section;
    // The corners are stored in reverse, which flips the winding: indices 4, 5, 6 give A = 6, B =
    // 5, C = 4.
    if (!readPosition<Vector>(positions, v[2], section.m_triangle.pointA) ||
        !readPosition<Vector>(positions, v[1], section.m_triangle.pointB) ||
        !readPosition<Vector>(positions, v[0], section.m_triangle.pointC))
      continue;
    section.m_color.set(1, 1, 1);
    if (hasColour) {
      float sum[3] = {0, 0, 0};
      bool read = true;
      for (unsigned k = 0; k < 3 && read; ++k) {
        const unsigned char* c = colours.element(v[k], 3);
        read = c != nullptr;
        for (unsigned channel = 0; read && channel < 3; ++channel) sum[channel] += static_cast<float>(c[channel]);
      }
      // A colour stream too short for one corner costs the whole triangle, whereas having no
      // colour stream leaves it white.
      if (!read) continue;
      float rgb[3];
      for (unsigned channel = 0; channel < 3; ++channel) {
        rgb[channel] = sum[channel] / 3.0f;
        // Three corners of 255 sum to 765 and average 255: an indexed buffer gives 255 / 256,
        // about 0.996, any other exactly 1.
        rgb[channel] = indexed ? rgb[channel] * colourScale : rgb[channel] / 255.0f;
        if (rgb[channel] > 1.0f) rgb[channel] = 1.0f;
      }
      section.m_color.set(rgb[0], rgb[1], rgb[2]);
    }
    section.m_groupId = surface.GroupId;
    section.m_navLineIndex = surface.NavLineIndex;
    m_sections.push_back(section);
  }
  indices.unmap();
  colours.unmap();
  positions.unmap();
}

template <typename T>
void CustomOctTreeTriangleSelector::createTrianglesOfType(const CMeshBuffer& buffer, const SSurface& surface) {
  switch (buffer.getVertexStreams()->getStreams()->ComponentCount) {
    case 2: createTrianglesAux<strova::core::vector2d<T>>(buffer, surface); break;
    case 3: createTrianglesAux<strova::core::vector3d<T>>(buffer, surface); break;
    case 4: createTrianglesAux<strova::core::vector4d<T>>(buffer, surface); break;
    default: break;
  }
}

// Two switches turn the first stream's runtime type into a template argument: EVAVT_SHORT with 3
// components ends in createTrianglesAux for a vector3d of int16_t, reading 6 bytes per vertex. A
// type or count not listed adds no sections.
void CustomOctTreeTriangleSelector::createTriangles(const CMeshBuffer& buffer, const SSurface& surface) {
  const strova::video::CVertexStreams* streams = buffer.getVertexStreams().get();
  // The code below reads the first stream's type and component count, so a buffer with no streams
  // must stop here.
  if (!streams || streams->getStreams() == streams->getStreamsEnd()) return;
  switch (streams->getStreams()->ValueType) {
    case strova::video::EVAVT_BYTE: createTrianglesOfType<int8_t>(buffer, surface); break;
    case strova::video::EVAVT_UBYTE: createTrianglesOfType<uint8_t>(buffer, surface); break;
    case strova::video::EVAVT_SHORT: createTrianglesOfType<int16_t>(buffer, surface); break;
    case strova::video::EVAVT_USHORT: createTrianglesOfType<uint16_t>(buffer, surface); break;
    case strova::video::EVAVT_INT: createTrianglesOfType<int32_t>(buffer, surface); break;
    case strova::video::EVAVT_UINT: createTrianglesOfType<uint32_t>(buffer, surface); break;
    case strova::video::EVAVT_FLOAT: createTrianglesOfType<float>(buffer, surface); break;
    default: break;
  }
}
