// Typed access to parameter value blocks: plain and converting forms, the change test,
// arrays with strides, components, untyped dispatch, matrices in the pool, counted
// textures and lights, dropping, duplicating and neutral values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/video/material/ParameterBlockOwner.h"
#include "engine/video/RecordingLogger.h"
#include "engine/video/texture/RecordingTexture.h"

using namespace strova;
using namespace strova::video;
using strova::core::CMatrix4;
using strova::video::test::ParameterBlockOwner;
using strova::video::test::RecordingTexture;
typedef boost::intrusive_ptr<ITexture> TexturePtr;
typedef boost::intrusive_ptr<CLight> LightPtr;

namespace {

// Works on a single parameter block owner: add() registers a definition and returns its id, the
// set and get calls under test go through that id, and DirtyCalls, elementBytes() and bytes() show
// what reached the block.
class MaterialParametersTest : public ::testing::Test {
 protected:
  void SetUp() override { core::initSharedStringHeap(true); }
  // The owner goes first, because the names in its definitions live on the shared string heap.
  void TearDown() override {
    m_owner.reset();
    core::initSharedStringHeap(false);
  }
  ParameterBlockOwner& owner() {
    if (!m_owner) m_owner.reset(new ParameterBlockOwner);
    return *m_owner;
  }
  // Only the texture type varies, as that is what a sampler slot checks. The returned handle holds
  // the sole reference, so counts in the tests start at 1.
  static TexturePtr texture(E_TEXTURE_TYPE type) {
    STextureDesc desc;
    desc.Type = type;
    desc.PixelFormat = EPF_R8G8B8A8;
    return TexturePtr(new RecordingTexture("t", nullptr, desc));
  }
  std::unique_ptr<ParameterBlockOwner> m_owner;
};

}  // namespace

