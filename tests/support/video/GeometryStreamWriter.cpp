/*
 * Serialises one geometry record: a flags byte, a vertex block and a primitive block, all through
 * one writer that can reverse byte order. The vertex layout is worked out twice, as declared
 * offsets and stride in packedOffsets and as real padding while values are written, so both must
 * change together.
 */
#include "GeometryStreamWriter.h"

#include <cstring>

namespace kestrtest {

void CByteWriter::put(const void* p, size_t size) {
  // The scratch array limits size to 8. Swapping exchanges mirrored bytes, so 01 02 03 04 becomes
  // 04 03 02 01, and a single byte is unchanged.
  uint8_t b[8];
  std::memcpy(b, p, size);
  if (m_swap)
    for (size_t i = 0; i < size / 2; ++i) std::swap(b[i], b[size - 1 - i]);
  m_bytes.insert(m_bytes.end(), b, b + size);
}

unsigned valueTypeSize(unsigned valueType) {
  static const unsigned sizes[] = {1, 1, 2, 2, 4, 4, 4};
  // Callers divide by this size, so the value types in a vertex description must be 0 to 6.
  return valueType < 7 ? sizes[valueType] : 0;
}

std::vector<uint32_t> packedOffsets(const SGeometryVertices& vertices, uint32_t* stride) {
  std::vector<uint32_t> offsets;
  uint32_t running = 0;
  for (const SGeometryAttribute& a : vertices.attributes) {
    const uint32_t size = valueTypeSize(a.valueType);
    // Rounds up to a multiple of the component size. Three floats followed by three 16-bit values
    // get offsets 0 and 12 and end at 18.
    running = (running + size - 1) / size * size;
    offsets.push_back(running);
    running += size * a.components;
  }
  if (!vertices.attributes.empty()) {
    const uint32_t first = valueTypeSize(vertices.attributes.front().valueType);
    // The stride is rounded to the first attribute's component size, so 18 becomes 20 and the next
    // vertex's floats start aligned.
    running = (running + first - 1) / first * first;
  }
  *stride = running;
  return offsets;
}

namespace {

void writeComponent(CByteWriter& out, unsigned valueType, double v) {
  switch (valueType) {
    case 0: { int8_t x = static_cast<int8_t>(v); out.value(&x, 1); break; }
    // Integer casts drop the fraction, so 3.7 is written as 3; the value must fit the target type.
    case 1: { uint8_t x = static_cast<uint8_t>(v); out.value(&x, 1); break; }
    case 2: { int16_t x = static_cast<int16_t>(v); out.value(&x, 2); break; }
    case 3: { uint16_t x = static_cast<uint16_t>(v); out.value(&x, 2); break; }
    case 4: { int32_t x = static_cast<int32_t>(v); out.value(&x, 4); break; }
    case 5: { uint32_t x = static_cast<uint32_t>(v); out.value(&x, 4); break; }
    default: { float x = static_cast<float>(v); out.value(&x, 4); break; }
  }
}

bool isTexCoord(uint16_t attribute) { return attribute >= 1 && attribute <= 16; }

}  // namespace

void writeVertexBlock(CByteWriter& out, const SGeometryVertices& vertices) {
  uint32_t stride = 0;
  const std::vector<uint32_t> offsets = packedOffsets(vertices, &stride);
  out.u32(static_cast<uint32_t>(vertices.attributes.size()));
  for (size_t i = 0; i < vertices.attributes.size(); ++i) {
    const SGeometryAttribute& a = vertices.attributes[i];
    out.u32(offsets[i]);
    out.u16(a.attribute);
    out.u16(a.valueType);
    out.u16(a.components);
    // The stride is repeated for each attribute in 16 bits, so it must stay below 65536.
    out.u16(static_cast<uint16_t>(stride));
  }
  for (float f : vertices.positionScale) out.f32(f);
  for (float f : vertices.positionOffset) out.f32(f);
  size_t texCoord = 0;
  for (const SGeometryAttribute& a : vertices.attributes) {
    if (!isTexCoord(a.attribute)) continue;
    // Texture coordinates without an entry of their own get scale 1 and offset 0, which leaves
    // them unchanged.
    std::vector<float> pair = {1, 1, 1, 0, 0, 0};
    if (texCoord < vertices.texCoordScaleOffset.size()) pair = vertices.texCoordScaleOffset[texCoord];
    ++texCoord;
    for (float f : pair) out.f32(f);
  }
  out.u32(vertices.vertexCount);
  // Padding is counted from here and not from the start of the record, whose headers would shift
  // the alignment.
  const size_t start = out.size();
  for (uint32_t v = 0; v < vertices.vertexCount; ++v) {
    for (const SGeometryAttribute& a : vertices.attributes) {
      const unsigned size = valueTypeSize(a.valueType);
      while ((out.size() - start) % size) out.u8(0);
      // Values are grouped by vertex: component 1 of vertex 2 with three components is values[7].
      for (unsigned c = 0; c < a.components; ++c) writeComponent(out, a.valueType, a.values[v * a.components + c]);
    }
  }
  // The last vertex has no successor to pad it out to the stride. Without attributes the stride is
  // 0 and the modulo must be skipped.
  if (stride)
    while ((out.size() - start) % stride) out.u8(0);
}

void writePrimitiveBlock(CByteWriter& out, const SGeometryPrimitives& p) {
  out.u32(p.primitiveType);
  out.u32(p.indexType);
  // Index type 255 means no indices: the count is then the vertex range, so 4 to 10 gives 6, and
  // the block ends after the header.
  out.u32(p.indexType == 255 ? p.vertexEnd - p.vertexStart : static_cast<uint32_t>(p.indices.size()));
  out.u32(p.primitiveCount);
  out.u32(p.vertexStart);
  out.u32(p.vertexEnd);
  if (p.indexType == 255) return;
  for (uint32_t index : p.indices) {
    if (p.indexType == 0) {
      out.u8(static_cast<uint8_t>(index));
    } else if (p.indexType == 1) {
      out.u16(static_cast<uint16_t>(index));
    } else {
      out.u32(index);
    }
  }
}

std::vector<uint8_t> writeGeometryRecord(uint8_t flags, const SGeometryVertices& vertices,
                                         const SGeometryPrimitives& primitives, bool swap) {
  CByteWriter out(swap);
  out.u8(flags);
  writeVertexBlock(out, vertices);
  writePrimitiveBlock(out, primitives);
  return out.data();
}

}  // namespace kestrtest
