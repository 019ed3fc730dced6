/*
 * Exercises helpers that prepare materials and meshes for batching: copying and comparing material
 * parameters, packing vertex attributes into shorts and bytes, rewriting primitives as 16-bit
 * triangle lists and copying directions through a matrix. The fixture starts the engine with a
 * recording driver and builds renderers from plain parameter lists, from which the tests allocate
 * materials. Mesh tests build a few vertices by hand, run a helper on them and read the resulting
 * bytes back, often through shortAt or baked.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "EngineInit.h"
#include "core/batchStreams.h"
#include "core/copyParameter.h"
#include "core/createQuantizedBuffer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "support/EngineLogCapture.h"
#include "support/scene/BatchSamples.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/material/CGenericBaker.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

using namespace strova;
using namespace strova::video;
using kestrtest::CVertexBytes;
using kestrtest::makeMeshBuffer;

namespace {

class BatchUtilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::init();
    driver = new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
  }
  void TearDown() override {
    // The shaders were created with the driver, so they go before its reference is dropped, and
    // the engine shuts down last. Renderers, materials and meshes are locals of the tests and are
    // already released here.
    shaders.clear();
    driver->drop();
    strova::exit();
  }

  // A renderer of one technique whose parameters are the given definitions (values packed
  // one after another), all bound in order to the pass's uniforms.
  boost::intrusive_ptr<CMaterialRenderer> renderer(const char* name, std::vector<SShaderParameterDef> defs) {
    // Each definition becomes two records: the copy in uniforms gets its position as Index, while
    // the one in defs gets the byte offset of its value. For the renderer named big below, the
    // offsets are 0, 256 and 320 and the value block is 384 bytes long.
    std::vector<SShaderParameterDef> uniforms;
    uint32_t offset = 0;
    for (size_t i = 0; i < defs.size(); ++i) {
      uniforms.push_back(defs[i]);
      uniforms.back().Index = static_cast<unsigned int>(i);
      defs[i].Index = offset;
      offset += 64 * defs[i].ArraySize;  // room for any value type
    }
    shaders.push_back(new kestrtest::CTableShader(static_cast<unsigned short>(shaders.size() + 1), name, driver, {},
                                                  uniforms, {}));
    SRenderPass pass;
    pass.Shader = shaders.back();
    STechnique technique;
    technique.Name = core::SSharedString("T", true);
    technique.PassCount = 1;
    technique.Passes = &pass;
    video::detail::material_renderer_manager::STechniqueList list(&technique, &technique + 1);
    std::vector<const SShaderParameterDef*> pointers;
    std::vector<uint16_t> bindings;
    // The pointers into defs stay valid because defs no longer changes size.
    for (size_t i = 0; i < defs.size(); ++i) {
      pointers.push_back(&defs[i]);
      bindings.push_back(static_cast<uint16_t>(i));
    }
    return CMaterialRenderer::allocate(driver, 0, name, list, static_cast<uint16_t>(defs.size()), pointers.data(),
                                       offset, static_cast<uint16_t>(bindings.size()), bindings.data());
  }
  static SShaderParameterDef def(const char* name, unsigned char valueType, unsigned int arraySize,
                                 unsigned short type = EPST_CONSTANT) {
    return SShaderParameterDef(core::SSharedString(name, true), type, valueType, 255, arraySize, 0);
  }

  kestrtest::CRecordingVideoDriver* driver = nullptr;
  std::vector<boost::intrusive_ptr<IShader>> shaders;
};

// The renderers differ only in the array size of w, but that shifts the later values too: m2
// starts at byte 256 in big and at 128 in small. Each side therefore has to be addressed through
// its own definition.
TEST_F(BatchUtilitiesTest, CopyParameterCopiesTheSmallerArrayAndSkipsSmallMatrices) {
  boost::intrusive_ptr<CMaterialRenderer> big =
      renderer("big", {def("w", ESPVT_FLOAT, 4), def("m2", ESPVT_FLOAT2X2, 1), def("c", ESPVT_COLORF, 1)});
  boost::intrusive_ptr<CMaterialRenderer> small =
      renderer("small", {def("w", ESPVT_FLOAT, 2), def("m2", ESPVT_FLOAT2X2, 1), def("c", ESPVT_COLORF, 1)});
  boost::intrusive_ptr<CMaterial> source = CMaterial::allocate(big, "s", 0);
  boost::intrusive_ptr<CMaterial> target = CMaterial::allocate(small, "t", 0);
  const float weights[4] = {1, 2, 3, 4};
  ASSERT_TRUE(source->setParameter(0, weights, 0));
  // Four floats meet an array of two: 1 and 2 are copied, 3 and 4 have no element to go to.
  EXPECT_TRUE(core::copyParameter(*target, 0, *source, 0));
  float out[2] = {0, 0};
  ASSERT_TRUE(target->getParameter(0, out, 0));
  EXPECT_EQ(1.0f, out[0]);
  EXPECT_EQ(2.0f, out[1]);

  // "float2x2" values stay as they are.
  const float two[4] = {5, 6, 7, 8};
  std::memcpy(source->Values + source->getParameterDef(1)->Index, two, sizeof(two));
  // The answer is true even though the matrix is left alone, so a caller cannot detect the skip
  // from the return value.
  EXPECT_TRUE(core::copyParameter(*target, 1, *source, 1));
  float kept[4];
  std::memcpy(kept, target->Values + target->getParameterDef(1)->Index, sizeof(kept));
  EXPECT_NE(5.0f, kept[0]);

  // Copying the whole material walks both tables.
  ASSERT_TRUE(source->setParameter(2, 0u, SColorf(0.25f, 0.5f, 0.75f, 1.0f)));
  core::copyMaterialParameters(*target, *source);
  SColorf colour;
  ASSERT_TRUE(target->getParameter(2, 0u, colour));
  EXPECT_EQ(SColorf(0.25f, 0.5f, 0.75f, 1.0f), colour);
}

TEST_F(BatchUtilitiesTest, CompareParameterAllowsColorfWithinAMillionth) {
  boost::intrusive_ptr<CMaterialRenderer> r =
      renderer("cmp", {def("c", ESPVT_COLORF, 1), def("i", ESPVT_INT2, 1), def("f", ESPVT_FLOAT, 2),
                       def("m", ESPVT_FLOAT4X4, 1)});
  boost::intrusive_ptr<CMaterial> a = CMaterial::allocate(r, "a", 0);
  boost::intrusive_ptr<CMaterial> b = CMaterial::allocate(r, "b", 0);
  struct SCase {
    float delta;
    bool equal;
  } cases[] = {{0.0f, true}, {5e-7f, true}, {2e-6f, false}};
  // Neighbouring floats just above 0.5 are about 6e-8 apart, so both small deltas survive the
  // addition: 5e-7 lies inside the tolerance of 1e-6 and 2e-6 outside it.
  for (const SCase& c : cases) {
    a->setParameter(0, 0u, SColorf(0.5f, 0.5f, 0.5f, 1.0f));
    b->setParameter(0, 0u, SColorf(0.5f, 0.5f + c.delta, 0.5f, 1.0f));
    EXPECT_EQ(c.equal, core::compareParameter(*a, 0, *b, 0)) << c.delta;
  }
  EXPECT_TRUE(core::compareParameter(*a, 1, *b, 1));
  b->setParameter(1, 0u, core::vector2d<int>(1, 0));
  EXPECT_FALSE(core::compareParameter(*a, 1, *b, 1));
  // Different value types or sizes never compare equal.
  EXPECT_FALSE(core::compareParameter(*a, 0, *b, 2));
  EXPECT_TRUE(core::compareParameter(*a, 3, *b, 3));
  core::CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(1, 0, 0));
  b->setParameter(3, moved);
  EXPECT_FALSE(core::compareParameter(*a, 3, *b, 3));
}

// Position (Float x3) then Color0 (Unsigned Byte x4).
CVertexBytes positionsAndColours() {
  CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
  // x spans 4 around 0, y spans 1 around 0.5 and z is flat, which gives the quantizing tests a
  // centred, a shifted and an empty axis.
  v.add({-2, 0, 0, 10, 20, 30, 40});
  v.add({2, 1, 0, 50, 60, 70, 80});
  v.add({0, 0.5, 0, 90, 100, 110, 120});
  return v;
}

TEST_F(BatchUtilitiesTest, QuantizedBufferLaysOutAlignedOffsetsAndStrides) {
  boost::intrusive_ptr<scene::CMeshBuffer> source =
      makeMeshBuffer(driver, positionsAndColours(), {0, 1, 2}, EPT_TRIANGLES);
  // Float positions take 12 bytes, so the four colour bytes start at 12 and the stride is 16. As
  // shorts the three components take 6 bytes, giving offset 6 and stride 10, with no padding up to
  // a multiple of 4.
  struct SCase {
    bool positions;
    unsigned int colourOffset, stride;
  } cases[] = {{false, 12, 16}, {true, 6, 10}};
  for (const SCase& c : cases) {
    boost::intrusive_ptr<scene::CMeshBuffer> q = core::createQuantizedBuffer(*source, false, c.positions, driver);
    ASSERT_TRUE(q);
    const CVertexStreams& s = *q->getVertexStreams();
    const SVertexStream* position = s.getStream(EVA_POSITION);
    const SVertexStream* colour = s.getStream(EVA_COLOR0);
    EXPECT_EQ(0u, position->Offset);
    EXPECT_EQ(c.colourOffset, colour->Offset);
    EXPECT_EQ(c.stride, position->Stride);
    EXPECT_EQ(c.stride, colour->Stride);
    EXPECT_EQ(position->Buffer, colour->Buffer);
    EXPECT_EQ(c.stride * 3u, position->Buffer->getSize());
    EXPECT_EQ(c.positions ? EVAVT_SHORT : EVAVT_FLOAT, position->ValueType);
    EXPECT_EQ(c.positions, (s.getFlags() & CVertexStreams::ESF_QUANTIZED_POSITION) != 0);
    // The colours are copied, the indices shared.
    const uint8_t* data = static_cast<const uint8_t*>(colour->Buffer->getData());
    // The first index is vertex 1's red byte. The second, in the packed layout, is 2 * 10 + 6 + 3
    // = 29, the last of the buffer's 30 bytes.
    EXPECT_EQ(50, data[c.stride + c.colourOffset]);
    EXPECT_EQ(120, data[2 * c.stride + c.colourOffset + 3]);
    EXPECT_EQ(source->getPrimitiveStream().IndexBuffer, q->getPrimitiveStream().IndexBuffer);
  }
}

// Reads component c of vertex v; memcpy lets the address be unaligned. Neither v nor c is checked
// against the buffer, so callers must stay within the vertex count.
int16_t shortAt(const SVertexStream& s, unsigned int v, unsigned int c) {
  int16_t q;
  std::memcpy(&q, static_cast<const uint8_t*>(s.Buffer->getData()) + s.Offset + s.Stride * v + 2 * c, 2);
  return q;
}

// The scale is the extent divided by 65535 and a value is stored as its distance from the centre
// divided by that scale. For x, -2 / (4 / 65535) is -32767.5, stored as -32767, which decodes to
// about -1.99997: the ends of the range lose half a step.
TEST_F(BatchUtilitiesTest, QuantizedPositionsSpanTheSignedShortRange) {
  boost::intrusive_ptr<scene::CMeshBuffer> source =
      makeMeshBuffer(driver, positionsAndColours(), {0, 1, 2}, EPT_TRIANGLES);
  boost::intrusive_ptr<scene::CMeshBuffer> q = core::createQuantizedBuffer(*source, false, true, driver);
  ASSERT_TRUE(q);
  const CVertexStreams& s = *q->getVertexStreams();
  const SVertexStream& p = *s.getStream(EVA_POSITION);
  // Scales and centres sit in pairs: entry 0 is the position's scale and entry 1 its centre, while
  // entries 2 and 3 serve the first texture coordinate set.
  EXPECT_EQ(4.0f * (1.0f / 65535.0f), s.getScaleOffsets()[0].X);
  EXPECT_EQ(0.0f, s.getScaleOffsets()[1].X);
  EXPECT_EQ(-32767, shortAt(p, 0, 0));
  EXPECT_EQ(32767, shortAt(p, 1, 0));
  // z has no extent: scale 0 and every value 0, no division by 0.
  EXPECT_EQ(0.0f, s.getScaleOffsets()[0].Z);
  EXPECT_EQ(0, shortAt(p, 2, 2));
  EXPECT_EQ(0.5f, s.getScaleOffsets()[1].Y);
}

TEST_F(BatchUtilitiesTest, QuantizedNormalsAndTextureCoordinates) {
  CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_TEXCOORD0, EVAVT_FLOAT, 2}, {EVA_NORMAL, EVAVT_FLOAT, 3}});
  v.add({0, 0, 0, 0, 0, 0, 1, 0});
  v.add({1, 0, 0, 1, 0.5, -1, 0, 0});
  boost::intrusive_ptr<scene::CMeshBuffer> source = makeMeshBuffer(driver, v, {}, EPT_TRIANGLES);
  // The flag affects the normals alone; the texture coordinates become shorts in both rounds.
  for (bool shortNormals : {false, true}) {
    boost::intrusive_ptr<scene::CMeshBuffer> q = core::createQuantizedBuffer(*source, shortNormals, false, driver);
    ASSERT_TRUE(q);
    const CVertexStreams& s = *q->getVertexStreams();
    const SVertexStream& n = *s.getStream(EVA_NORMAL);
    const uint8_t* data = static_cast<const uint8_t*>(n.Buffer->getData());
    if (shortNormals) {
      EXPECT_EQ(EVAVT_SHORT, n.ValueType);
      EXPECT_EQ(32767, shortAt(n, 0, 1));
      EXPECT_EQ(-32767, shortAt(n, 1, 0));
    } else {
      EXPECT_EQ(EVAVT_BYTE, n.ValueType);
      // The cast restores the sign: -127 is held in the buffer as the unsigned byte 129.
      EXPECT_EQ(127, static_cast<int8_t>(data[n.Offset + 1]));
      EXPECT_EQ(0, static_cast<int8_t>(data[n.Offset]));
      EXPECT_EQ(-127, static_cast<int8_t>(data[n.Offset + n.Stride]));
    }
    const SVertexStream& t = *s.getStream(EVA_TEXCOORD0);
    EXPECT_EQ(EVAVT_SHORT, t.ValueType);
    EXPECT_TRUE(s.getFlags() & CVertexStreams::ESF_QUANTIZED_TEXCOORD0);
    EXPECT_EQ(1.0f / 65535.0f, s.getScaleOffsets()[2].X);
    // The first coordinate runs from 0 to 1 and the second from 0 to 0.5, so the centres are 0.5
    // and 0.25. The value 1 gives 0.5 * 65535 = 32767.5, stored as 32767.
    EXPECT_EQ(0.5f, s.getScaleOffsets()[3].X);
    EXPECT_EQ(0.25f, s.getScaleOffsets()[3].Y);
    EXPECT_EQ(32767, shortAt(t, 1, 0));
  }
}

// Positions that are already shorts must travel with their scale and centre. Measuring the stored
// shorts again would replace 4 / 65535 with a scale for the range -32767 to 32767, and the mesh
// would decode to the wrong size.
TEST_F(BatchUtilitiesTest, AnAttributeAlreadyQuantizedKeepsItsRecordAndFlag) {
  boost::intrusive_ptr<scene::CMeshBuffer> source =
      makeMeshBuffer(driver, positionsAndColours(), {0, 1, 2}, EPT_TRIANGLES);
  boost::intrusive_ptr<scene::CMeshBuffer> once = core::createQuantizedBuffer(*source, false, true, driver);
  ASSERT_TRUE(once);
  boost::intrusive_ptr<scene::CMeshBuffer> twice = core::createQuantizedBuffer(*once, false, true, driver);
  ASSERT_TRUE(twice);
  const CVertexStreams& a = *once->getVertexStreams();
  const CVertexStreams& b = *twice->getVertexStreams();
  EXPECT_TRUE(b.getFlags() & CVertexStreams::ESF_QUANTIZED_POSITION);
  EXPECT_EQ(a.getScaleOffsets()[0], b.getScaleOffsets()[0]);
  EXPECT_EQ(a.getScaleOffsets()[1], b.getScaleOffsets()[1]);
  EXPECT_EQ(32767, shortAt(*b.getStream(EVA_POSITION), 1, 0));
}

TEST_F(BatchUtilitiesTest, AStreamOutsideItsBufferIsRefused) {
  boost::intrusive_ptr<scene::CMeshBuffer> source =
      makeMeshBuffer(driver, positionsAndColours(), {0, 1, 2}, EPT_TRIANGLES);
  // Only three vertices were written, so claiming a fourth makes the streams reach past their
  // data. The refusal shows as a null result and a log line.
  source->getVertexStreams()->setVertexCount(4);
  kestrtest::EngineLogCapture log;
  EXPECT_FALSE(core::createQuantizedBuffer(*source, false, true, driver));
  EXPECT_NE(std::string::npos, log.all().find("outside its buffer"));
}

// The triangles written for a source, read back from a fresh 64-index target.
std::vector<uint16_t> baked(kestrtest::CRecordingVideoDriver* driver, const CPrimitiveStream& source,
                            unsigned int first, unsigned int end, int delta, bool* ok = nullptr) {
  std::vector<uint16_t> zeros(64, 0xEEEE);
  CPrimitiveStream target;
  target.IndexBuffer = kestrtest::makeBuffer(driver, EBT_INDEX, zeros.data(), 128);
  // The 1 is the first target triangle, so output starts at index 3, which leaves 61 of the 64
  // indices to read back.
  const bool result = core::overridePrimitiveStream(source, first, end, target, 1, delta);
  if (ok) *ok = result;
  std::vector<uint16_t> all = kestrtest::readIndices(*target.IndexBuffer, 0, 3, 61);
  // Stops at the first index still holding the fill value, so the result is empty when nothing was
  // written. A baked index of 0xEEEE (61166) would cut the list short, so expected values must
  // avoid it.
  size_t n = 0;
  while (n < all.size() && all[n] != 0xEEEE) ++n;
  all.resize(n);
  return all;
}

TEST_F(BatchUtilitiesTest, PrimitivesBecomeTrianglesRebased) {
  CVertexBytes five({{EVA_POSITION, EVAVT_FLOAT, 3}});
  for (int i = 0; i < 6; ++i) five.add({double(i), 0, 0});
  const std::vector<uint16_t> i = {3, 1, 4, 0, 5, 2};
  // The second triangle of a strip has two corners swapped to keep the winding. The unindexed
  // strip writes it as (1, 3, 2) and the indexed one as (i2, i1, i3): the same direction round,
  // begun at another corner. The unindexed rows pass end 0 and still expect all triangles of the
  // six vertices, four for a strip or fan and two for a list. Quads produce no output.
  struct SCase {
    E_PRIMITIVE_TYPE type;
    bool indexed;
    unsigned int end;
    std::vector<uint16_t> expected;
  } cases[] = {
      // A strip of five indices: (i0, i1, i2), (i2, i1, i3), (i2, i3, i4), each + 10.
      {EPT_TRIANGLE_STRIP, true, 3, {13, 11, 14, 14, 11, 10, 14, 10, 15}},
      {EPT_TRIANGLE_FAN, true, 2, {13, 11, 14, 13, 14, 10}},
      {EPT_TRIANGLES, true, 2, {13, 11, 14, 10, 15, 12}},
      {EPT_TRIANGLE_STRIP, false, 0, {10, 11, 12, 11, 13, 12, 12, 13, 14, 13, 15, 14}},
      {EPT_TRIANGLE_FAN, false, 0, {10, 11, 12, 10, 12, 13, 10, 13, 14, 10, 14, 15}},
      {EPT_TRIANGLES, false, 0, {10, 11, 12, 13, 14, 15}},
      {EPT_QUADS, true, 1, {}},
  };
  for (const SCase& c : cases) {
    boost::intrusive_ptr<scene::CMeshBuffer> b =
        makeMeshBuffer(driver, five, c.indexed ? i : std::vector<uint16_t>(), c.type);
    EXPECT_EQ(c.expected, baked(driver, b->getPrimitiveStream(), 0, c.end, 10)) << c.type << " " << c.indexed;
  }
}

TEST_F(BatchUtilitiesTest, IndicesAreReadByTheirTypeAndRefusedPast65535) {
  const uint32_t wide[3] = {70000, 70001, 70002};
  CPrimitiveStream source;
  source.IndexBuffer = kestrtest::makeBuffer(driver, EBT_INDEX, wide, sizeof(wide));
  source.IndexType = EIT_32BIT;
  source.IndexCount = 3;
  source.PrimitiveType = EPT_TRIANGLES;
  // The limit applies to the re-based index, not to the one read: 70000 - 69995 = 5 fits in 16
  // bits.
  EXPECT_EQ((std::vector<uint16_t>{5, 6, 7}), baked(driver, source, 0, 1, -69995));
  kestrtest::EngineLogCapture log;
  // The two failures below leave different traces. An index that does not fit is replaced by a
  // triangle of zeros, which covers no area if drawn, while a range past the end of the source
  // writes nothing.
  bool ok = true;
  // Re-based past 65535: refused, the room filled with degenerate triangles.
  EXPECT_EQ((std::vector<uint16_t>{0, 0, 0}), baked(driver, source, 0, 1, 0, &ok));
  EXPECT_FALSE(ok);
  EXPECT_NE(std::string::npos, log.all().find("65535"));
  // Indices past the end of their buffer are not read.
  EXPECT_TRUE(baked(driver, source, 0, 2, -69995, &ok).empty());
  EXPECT_FALSE(ok);
  // A bake from a first vertex past the int range re-bases by the exact difference: every
  // index comes out negative and is refused (the difference once overflowed an int).
  std::vector<uint16_t> room(64, 0xEEEE);
  CPrimitiveStream target;
  target.IndexBuffer = kestrtest::makeBuffer(driver, EBT_INDEX, room.data(), 128);
  // The first vertex, 2147483648, does not fit an int, so the difference has to be taken in a
  // wider type. Subtracting it from 70000 leaves about -2147413648, far below any valid index.
  CGenericBaker baker(nullptr);
  baker.bake(nullptr, source, nullptr, 0, nullptr, nullptr, target, nullptr, nullptr, nullptr, 0x80000000u,
             0x80000003u, 0, 1, 10, 1, 0);
  EXPECT_EQ((std::vector<uint16_t>{0, 0, 0}), kestrtest::readIndices(*target.IndexBuffer, 0, 3, 3));
}

TEST_F(BatchUtilitiesTest, CopyComponentScalesIntegerDirections) {
  const int8_t bytes[3] = {0, 127, 0};
  const int16_t shorts[3] = {0, 0, -32767};
  const float floats[3] = {0.5f, 0.25f, 1};
  core::CMatrix4<float> identity;
  // This constructor leaves the elements unset, so all 16 are filled in below. The identity flag
  // is then cleared, as a matrix marked as identity could have its turn skipped.
  core::CMatrix4<float> quarter(core::CMatrix4<float>::EM4CONST_NOTHING);
  // A quarter turn about z, translated: the translation must not reach directions.
  const float m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  for (int k = 0; k < 16; ++k) quarter[k] = m[k];
  quarter.setDefinitelyIdentityMatrix(false);
  float out[3];
  EXPECT_EQ(reinterpret_cast<unsigned char*>(out) + 12,
            core::copyComponentBSF(reinterpret_cast<unsigned char*>(out), 12,
                                   reinterpret_cast<const unsigned char*>(bytes), 3, EVAVT_BYTE, 1, identity));
  EXPECT_EQ(0.0f, out[0]);
  // The comparison is exact, so the expected value repeats the multiplication by the reciprocal,
  // which need not round to 1.
  EXPECT_EQ(127 * (1.0f / 127.0f), out[1]);
  core::copyComponentBSF(reinterpret_cast<unsigned char*>(out), 12, reinterpret_cast<const unsigned char*>(shorts), 6,
                         EVAVT_SHORT, 1, identity);
  EXPECT_EQ(-32767 * (1.0f / 32767.0f), out[2]);
  // The turn takes (0.5, 0.25, 1) to (-0.25, 0.5, 1). With the translation added it would be
  // (4.75, 6.5, 8).
  core::copyComponentBSF(reinterpret_cast<unsigned char*>(out), 12, reinterpret_cast<const unsigned char*>(floats), 12,
                         EVAVT_FLOAT, 1, quarter);
  EXPECT_EQ(-0.25f, out[0]);
  EXPECT_EQ(0.5f, out[1]);
  EXPECT_EQ(1.0f, out[2]);
  unsigned char* target = reinterpret_cast<unsigned char*>(out);
  // For this value type the target pointer comes back unmoved, whereas a copied element advances
  // it by the stride of 12.
  EXPECT_EQ(target, core::copyComponentBSF(target, 12, target, 12, EVAVT_INT, 1, identity));
}

}  // namespace

namespace {

// Without vertices there is no extent to measure, so the scale must come out as 0, as it does for
// a flat axis. The result is a real mesh buffer rather than null, but its data pointer is null, so
// readers have to look at the vertex count first.
TEST_F(BatchUtilitiesTest, ABufferWithoutVerticesQuantizesToEmptyBuffers) {
  CVertexBytes none({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
  boost::intrusive_ptr<scene::CMeshBuffer> source = makeMeshBuffer(driver, none, {}, EPT_TRIANGLES);
  boost::intrusive_ptr<scene::CMeshBuffer> q = core::createQuantizedBuffer(*source, true, true, driver);
  ASSERT_TRUE(q);
  const CVertexStreams& s = *q->getVertexStreams();
  EXPECT_EQ(0u, s.getVertexCount());
  EXPECT_EQ(0u, s.getStream(EVA_POSITION)->Buffer->getSize());
  EXPECT_EQ(nullptr, s.getStream(EVA_POSITION)->Buffer->getData());
  EXPECT_EQ(0.0f, s.getScaleOffsets()[0].X);
}

}  // namespace