TEST_F(MaterialParametersTest, IntAndFloatConvert) {
  const uint16_t i = owner().add("i", EPST_CONSTANT, ESPVT_INT, 1);
  // Conversion to int cuts the fraction toward zero, so 1.9 gives 1 and -1.9 gives -1, where
  // rounding down would give -2.
  EXPECT_TRUE(owner().setParameterCvt<float>(i, 0, 1.9f));
  int value = 0;
  EXPECT_TRUE(owner().getParameter(i, 0, value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(owner().setParameterCvt<float>(i, 0, -1.9f));
  owner().getParameter(i, 0, value);
  EXPECT_EQ(value, -1);
  owner().setParameter(i, 0, 7);
  float f = 0;
  EXPECT_TRUE(owner().getParameterCvt(i, 0, f));
  EXPECT_EQ(f, 7.0f);
  // The plain form wants the parameter's own type; a failed read leaves the variable.
  EXPECT_FALSE(owner().setParameter<float>(i, 0, 2.0f));
  f = 42;
  EXPECT_FALSE(owner().getParameter(i, 0, f));
  EXPECT_EQ(f, 42.0f);
  // Out-of-range floats saturate instead of being undefined.
  owner().setParameterCvt<float>(i, 0, 1e20f);
  // 1e20 is far above the int range, so the largest int, 2147483647, is stored.
  owner().getParameter(i, 0, value);
  EXPECT_EQ(value, 2147483647);
  owner().setParameterCvt<float>(i, 0, NAN);
  owner().getParameter(i, 0, value);
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(owner().setParameter(i, 1, 3));  // index past the array
  EXPECT_FALSE(owner().setParameter(9, 0, 3));  // no such id
}

TEST_F(MaterialParametersTest, ColourConversions) {
  const uint16_t c = owner().add("c", EPST_COLOR, ESPVT_COLOR, 1);
  // Bytes are divided by 255 on the way to float: 128 / 255 = 0.5019608.
  owner().setParameter(c, 0, SColor(255, 0, 128, 255));
  SColorf colour;
  EXPECT_TRUE(owner().getParameterCvt(c, 0, colour));
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_FLOAT_EQ(colour.g, 0.0f);
  EXPECT_FLOAT_EQ(colour.b, 0.5019608f);
  EXPECT_FLOAT_EQ(colour.a, 1.0f);

  // Scaled by 255 and cut to bytes: 0.5 gives 127.5 and so 127, 1.2 gives 306, of which the low
  // byte 50 is kept, and -1.0 ends as 0.
  EXPECT_TRUE(owner().setParameterCvt(c, 0, core::vector4d<float>(1.2f, 0.0f, 0.5f, -1.0f)));
  const unsigned char* bytes = owner().elementBytes(c, 0);
  EXPECT_EQ(bytes[0], 50);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[2], 127);
  EXPECT_EQ(bytes[3], 0);
  // float4 and colorf copy component for component.
  const uint16_t v = owner().add("v", EPST_CONSTANT, ESPVT_FLOAT4, 1);
  EXPECT_TRUE(owner().setParameterCvt(v, 0, SColorf(0.1f, 0.2f, 0.3f, 0.4f)));
  core::vector4d<float> out;
  owner().getParameter(v, 0, out);
  EXPECT_EQ(out, core::vector4d<float>(0.1f, 0.2f, 0.3f, 0.4f));
  // No conversion between float3 and float4.
  EXPECT_FALSE(owner().setParameterCvt(v, 0, core::vector3d<float>(1, 2, 3)));
}

TEST_F(MaterialParametersTest, ChangeTestDecidesTheDirtyHook) {
  const uint16_t f = owner().add("f", EPST_CONSTANT, ESPVT_FLOAT, 1);
  const uint16_t cf = owner().add("cf", EPST_DIFFUSE_COLOR, ESPVT_COLORF, 1);
  const uint16_t m = owner().add("m", EPST_CONSTANT, ESPVT_FLOAT4X4, 1);
  const uint16_t a = owner().add("a", EPST_CONSTANT, ESPVT_FLOAT, 2);
  owner().setParameter(f, 0, 0.0f);
  EXPECT_EQ(owner().DirtyCalls, 0);  // the block holds 0 already
  owner().setParameter(f, 0, -0.0f);
  EXPECT_EQ(owner().DirtyCalls, 0);  // equal as IEEE floats
  owner().setParameter(f, 0, 2.0f);
  EXPECT_EQ(owner().DirtyCalls, 1);
  // NaN compares unequal even to itself, so both of these calls count: 1 + 2 = 3.
  owner().setParameter(f, 0, NAN);
  owner().setParameter(f, 0, NAN);
  EXPECT_EQ(owner().DirtyCalls, 3);  // a NaN always changes

  owner().setParameter(cf, 0, SColorf(1, 1, 1, 1));
  const int afterSet = owner().DirtyCalls;
  // A step of 0.0000005 is within the colour tolerance and is ignored; the next one, 0.00001 away
  // from 1, is not.
  owner().setParameter(cf, 0, SColorf(1.0000005f, 1, 1, 1));
  EXPECT_EQ(owner().DirtyCalls, afterSet);
  owner().setParameter(cf, 0, SColorf(1.00001f, 1, 1, 1));
  EXPECT_EQ(owner().DirtyCalls, afterSet + 1);
  // The tolerance is the colorf family's: the same change through a float4 counts.
  owner().setParameterCvt(cf, 0, core::vector4d<float>(1.0000105f, 1, 1, 1));
  // The step from 1.00001 to 1.0000105 is again about 0.0000005, the size ignored above, but a
  // float4 source gets no such tolerance.
  EXPECT_EQ(owner().DirtyCalls, afterSet + 2);

  // Matrices and arrays are always dirty.
  const int before = owner().DirtyCalls;
  // Identity over identity and zeros over zeros: the values stay the same, yet each call reports a
  // change, so callers can not rely on the change test for these forms.
  owner().setParameter(m, core::IdentityMatrix);
  const float zeros[2] = {0, 0};
  owner().setParameter(a, zeros, 0);
  EXPECT_EQ(owner().DirtyCalls, before + 2);
}

TEST_F(MaterialParametersTest, ArraysWithStrides) {
  const uint16_t arr = owner().add("arr", EPST_CONSTANT, ESPVT_FLOAT, 3);
  owner().setParameterCvt(arr, 2, 5);  // one element, converted
  float values[3] = {9, 9, 9};
  // Stride 0 means the caller's values lie one after another; a nonzero stride is the distance in
  // bytes between them.
  EXPECT_TRUE(owner().getParameter(arr, values, 0));
  EXPECT_EQ(values[0], 0.0f);
  EXPECT_EQ(values[1], 0.0f);
  EXPECT_EQ(values[2], 5.0f);
  EXPECT_FALSE(owner().setParameterCvt(arr, 3, 1));

  struct SVertex {
    int Value;
    int Padding;
  } strided[3] = {{1, -1}, {2, -1}, {3, -1}};
  // The stride of 8 bytes steps over each Padding, so 1, 2 and 3 are read and the -1 entries are
  // not.
  EXPECT_TRUE(owner().setParameterCvt(arr, &strided[0].Value, static_cast<int>(sizeof(SVertex))));
  owner().getParameter(arr, values, 0);
  EXPECT_EQ(values[0], 1.0f);
  EXPECT_EQ(values[2], 3.0f);
  int back[6] = {0, 0, 0, 0, 0, 0};
  // 8 bytes are two ints, so values land in back[0], back[2] and back[4], and the entries between
  // keep their 0.
  EXPECT_TRUE(owner().getParameterCvt(arr, back, 8));
  EXPECT_EQ(back[0], 1);
  EXPECT_EQ(back[2], 2);
  EXPECT_EQ(back[4], 3);
  EXPECT_EQ(back[1], 0);
}

TEST_F(MaterialParametersTest, ElementsAtUnalignedOffsets) {
  // One byte in front pushes the float3 to offset 1, so elements must be copied as bytes and not
  // reached through a float pointer.
  owner().add("b", EPST_CONSTANT, ESPVT_UBYTE, 1);
  const uint16_t f = owner().add("f", EPST_CONSTANT, ESPVT_FLOAT3, 1);
  EXPECT_EQ(owner().getParameterDef(f)->Index, 1u);
  owner().setParameter(f, 0, core::vector3d<float>(1, 2, 3));
  core::vector3d<float> out;
  owner().getParameter(f, 0, out);
  EXPECT_EQ(out, core::vector3d<float>(1, 2, 3));
  float second;
  std::memcpy(&second, owner().bytes().data() + 5, 4);
  EXPECT_EQ(second, 2.0f);
}

TEST_F(MaterialParametersTest, Components) {
  const uint16_t v = owner().add("v", EPST_CONSTANT, ESPVT_FLOAT4, 2);
  // Element 1, component 2 of a float4 array is float number 1 * 4 + 2 = 6 of the block.
  EXPECT_TRUE(owner().setParameterElement(v, 1, 2, 0.75f));
  float raw[8];
  std::memcpy(raw, owner().elementBytes(v, 0), sizeof(raw));
  EXPECT_EQ(raw[6], 0.75f);
  EXPECT_EQ(owner().DirtyCalls, 1);
  EXPECT_TRUE(owner().setParameterElement(v, 1, 2, 0.75f));
  EXPECT_EQ(owner().DirtyCalls, 1);
  EXPECT_FALSE(owner().setParameterElement(v, 1, 4, 1.0f));
  EXPECT_FALSE(owner().setParameterElement(v, 2, 0, 1.0f));
  EXPECT_FALSE(owner().setParameterElement(v, 0, 0, 1));  // int component of a float type

  const uint16_t c = owner().add("c", EPST_COLOR, ESPVT_COLOR, 1);
  EXPECT_TRUE(owner().setParameterElement(c, 0, 3, static_cast<unsigned char>(200)));
  EXPECT_EQ(owner().elementBytes(c, 0)[3], 200);

  const uint16_t m = owner().add("m", EPST_CONSTANT, ESPVT_FLOAT4X4, 1);
  // Nothing was set before, so the untouched components must come out as identity. The identity
  // flag has to be cleared with the write, or code that relies on the flag would ignore the new
  // value.
  EXPECT_TRUE(owner().setParameterElement(m, 0, 12, 4.0f));
  CMatrix4<float> matrix;
  owner().getParameter(m, matrix);
  EXPECT_EQ(matrix[12], 4.0f);
  EXPECT_EQ(matrix[0], 1.0f);
  EXPECT_FALSE(matrix.getDefinitelyIdentityMatrix());
}

// A matrix slot holds a pointer to a matrix in the pool, and a null pointer stands for identity.
TEST_F(MaterialParametersTest, MatricesUseThePool) {
  const uint16_t m = owner().add("m", EPST_CONSTANT, ESPVT_FLOAT4X4, 2);
  CMatrix4<float> value;
  EXPECT_TRUE(owner().getParameter(m, value));
  EXPECT_TRUE(value.getDefinitelyIdentityMatrix());

  owner().setParameter(m, 0u, core::IdentityMatrix);
  EXPECT_EQ(detail::loadPointer<CMatrix4<float>>(owner().elementBytes(m, 0)), nullptr);
  // Same sixteen numbers as identity but without the flag. The flag alone decides, so this one
  // takes a pooled matrix, and reading it back gives the flag as it was stored.
  CMatrix4<float> unflagged(core::IdentityMatrix);
  unflagged.setDefinitelyIdentityMatrix(false);
  owner().setParameter(m, 0u, unflagged);
  ASSERT_NE(detail::loadPointer<CMatrix4<float>>(owner().elementBytes(m, 0)), nullptr);
  owner().getParameter(m, value);
  EXPECT_FALSE(value.getDefinitelyIdentityMatrix());

  CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(1, 2, 3));
  CMatrix4<float> both[2] = {moved, core::IdentityMatrix};
  EXPECT_TRUE(owner().setParameter(m, both, 0));
  CMatrix4<float> read[2];
  EXPECT_TRUE(owner().getParameter(m, read, 0));
  EXPECT_EQ(read[0].getTranslation(), core::vector3d<float>(1, 2, 3));
  EXPECT_TRUE(read[1].getDefinitelyIdentityMatrix());

  owner().dropParameter(m);
  owner().getParameter(m, value);
  EXPECT_TRUE(value.getDefinitelyIdentityMatrix());

  // With array size 0 there is no element 0, so even the forms without an index are refused.
  const uint16_t none = owner().add("none", EPST_CONSTANT, ESPVT_FLOAT4X4, 0);
  EXPECT_FALSE(owner().getParameter(none, value));
  EXPECT_FALSE(owner().setParameter(none, value));
}

