/*
 * Checks the saving and loading of a geometry record: a flags byte, a vertex block with its
 * headers, a primitive header and the indices, in native or swapped byte order. The same sample
 * data is turned into bytes twice, by the engine's save functions and by the test support's
 * writer, and the results have to match byte for byte. The loaders then read records back from
 * memory files. They work from the current file position, so the flags byte is consumed first,
 * then loadVS runs, then loadPS. Further tests feed them malformed, shortened and unevenly strided
 * data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/GeometryStreamFile.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/GeometryStreamWriter.h"

using namespace strova::video;
using boost::intrusive_ptr;
using strova::core::vector3d;
using strova::io::CMemoryWriteFile;
using strova::io::IReadFile;
using kestrtest::CRecordingVideoDriver;

namespace {

typedef std::vector<uint8_t> Bytes;

// Holds a memory file for one scope and drops it at the end. The false argument leaves the bytes
// in the ownership of the vector, so the vector has to outlive this object.
struct SReadFile {
  explicit SReadFile(const Bytes& b) : file(strova::io::createMemoryReadFile(b.data(), static_cast<long>(b.size()), "g", false)) {}
  ~SReadFile() { file->drop(); }
  IReadFile* file;
};

// Vertex data for the record of three vertices with position, a texture coordinate set and a colour.
kestrtest::SGeometryVertices sampleVertices(uint16_t texType) {
  kestrtest::SGeometryVertices v;
  v.vertexCount = 3;
  // Values run vertex by vertex: with three components, 0.5, -1, 2 belong to vertex 0 and 3, 4.25,
  // -5 to vertex 1.
  v.attributes.push_back({EVA_POSITION, EVAVT_FLOAT, 3, {0.5, -1, 2, 3, 4.25, -5, 6, 7, 8}});
  // These values have to survive as floats and as shorts. 300 needs both bytes of a short
  // (0x012c), so a missed swap changes it, and -4 covers the sign.
  v.attributes.push_back({EVA_TEXCOORD0, texType, 2, {1, 2, 300, -4, 5, 6}});
  v.attributes.push_back({EVA_COLOR0, EVAVT_UBYTE, 4, {255, 0, 128, 7, 1, 2, 3, 4, 9, 8, 7, 6}});
  // Only some components are set. The others keep their defaults, so the scale reads back as (2,
  // 1, 1).
  v.positionScale[0] = 2;
  v.positionOffset[2] = -1;
  v.texCoordScaleOffset.push_back({0.5f, 0.25f, 1, 10, 20, 0});
  return v;
}

kestrtest::SGeometryPrimitives samplePrimitives(uint32_t indexType) {
  kestrtest::SGeometryPrimitives p;
  p.indexType = indexType;
  // Two triangles, the second being the first in reverse. No index exceeds 2, so the same list
  // fits 8, 16 and 32 bit indices.
  p.indices = {0, 1, 2, 2, 1, 0};
  p.primitiveCount = 2;
  p.vertexStart = 0;
  // The end is exclusive: vertices 0, 1 and 2 are in use.
  p.vertexEnd = 3;
  return p;
}

// The engine's view of the same vertices: one interleaved client buffer per set.
intrusive_ptr<CVertexStreams> engineStreams(const kestrtest::SGeometryVertices& v) {
  // One bit per attribute. The streams are filled by index further down, so v has to list its
  // attributes in the order in which the stream set keeps them.
  unsigned mask = 0;
  for (const auto& a : v.attributes) mask |= 1u << a.attribute;
  intrusive_ptr<CVertexStreams> s = CVertexStreams::allocate(mask);
  uint32_t stride = 0;
  std::vector<uint32_t> offsets = kestrtest::packedOffsets(v, &stride);
  // Lay the source out differently from the file (its own stride with slack) to show that
  // the writer repacks.
  const unsigned sourceStride = stride + 8;
  intrusive_ptr<IBuffer> buffer = kestrtest::makeClientBuffer(sourceStride * v.vertexCount);
  // The filler would show up in a byte comparison if slack were ever copied to the file. With
  // short texture coordinates the packed stride is 12 + 4 + 4 = 20, so the source uses 28.
  std::memset(buffer->getData(), 0xee, sourceStride * v.vertexCount);
  for (size_t i = 0; i < v.attributes.size(); ++i) {
    const auto& a = v.attributes[i];
    SVertexStream& st = s->getStreams()[i];
    st.Buffer = buffer;
    // Splits the slack into four bytes before the first attribute and four after the last, so a
    // writer that ignored the offset would pick up filler.
    st.Offset = offsets[i] + 4;
    st.ValueType = a.valueType;
    st.ComponentCount = a.components;
    st.Stride = static_cast<unsigned short>(sourceStride);
    for (uint32_t k = 0; k < v.vertexCount; ++k) {
      // Encodes one attribute of one vertex in native order, to be copied to its place in the
      // interleaved buffer.
      kestrtest::CByteWriter one(false);
      for (unsigned c = 0; c < a.components; ++c) {
        const double x = a.values[k * a.components + c];
        switch (a.valueType) {
          case EVAVT_UBYTE: one.u8(static_cast<uint8_t>(x)); break;
          // Goes through int16_t because converting a negative double straight to an unsigned type
          // is undefined. -4 becomes 0xfffc.
          case EVAVT_SHORT: one.u16(static_cast<uint16_t>(static_cast<int16_t>(x))); break;
          default: one.f32(static_cast<float>(x)); break;
        }
      }
      std::memcpy(static_cast<uint8_t*>(buffer->getData()) + st.Offset + k * sourceStride, one.data().data(),
                  one.size());
    }
  }
  s->setVertexCount(v.vertexCount);
  s->getScaleOffsets()[0] = vector3d<float>(v.positionScale[0], v.positionScale[1], v.positionScale[2]);
  s->getScaleOffsets()[1] = vector3d<float>(v.positionOffset[0], v.positionOffset[1], v.positionOffset[2]);
  // Reads set 0 without a check, so v needs at least one texture coordinate entry. The vectors are
  // kept in pairs of scale and offset: position at 0 and 1, the texture set at 2 and 3.
  const auto& t = v.texCoordScaleOffset[0];
  s->getScaleOffsets()[2] = vector3d<float>(t[0], t[1], t[2]);
  s->getScaleOffsets()[3] = vector3d<float>(t[3], t[4], t[5]);
  return s;
}

CPrimitiveStream enginePrimitives(const kestrtest::SGeometryPrimitives& p) {
  CPrimitiveStream ps;
  const unsigned size = getIndexTypeSize(static_cast<E_INDEX_TYPE>(p.indexType));
  kestrtest::CByteWriter w(false);
  w.zeros(size * 2);  // the stream's indices start at an offset
  for (uint32_t i : p.indices) {
    if (size == 1) w.u8(static_cast<uint8_t>(i));
    if (size == 2) w.u16(static_cast<uint16_t>(i));
    if (size == 4) w.u32(i);
  }
  ps.IndexBuffer = kestrtest::makeClientBuffer(static_cast<unsigned>(w.size()), w.data().data(), EBT_INDEX);
  // Skips the two zero indices written above, which is 4 bytes for 16 bit indices. A writer that
  // started at the buffer's beginning would store two wrong indices and lose the last two.
  ps.Offset = size * 2;
  ps.IndexCount = static_cast<unsigned>(p.indices.size());
  ps.IndexType = static_cast<unsigned short>(p.indexType);
  ps.PrimitiveType = EPT_TRIANGLES;
  ps.VertexStart = p.vertexStart;
  ps.VertexEnd = p.vertexEnd;
  return ps;
}

// Builds a whole record with the engine's own writers, in the order the loaders expect. The vertex
// header size goes out through headerSize when the caller asks for it.
Bytes engineRecord(uint8_t flags, const intrusive_ptr<CVertexStreams>& vs, const CPrimitiveStream& ps, bool swap,
                   unsigned* headerSize = nullptr) {
  CMemoryWriteFile out(64);
  out.write(&flags, 1);
  const unsigned h = strova::io::save(intrusive_ptr<const CVertexStreams>(vs.get()), &out, swap);
  // The result counts the header alone, six 32 bit values, and not the index bytes that follow.
  EXPECT_EQ(strova::io::save(ps, &out, swap), 24u);
  if (headerSize) *headerSize = h;
  // Copies the bytes out, since the buffer belongs to the local file object.
  return Bytes(out.getBuffer(), out.getBuffer() + out.getBufferSize());
}

// The test's own byte reversal of a native record: walks the layout and reverses every
// multi-byte value in place.
Bytes reverseRecord(Bytes b) {
  // Starts after the flags byte, which has no byte order.
  size_t pos = 1;
  auto rev = [&](size_t at, size_t n) { std::reverse(b.begin() + at, b.begin() + at + n); };
  // Reads through memcpy because the fields follow a single byte and are therefore not aligned.
  auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, &b[at], 4); return v; };
  auto u16 = [&](size_t at) { uint16_t v; std::memcpy(&v, &b[at], 2); return v; };
  // Counts, types and offsets are read before they are reversed, since the walk needs their native
  // values. For the same reason the input must be a native record; a swapped one would yield
  // nonsense sizes.
  const uint32_t n = u32(pos);
  rev(pos, 4);
  pos += 4;
  struct H { uint32_t offset; uint16_t attribute, type, comps, stride; };
  std::vector<H> headers;
  for (uint32_t i = 0; i < n; ++i) {
    headers.push_back({u32(pos), u16(pos + 4), u16(pos + 6), u16(pos + 8), u16(pos + 10)});
    rev(pos, 4);
    for (int f = 0; f < 4; ++f) rev(pos + 4 + 2 * f, 2);
    pos += 12;
  }
  unsigned texSets = 0;
  // Attributes 1 to 16 are the texture coordinate sets, and each adds a scale and an offset to the
  // block.
  for (const H& h : headers) texSets += h.attribute >= 1 && h.attribute <= 16;
  // Six floats for the position and six for each set: 12 values, or 48 bytes, for the sample data.
  for (unsigned f = 0; f < 6 + 6 * texSets; ++f, pos += 4) rev(pos, 4);
  const uint32_t vertices = u32(pos);
  rev(pos, 4);
  pos += 4;
  // The headers of a block share one stride, so the first one stands for them all.
  const unsigned stride = headers[0].stride;
  for (uint32_t k = 0; k < vertices; ++k)
    for (const H& h : headers) {
      // Works value by value, because reversing a whole attribute would also reverse the order of
      // its components. Single bytes stay as they are.
      const unsigned size = kestrtest::valueTypeSize(h.type);
      for (unsigned c = 0; c < h.comps; ++c)
        if (size > 1) rev(pos + k * stride + h.offset + c * size, size);
    }
  pos += vertices * stride;
  // Takes the type and the count out of the primitive header before the loop below reverses its
  // six fields.
  const uint32_t indexType = u32(pos + 4), count = u32(pos + 8);
  for (int f = 0; f < 6; ++f) rev(pos + 4 * f, 4);
  pos += 24;
  // Type 255 marks a stream without indices, so the record ends with the header.
  if (indexType != 255) {
    const unsigned size = indexType == 0 ? 1 : indexType == 1 ? 2 : 4;
    for (uint32_t i = 0; i < count; ++i)
      if (size > 1) rev(pos + i * size, size);
    pos += count * size;
  }
  // Shows that the walk covered the record exactly. A wrong size on the way would leave bytes
  // unreversed or run past them.
  EXPECT_EQ(pos, b.size());
  return b;
}

// Compares two stream sets by content. Each side is addressed through its own offset and stride,
// so a source with slack can equal a packed copy. The function returns void because the ASSERT
// macros leave it with a plain return.
void expectSameVertices(const CVertexStreams& a, const CVertexStreams& b) {
  ASSERT_EQ(a.getAttributeMask(), b.getAttributeMask());
  ASSERT_EQ(a.getVertexCount(), b.getVertexCount());
  for (int i = 0; i < a.getStreamCount(); ++i) {
    const SVertexStream& x = a.getStreams()[i];
    const SVertexStream& y = b.getStreams()[i];
    EXPECT_EQ(x.ValueType, y.ValueType);
    EXPECT_EQ(x.ComponentCount, y.ComponentCount);
    // Bytes of one attribute in one vertex, so padding between attributes is not compared.
    const unsigned size = x.ComponentCount * detail::SVertexAttributeTypeInspection::ValueTypeSize(x.ValueType);
    for (unsigned k = 0; k < a.getVertexCount(); ++k)
      EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(x.Buffer->getData()) + x.Offset + k * x.Stride,
                            static_cast<const uint8_t*>(y.Buffer->getData()) + y.Offset + k * y.Stride, size),
                0)
          << "stream " << i << " vertex " << k;
  }
  // One scale and offset pair for the position and one per texture set: 2 * (1 + 1) = 4 vectors
  // for the sample.
  for (int p = 0; p < 2 * (a.getTexCoordSetCount() + 1); ++p) EXPECT_EQ(a.getScaleOffsets()[p], b.getScaleOffsets()[p]);
}

}  // namespace

TEST(GeometryStreamFile, StridesByThePackingRule) {
  // Returns the stride for a list of attribute and value type pairs. Offset and Stride are not
  // set, so the expected numbers follow from value types and component counts.
  auto stride = [](std::vector<std::pair<int, int>> layout) {
    unsigned mask = 0;
    for (auto& l : layout) mask |= 1u << l.first;
    intrusive_ptr<CVertexStreams> s = CVertexStreams::allocate(mask);
    intrusive_ptr<IBuffer> b = kestrtest::makeClientBuffer(64);
    for (size_t i = 0; i < layout.size(); ++i) {
      s->getStreams()[i].Buffer = b;
      s->getStreams()[i].ValueType = static_cast<unsigned short>(layout[i].second);
    }
    s->getStreams()[0].ComponentCount = 3;
    // A colour gets three components when it is the only other attribute and four otherwise;
    // texture coordinates get two. The three component colour is what brings about the padded
    // case.
    for (size_t i = 1; i < layout.size(); ++i) s->getStreams()[i].ComponentCount = layout[i].first == EVA_COLOR0 ? (layout.size() == 2 ? 3 : 4) : 2;
    return strova::io::getVertexStreamsStride(intrusive_ptr<const CVertexStreams>(s.get()));
  };
  // 12 + 2 * 4 + 4 = 24.
  EXPECT_EQ(stride({{EVA_POSITION, EVAVT_FLOAT}, {EVA_TEXCOORD0, EVAVT_FLOAT}, {EVA_COLOR0, EVAVT_UBYTE}}), 24u);
  // 12 + 2 * 2 = 16, which needs no padding.
  EXPECT_EQ(stride({{EVA_POSITION, EVAVT_FLOAT}, {EVA_TEXCOORD0, EVAVT_SHORT}}), 16u);
  EXPECT_EQ(stride({{EVA_POSITION, EVAVT_FLOAT}, {EVA_COLOR0, EVAVT_UBYTE}}), 16u);  // 15 rounded up
  // A set without filled streams has stride 0. The temporary pointer lives until the end of the
  // statement, long enough for the call.
  EXPECT_EQ(strova::io::getVertexStreamsStride(CVertexStreams::allocate(0u).get()), 0u);
}

TEST(GeometryStreamFile, EngineWriterMatchesTheTestWriterInBothOrders) {
  for (uint16_t texType : {EVAVT_FLOAT, EVAVT_SHORT}) {
    // Index types 0, 1 and 2 take 1, 2 and 4 bytes per index.
    for (uint32_t indexType : {0u, 1u, 2u}) {
      SCOPED_TRACE(testing::Message() << "texture type " << texType << " index type " << indexType);
      const auto v = sampleVertices(texType);
      const auto p = samplePrimitives(indexType);
      intrusive_ptr<CVertexStreams> vs = engineStreams(v);
      const CPrimitiveStream ps = enginePrimitives(p);
      unsigned headerSize = 0;
      const Bytes native = engineRecord(0x5a, vs, ps, false, &headerSize);
      // The fixed 32 bytes are the header count, the position's scale and offset and the vertex
      // count (4 + 24 + 4). Three headers of 12 and one texture set of 24 bring the total to 92.
      EXPECT_EQ(headerSize, 32u + 12 * 3 + 24);
      EXPECT_EQ(native, kestrtest::writeGeometryRecord(0x5a, v, p, false));
      const Bytes swapped = engineRecord(0x5a, vs, ps, true);
      EXPECT_EQ(swapped, kestrtest::writeGeometryRecord(0x5a, v, p, true));
      // A check that does not depend on either writer's swap path: reversing the native record by
      // hand has to give the same bytes.
      EXPECT_EQ(swapped, reverseRecord(native));
      // Guards against a swap flag that has no effect, which the comparisons above could miss if
      // both writers ignored it.
      EXPECT_NE(swapped, native);
    }
  }
}

TEST(GeometryStreamFile, RecordsRoundTripInBothOrders) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    const auto v = sampleVertices(EVAVT_SHORT);
    intrusive_ptr<CVertexStreams> vs = engineStreams(v);
    const CPrimitiveStream ps = enginePrimitives(samplePrimitives(1));
    const Bytes file = engineRecord(7, vs, ps, swap);
    CRecordingVideoDriver driver;
    SReadFile in(file);
    uint8_t flags = 0;
    // The loaders below start after the flags byte, so the test reads it itself.
    ASSERT_EQ(in.file->read(&flags, 1), 1);
    EXPECT_EQ(flags, 7);
    intrusive_ptr<CVertexStreams> loaded = strova::io::loadVS(in.file, swap, &driver);
    ASSERT_TRUE(loaded);
    expectSameVertices(*vs, *loaded);
    // The loaded layout is packed: the position takes 12 bytes and two shorts take 4, which puts
    // the colour at 16 and makes the stride 20. The source had 4, 16, 20 and 28.
    EXPECT_EQ(loaded->getStreams()[1].Offset, 12u);
    EXPECT_EQ(loaded->getStreams()[2].Offset, 16u);
    EXPECT_EQ(loaded->getStreams()[0].Stride, 20);
    // Looks at the low four bits only. The quantized flag is expected because the texture
    // coordinates are shorts.
    EXPECT_EQ(loaded->getFlags() & 0x0f, CVertexStreams::ESF_HOMOGENEOUS | CVertexStreams::ESF_CLIENT_DATA |
                                             CVertexStreams::ESF_QUANTIZED_TEXCOORD0);
    EXPECT_EQ(loaded->getStreams()[0].Buffer->getUsage(), EBU_PROCESS);
    EXPECT_FALSE(loaded->getStreams()[0].Buffer->isDirty());
    CPrimitiveStream back;
    // Continues where loadVS stopped, so this also depends on loadVS having consumed the vertex
    // data to its last byte.
    ASSERT_TRUE(strova::io::loadPS(in.file, swap, &driver, back));
    EXPECT_EQ(in.file->getPos(), static_cast<long>(file.size()));
    EXPECT_EQ(back.IndexCount, 6u);
    // The two index slots in front of the source's indices are not part of the record.
    EXPECT_EQ(back.Offset, 0u);
    EXPECT_EQ(back.VertexEnd, 3u);
    EXPECT_EQ(back.PrimitiveType, EPT_TRIANGLES);
    EXPECT_EQ(back.IndexBuffer->getType(), EBT_INDEX);
    const uint16_t* indices = static_cast<const uint16_t*>(back.IndexBuffer->getData());
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 1, 2, 2, 1, 0}));
    // One buffer holds all three attributes, 3 * 20 = 60 bytes, and a second one the indices, 6 *
    // 2 = 12.
    EXPECT_EQ(driver.createdBufferSizes, (std::vector<unsigned>{60, 12}));
  }
}

TEST(GeometryStreamFile, ColourPaddingAndEightBitIndices) {
  kestrtest::SGeometryVertices v;
  v.vertexCount = 2;
  v.attributes.push_back({EVA_POSITION, EVAVT_FLOAT, 3, {1, 2, 3, 4, 5, 6}});
  // Three colour bytes after a 12 byte position end at 15, so each vertex gets one padding byte.
  v.attributes.push_back({EVA_COLOR0, EVAVT_UBYTE, 3, {10, 20, 30, 40, 50, 60}});
  auto p = samplePrimitives(0);
  const Bytes file = kestrtest::writeGeometryRecord(0, v, p, false);
  // One header block of 2 streams, no texture sets, 2 vertices of 16 bytes, 24 + 6 index bytes.
  EXPECT_EQ(file.size(), 1u + 32 + 24 + 32 + 24 + 6);
  EXPECT_EQ(file[1 + 56 + 15], 0);  // the padding byte of vertex 0
  CRecordingVideoDriver driver;
  SReadFile in(file);
  in.file->seek(1);
  intrusive_ptr<CVertexStreams> vs = strova::io::loadVS(in.file, false, &driver);
  ASSERT_TRUE(vs);
  EXPECT_EQ(vs->getStreams()[1].Stride, 16);
  // Last colour component of vertex 1: 16 to reach the vertex, 12 past its position, 2 to the
  // third byte. Without the padding it would sit one byte earlier.
  EXPECT_EQ(static_cast<const uint8_t*>(vs->getStreams()[1].Buffer->getData())[16 + 12 + 2], 60);
  const CPrimitiveStream ps = strova::io::loadPS(in.file, false, &driver);
  ASSERT_TRUE(ps.IndexBuffer);
  EXPECT_EQ(ps.IndexType, EIT_8BIT);
  const uint8_t* i = static_cast<const uint8_t*>(ps.IndexBuffer->getData());
  EXPECT_EQ(Bytes(i, i + 6), (Bytes{0, 1, 2, 2, 1, 0}));
}

TEST(GeometryStreamFile, NonIndexedStreams) {
  const auto v = sampleVertices(EVAVT_FLOAT);
  kestrtest::SGeometryPrimitives p;
  p.indexType = 255;
  p.vertexStart = 1;
  // Leaves out vertex 0, so that a start of zero cannot pass for the right answer.
  p.vertexEnd = 3;
  for (bool swap : {false, true}) {
    const Bytes file = kestrtest::writeGeometryRecord(3, v, p, swap);
    CRecordingVideoDriver driver;
    SReadFile in(file);
    strova::io::SPrimitiveStreamDesc desc{};
    // Unlike loadVS, this call begins at the flags byte, and it has to end exactly behind the
    // record.
    intrusive_ptr<CVertexStreams> headers = strova::io::loadHeadersAndSkipData(in.file, desc, swap);
    ASSERT_TRUE(headers);
    EXPECT_EQ(in.file->getPos(), static_cast<long>(file.size()));
    EXPECT_EQ(desc.IndexType, 255u);
    EXPECT_EQ(desc.VertexStart, 1u);
    // Without indices the count is the length of the vertex range, 3 - 1 = 2.
    EXPECT_EQ(desc.IndexCount, 2u);
    // Goes back to the start of the vertex block for the full load.
    in.file->seek(1);
    ASSERT_TRUE(strova::io::loadVS(in.file, swap, &driver));
    const CPrimitiveStream ps = strova::io::loadPS(in.file, swap, &driver);
    EXPECT_FALSE(ps.IndexBuffer);
    EXPECT_EQ(ps.IndexCount, 2u);
    EXPECT_EQ(ps.VertexStart, 1u);
    EXPECT_EQ(ps.VertexEnd, 3u);
  }
}

TEST(GeometryStreamFile, HeadersWithoutData) {
  const Bytes file = kestrtest::writeGeometryRecord(1, sampleVertices(EVAVT_SHORT), samplePrimitives(2), true);
  SReadFile in(file);
  strova::io::SPrimitiveStreamDesc desc{};
  intrusive_ptr<CVertexStreams> vs = strova::io::loadHeadersAndSkipData(in.file, desc, true);
  ASSERT_TRUE(vs);
  EXPECT_EQ(in.file->getPos(), static_cast<long>(file.size()));
  // Skipping the data leaves a set that describes the layout but has no vertices and no active
  // attributes, whatever count the file gives.
  EXPECT_EQ(vs->getVertexCount(), 0u);
  EXPECT_EQ(vs->getActiveAttributeMask(), 0u);
  EXPECT_EQ(vs->getStreams()[2].Offset, 16u);
  EXPECT_EQ(vs->getStreams()[2].ValueType, EVAVT_UBYTE);
  EXPECT_EQ(vs->getScaleOffsets()[0], vector3d<float>(2, 1, 1));
  // Index 3 is the texture set's offset, the last three numbers of its entry.
  EXPECT_EQ(vs->getScaleOffsets()[3], vector3d<float>(10, 20, 0));
  EXPECT_TRUE(vs->getFlags() & CVertexStreams::ESF_QUANTIZED_TEXCOORD0);
  EXPECT_EQ(desc.IndexType, 2u);
  EXPECT_EQ(desc.IndexCount, 6u);
  EXPECT_EQ(desc.PrimitiveCount, 2u);
}

TEST(GeometryStreamFile, RejectsMalformedBlocks) {
  // A vertex stream block built field by field: one position header, then what follows.
  struct Case {
    const char* what;
    uint32_t count;
    uint16_t attribute, type, comps, stride;
    uint32_t offset;
    uint32_t vertices;
  };
  // Rows start from a valid block with 12 byte vertices and spoil one thing. Five components come
  // with stride 20, so only the component count is wrong. Offset 4 plus 12 bytes reaches 16, past
  // a stride of 12. In 32 bits, 0xffffffff * 0xfff0 wraps to 0xffff0010. Two vertices need 24
  // bytes where 12 follow.
  const Case cases[] = {
      {"no headers", 0, 0, EVAVT_FLOAT, 3, 12, 0, 1},
      {"too many headers", 40, 0, EVAVT_FLOAT, 3, 12, 0, 1},
      {"attribute 32", 1, 32, EVAVT_FLOAT, 3, 12, 0, 1},
      {"no position first", 1, EVA_NORMAL, EVAVT_FLOAT, 3, 12, 0, 1},
      {"unknown value type", 1, 0, 7, 3, 12, 0, 1},
      {"five components", 1, 0, EVAVT_FLOAT, 5, 20, 0, 1},
      {"zero stride", 1, 0, EVAVT_FLOAT, 3, 0, 0, 1},
      {"attribute past the stride", 1, 0, EVAVT_FLOAT, 3, 12, 4, 1},
      {"vertex count x stride overflows", 1, 0, EVAVT_FLOAT, 3, 0xfff0, 0, 0xffffffffu},
      {"more vertices than the file holds", 1, 0, EVAVT_FLOAT, 3, 12, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kestrtest::CByteWriter w(false);
    w.u32(c.count);
    // The file order differs from the order of the struct's members: the offset comes before the
    // attribute.
    w.u32(c.offset);
    w.u16(c.attribute);
    w.u16(c.type);
    w.u16(c.comps);
    w.u16(c.stride);
    w.zeros(24);  // position scale and offset
    w.u32(c.vertices);
    w.zeros(12);  // one vertex
    CRecordingVideoDriver driver;
    SReadFile in(w.data());
    EXPECT_FALSE(strova::io::loadVS(in.file, false, &driver));
  }
  // Headers out of order, and strides that differ.
  for (int variant = 0; variant < 2; ++variant) {
    kestrtest::CByteWriter w(false);
    w.u32(2);
    w.u32(0), w.u16(0), w.u16(EVAVT_FLOAT), w.u16(3), w.u16(20);
    // Variant 0 repeats attribute 0 with a matching stride; variant 1 has a valid order but stride
    // 24 against 20.
    w.u32(12), w.u16(variant == 0 ? 0 : EVA_TEXCOORD0), w.u16(EVAVT_FLOAT), w.u16(2), w.u16(variant == 0 ? 20 : 24);
    // Scale and offset for the position and for one texture set.
    w.zeros(48);
    w.u32(1);
    // Enough for the larger stride, so missing vertex data is not the reason for the refusal.
    w.zeros(24);
    CRecordingVideoDriver driver;
    SReadFile in(w.data());
    EXPECT_FALSE(strova::io::loadVS(in.file, false, &driver)) << variant;
  }
  // Primitive headers: unknown index type, more indices than bytes, a reversed vertex range.
  const uint32_t primitiveCases[][3] = {{7, 3, 3}, {1, 1000, 3}, {255, 0, 0}};
  for (const auto& pc : primitiveCases) {
    kestrtest::CByteWriter w(false);
    w.u32(EPT_TRIANGLES), w.u32(pc[0]), w.u32(pc[1]), w.u32(0), w.u32(pc[0] == 255 ? 5 : 0), w.u32(pc[2]);
    w.zeros(6);
    CRecordingVideoDriver driver;
    SReadFile in(w.data());
    CPrimitiveStream ps;
    EXPECT_FALSE(strova::io::loadPS(in.file, false, &driver, ps)) << pc[0];
    in.file->seek(0);
    // The overload that returns the stream has no result flag, so failure shows as an empty
    // stream.
    const CPrimitiveStream empty = strova::io::loadPS(in.file, false, &driver);
    EXPECT_EQ(empty.getPrimitiveCount(), 0u);
    EXPECT_FALSE(empty.IndexBuffer);
  }
}

TEST(GeometryStreamFile, EveryTruncationFails) {
  const Bytes file = kestrtest::writeGeometryRecord(1, sampleVertices(EVAVT_FLOAT), samplePrimitives(1), false);
  // Stops one byte short of the full record. The vertex block ends at 1 + 92 + 72 = 165, so cuts
  // below that damage it, and cuts from 165 to 200 damage the primitive part.
  for (size_t cut = 0; cut < file.size(); ++cut) {
    const Bytes part(file.begin(), file.begin() + cut);
    CRecordingVideoDriver driver;
    SReadFile a(part);
    strova::io::SPrimitiveStreamDesc desc{};
    EXPECT_FALSE(strova::io::loadHeadersAndSkipData(a.file, desc, false)) << cut;
    SReadFile b(part);
    uint8_t flags;
    b.file->read(&flags, 1);
    intrusive_ptr<CVertexStreams> vs = strova::io::loadVS(b.file, false, &driver);
    CPrimitiveStream ps;
    // loadPS runs only if the vertex block loaded. A cut passes when either step refuses it.
    EXPECT_FALSE(vs && strova::io::loadPS(b.file, false, &driver, ps)) << cut;
  }
}

// A byte position before a float and a byte after it: the stride (9) is no multiple of the
// float's size. Each vertex is written as stride bytes with its attributes at the header
// offsets, which is where both readers look.
TEST(GeometryStreamFile, StridesThatAreNoMultipleOfEveryValueSize) {
  // Three streams are used though only two bits are given: the position at index 0 needs no bit.
  intrusive_ptr<CVertexStreams> vs = CVertexStreams::allocate((1u << EVA_TEXCOORD0) | (1u << EVA_COLOR0));
  // Bytes 4 to 7 hold the floats 1.0 and 2.0 in little endian order; the zeros around them are the
  // source's own gaps.
  const unsigned char source[2][12] = {{1, 0, 0, 0, 0, 0, 0x80, 0x3f, 7, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0x40, 8, 0, 0, 0}};
  intrusive_ptr<IBuffer> buffer = kestrtest::makeClientBuffer(sizeof source, source);
  // Value type, component count and offset for each stream.
  const unsigned short layout[3][3] = {{EVAVT_UBYTE, 1, 0}, {EVAVT_FLOAT, 1, 4}, {EVAVT_UBYTE, 1, 8}};
  for (int i = 0; i < 3; ++i) {
    SVertexStream& s = vs->getStreams()[i];
    s.Buffer = buffer;
    s.ValueType = layout[i][0];
    s.ComponentCount = layout[i][1];
    s.Offset = layout[i][2];
    s.Stride = 12;
  }
  vs->setVertexCount(2);
  EXPECT_EQ(strova::io::getVertexStreamsStride(intrusive_ptr<const CVertexStreams>(vs.get())), 9u);
  for (bool swap : {false, true}) {
    CMemoryWriteFile out(64);
    ASSERT_NE(strova::io::save(intrusive_ptr<const CVertexStreams>(vs.get()), &out, swap), 0u);
    const unsigned header = 32 + 3 * 12 + 24;
    // Only the vertex block is written here, without a flags byte or primitives: 92 + 18 = 110
    // bytes.
    ASSERT_EQ(out.getBufferSize(), header + 2 * 9);
    const Bytes file(out.getBuffer(), out.getBuffer() + out.getBufferSize());
    EXPECT_EQ(file[header + 9], 2);           // vertex 1 begins at 9
    EXPECT_EQ(file[header + 9 + 8], 8);       // its last byte at 9 + 8
    CRecordingVideoDriver driver;
    SReadFile in(file);
    intrusive_ptr<CVertexStreams> back = strova::io::loadVS(in.file, swap, &driver);
    ASSERT_TRUE(back);
    const uint8_t* data = static_cast<const uint8_t*>(back->getStreams()[1].Buffer->getData());
    float value;
    // The float starts at byte 13 of the data, which is not aligned, so it is copied out instead
    // of read through a float pointer.
    std::memcpy(&value, data + 9 + 4, 4);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(data[9 + 8], 8);
  }
}
