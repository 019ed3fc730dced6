// Writes geometry stream records (mesh buffer flag byte, vertex stream block, primitive
// stream block) from plain descriptions, in little-endian order or with every multi-byte
// value byte-reversed, independently of the engine's own writer.
//
// CByteWriter is the low level: tests that need a malformed file write its fields one by
// one. writeGeometryRecord and friends lay out a well-formed record: attribute offsets and
// the stride follow the packing rule (each value aligned to its own size, the vertex
// rounded up to the first attribute's value size), padding bytes are zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrtest {

class CByteWriter {
 public:
  explicit CByteWriter(bool swap) : m_swap(swap) {}
  void u8(uint8_t v) { m_bytes.push_back(v); }
  void u16(uint16_t v) { put(&v, 2); }
  void u32(uint32_t v) { put(&v, 4); }
  void f32(float v) { put(&v, 4); }
  void zeros(std::size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }
  void bytes(const std::vector<uint8_t>& b) { m_bytes.insert(m_bytes.end(), b.begin(), b.end()); }
  // One value of size 1, 2 or 4 bytes, in this writer's byte order.
  void value(const void* p, std::size_t size) { put(p, size); }
  std::size_t size() const { return m_bytes.size(); }
  const std::vector<uint8_t>& data() const { return m_bytes; }

 private:
  void put(const void* p, std::size_t size);
  bool m_swap;
  std::vector<uint8_t> m_bytes;
};

// One attribute of every vertex; values holds vertexCount x components numbers, converted
// to the value type (0 byte, 1 ubyte, 2 short, 3 ushort, 4 int, 5 uint, 6 float).
struct SGeometryAttribute {
  uint16_t attribute;
  uint16_t valueType;
  uint16_t components;
  std::vector<double> values;
};

struct SGeometryVertices {
  std::vector<SGeometryAttribute> attributes;  // ascending attribute order
  float positionScale[3] = {1, 1, 1};
  float positionOffset[3] = {0, 0, 0};
  // Scale then offset for every texture coordinate attribute, in order.
  std::vector<std::vector<float>> texCoordScaleOffset;
  uint32_t vertexCount = 0;
};

struct SGeometryPrimitives {
  uint32_t primitiveType = 6;
  uint32_t indexType = 1;  // 255: no indices
  uint32_t primitiveCount = 0;
  uint32_t vertexStart = 0;
  uint32_t vertexEnd = 0;
  std::vector<uint32_t> indices;  // written with the index type's size
};

unsigned valueTypeSize(unsigned valueType);
// Offsets and stride by the packing rule.
std::vector<uint32_t> packedOffsets(const SGeometryVertices& vertices, uint32_t* stride);

void writeVertexBlock(CByteWriter& out, const SGeometryVertices& vertices);
void writePrimitiveBlock(CByteWriter& out, const SGeometryPrimitives& primitives);
std::vector<uint8_t> writeGeometryRecord(uint8_t flags, const SGeometryVertices& vertices,
                                         const SGeometryPrimitives& primitives, bool swap);

}  // namespace kestrtest