TEST_F(MaterialParametersTest, TexturesByReferenceAndSamplerKind) {
  const uint16_t s = owner().add("s", EPST_TEXTURE, ESPVT_SAMPLER2D, 1);
  const uint16_t cube = owner().add("cube", EPST_TEXTURE, ESPVT_SAMPLERCUBE, 1);
  TexturePtr flat = texture(ETT_2D);
  TexturePtr cubeMap = texture(ETT_CUBE_MAP);
  EXPECT_TRUE(owner().setParameter(s, 0, flat));
  EXPECT_EQ(flat->getReferenceCount(), 2);
  EXPECT_FALSE(owner().setParameter(s, 0, cubeMap));
  EXPECT_TRUE(owner().setParameter(cube, 0, cubeMap));
  EXPECT_TRUE(owner().setParameter(cube, 0, TexturePtr()));  // empty: any sampler
  EXPECT_EQ(cubeMap->getReferenceCount(), 1);

  TexturePtr read;
  // flat, the slot and read make 3; the reset below takes it back to 2 for the next check.
  EXPECT_TRUE(owner().getParameter(s, 0, read));
  EXPECT_EQ(read, flat);
  EXPECT_EQ(flat->getReferenceCount(), 3);
  read.reset();

  // Setting the texture a slot holds keeps one reference and marks nothing.
  const int dirty = owner().DirtyCalls;
  owner().setParameter(s, 0, flat);
  EXPECT_EQ(flat->getReferenceCount(), 2);
  EXPECT_EQ(owner().DirtyCalls, dirty);

  owner().dropParameter(s);
  EXPECT_EQ(flat->getReferenceCount(), 1);
  owner().dropParameter(77);  // no definition: nothing
}

TEST_F(MaterialParametersTest, TextureArrays) {
  test::ScopedRecordingLogger log;
  const uint16_t arr = owner().add("Maps", EPST_TEXTURE, ESPVT_SAMPLER2D, 3);
  TexturePtr a = texture(ETT_2D), b = texture(ETT_2D), cube = texture(ETT_CUBE_MAP);
  TexturePtr first[3] = {a, a, a};
  owner().setParameter(arr, first, 0);
  // A mismatch in the middle does not stop the array call: slot 0 gets b, slot 1 refuses the cube
  // map and keeps a, slot 2 is emptied, and the result is still true. The log line is what tells
  // of the refusal.
  TexturePtr second[3] = {b, cube, TexturePtr()};
  EXPECT_TRUE(owner().setParameter(arr, second, 0));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].second,
            "Material Parameter Error: trying to set parameter Maps of type sampler2D from type samplerCUBE");
  TexturePtr read[3];
  EXPECT_TRUE(owner().getParameter(arr, read, 0));
  EXPECT_EQ(read[0], b);
  EXPECT_EQ(read[1], a);  // kept its texture
  EXPECT_EQ(read[2], TexturePtr());
  // a itself, the three of first[], the slot that kept it and read[1].
  EXPECT_EQ(a->getReferenceCount(), 6);
  EXPECT_EQ(cube->getReferenceCount(), 2);
}

TEST_F(MaterialParametersTest, LightsByReference) {
  const uint16_t l = owner().add("l", EPST_LIGHT, ESPVT_LIGHT, 2);
  LightPtr light = CLight::allocate();
  EXPECT_TRUE(owner().setParameter(l, 1, light));
  EXPECT_EQ(light->getReferenceCount(), 2);
  LightPtr pair[2] = {light, light};
  // Five references: light itself, two in pair and one in each slot. Slot 1 held the light already
  // and does not count it twice.
  EXPECT_TRUE(owner().setParameter(l, pair, 0));
  EXPECT_EQ(light->getReferenceCount(), 5);
  // Releases both slots; light and pair keep their 3. An emptied slot then reads successfully as
  // an empty pointer.
  owner().dropParameters();
  EXPECT_EQ(light->getReferenceCount(), 3);
  LightPtr none;
  EXPECT_TRUE(owner().getParameter(l, 0, none));
  EXPECT_EQ(none, LightPtr());
  EXPECT_FALSE(owner().setParameter(owner().add("f", 0, ESPVT_FLOAT, 1), 0, light));
}

TEST_F(MaterialParametersTest, UntypedDispatch) {
  const uint16_t f4 = owner().add("f4", EPST_CONSTANT, ESPVT_FLOAT4, 1);
  const uint16_t c = owner().add("c", EPST_COLOR, ESPVT_COLOR, 2);
  const SColorf colour(1, 0, 0, 1);
  // The value type passed in describes the memory behind the untyped pointer. Colorf into float4
  // needs the converting form; the plain form demands equal types.
  EXPECT_TRUE(owner().setParameterCvt(f4, 0, ESPVT_COLORF, &colour));
  EXPECT_FALSE(owner().setParameter(f4, 0, ESPVT_COLORF, &colour));
  core::vector4d<float> out;
  EXPECT_TRUE(owner().getParameter(f4, 0, ESPVT_FLOAT4, &out));
  EXPECT_EQ(out, core::vector4d<float>(1, 0, 0, 1));
  const SColor pair[2] = {SColor(1, 2, 3, 4), SColor(5, 6, 7, 8)};
  EXPECT_TRUE(owner().setParameter(c, ESPVT_COLOR, pair, 0));
  SColor back[2];
  EXPECT_TRUE(owner().getParameter(c, ESPVT_COLOR, back, 0));
  EXPECT_EQ(back[1], SColor(5, 6, 7, 8));
  unsigned char raw[16];
  // None of these type values is that of float4, so the plain form answers false, also for a
  // number given by cast.
  EXPECT_FALSE(owner().setParameter(f4, 0, ESPVT_UBYTE, raw));
  EXPECT_FALSE(owner().setParameter(f4, 0, ESPVT_FLOAT2X2, raw));
  EXPECT_FALSE(owner().setParameter(f4, 0, static_cast<E_SHADER_PARAMETER_VALUE_TYPE>(40), raw));
}

TEST_F(MaterialParametersTest, GrabbingACopiedBlock) {
  const uint16_t m = owner().add("m", EPST_CONSTANT, ESPVT_FLOAT4X4, 1);
  const uint16_t s = owner().add("s", EPST_TEXTURE, ESPVT_SAMPLER2D, 1);
  CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(3, 3, 3));
  owner().setParameter(m, moved);
  TexturePtr tex = texture(ETT_2D);
  owner().setParameter(s, 0, tex);

  ParameterBlockOwner copy;
  // The same definitions in the same order give the same ids and offsets, without which the copied
  // bytes would mean something else.
  copy.add("m", EPST_CONSTANT, ESPVT_FLOAT4X4, 1);
  copy.add("s", EPST_TEXTURE, ESPVT_SAMPLER2D, 1);
  // A raw copy leaves both blocks pointing at one matrix and one texture, with no reference
  // counted for the second. grabParameters() must follow before either owner releases anything: it
  // gives the copy its own matrix and a texture reference.
  copy.bytes() = owner().bytes();
  copy.grabParameters();
  EXPECT_EQ(tex->getReferenceCount(), 3);
  EXPECT_NE(detail::loadPointer<CMatrix4<float>>(copy.elementBytes(m, 0)),
            detail::loadPointer<CMatrix4<float>>(owner().elementBytes(m, 0)));
  CMatrix4<float> read;
  copy.getParameter(m, read);
  EXPECT_EQ(read.getTranslation(), core::vector3d<float>(3, 3, 3));
}

TEST_F(MaterialParametersTest, NeutralValuesForElementZero) {
  const uint16_t f4 = owner().add("f4", EPST_CONSTANT, ESPVT_FLOAT4, 2);
  const uint16_t f = owner().add("f", EPST_CONSTANT, ESPVT_FLOAT, 1);
  const uint16_t c = owner().add("c", EPST_COLOR, ESPVT_COLOR, 1);
  const uint16_t m = owner().add("m", EPST_CONSTANT, ESPVT_FLOAT4X4, 1);
  const uint16_t s = owner().add("s", EPST_TEXTURE, ESPVT_SAMPLER2D, 1);
  const core::vector4d<float> twos[2] = {core::vector4d<float>(2), core::vector4d<float>(2)};
  owner().setParameter(f4, twos, 0);
  owner().setParameter(f, 0, 3.0f);
  CMatrix4<float> moved;
  moved.setTranslation(core::vector3d<float>(1, 0, 0));
  owner().setParameter(m, moved);
  TexturePtr tex = texture(ETT_2D);
  owner().setParameter(s, 0, tex);
  const int dirty = owner().DirtyCalls;

  // Neutral depends on the value type: 1 in each component of a float4, 0 for a float, opaque
  // white for a colour, identity for a matrix, empty for a texture. Only element 0 is touched, so
  // v[1] stays at 2, and the dirty hook is not called.
  owner().initParametersToIdentity();
  EXPECT_EQ(owner().DirtyCalls, dirty);
  core::vector4d<float> v[2];
  owner().getParameter(f4, v, 0);
  EXPECT_EQ(v[0], core::vector4d<float>(1));
  EXPECT_EQ(v[1], core::vector4d<float>(2));
  float fv;
  owner().getParameter(f, 0, fv);
  EXPECT_EQ(fv, 0.0f);
  SColor cv;
  owner().getParameter(c, 0, cv);
  EXPECT_EQ(cv, SColor(255, 255, 255, 255));
  EXPECT_EQ(detail::loadPointer<CMatrix4<float>>(owner().elementBytes(m, 0)), nullptr);
  EXPECT_EQ(tex->getReferenceCount(), 1);
}
