// The built-in renderers built on Mesa from the shipped "DefaultEffects.bdae" and its GLSL
// sources, and quads drawn with each read back with glReadPixels: blending by source
// alpha or additive, depth test on or off, back faces culled or not, as each name says.
#include <cstring>
#include <string>
#include <vector>

#include "collada/file/CResFileManager.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/effects/ColladaMaterials.h"
#include "support/BdaeWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "video/EMaterialTypes.h"
#include "video/EShaderParameterTypes.h"
#include "video/driver/C2DDriver.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/PinkShaderSource.h"

namespace strova {
namespace video {
namespace test {
namespace {

// Draws quads with the built-in material renderers and checks their render states, and the pixels
// read back, against one table of expected blend, depth and culling. The fixture writes the
// effects to a temporary folder and makes it the working directory, so the relative file names
// that the tests open resolve there. builtin() makes a material, drawQuad() submits it inside a
// scene, blended() works out the expected colour and sameColour() compares. Further tests write
// small effect files of their own, build them through a database and check the logged lines and
// stored values; the last one draws through C2DDriver.
enum EBlend { None, Alpha, Additive };
// Depth stands for both the depth test and the depth write mask. Blend fixes the factors too: None
// is ONE and ZERO, Alpha is SRC_ALPHA and ONE_MINUS_SRC_ALPHA, Additive is SRC_ALPHA and ONE.
struct SExpected {
  E_MATERIAL_TYPE Type;
  EBlend Blend;
  bool Depth;
  bool Culling;
  bool Matrices;
};

// What each name says.
const SExpected kBuiltins[] = {
    {static_cast<E_MATERIAL_TYPE>(0), None, true, true, true},
    {static_cast<E_MATERIAL_TYPE>(1), Alpha, true, true, true},
    {static_cast<E_MATERIAL_TYPE>(2), Alpha, true, true, true},
    {static_cast<E_MATERIAL_TYPE>(3), None, false, true, true},
    {static_cast<E_MATERIAL_TYPE>(4), Alpha, false, true, true},
    {static_cast<E_MATERIAL_TYPE>(6), Alpha, true, true, true},
    {static_cast<E_MATERIAL_TYPE>(7), Alpha, false, true, true},
    {static_cast<E_MATERIAL_TYPE>(8), Additive, false, false, true},
    {static_cast<E_MATERIAL_TYPE>(9), Alpha, true, false, true},
    {static_cast<E_MATERIAL_TYPE>(10), Alpha, false, false, true},
    {static_cast<E_MATERIAL_TYPE>(11), None, false, true, true},
    {static_cast<E_MATERIAL_TYPE>(12), None, false, true, true},
    {static_cast<E_MATERIAL_TYPE>(13), Alpha, true, true, true},
    {static_cast<E_MATERIAL_TYPE>(14), Alpha, true, true, true},
    {static_cast<E_MATERIAL_TYPE>(15), None, true, true, false},
    {static_cast<E_MATERIAL_TYPE>(16), None, true, true, true},
};

// Opaque white, so that a texel multiplied into a colour leaves that colour as it was.
const uint32_t White = rgba(255, 255, 255, 255);

class DefaultEffectsGLTest : public GLDriverFixture {
 protected:
  // The effects must be on disk and the working directory changed before a test builds its first
  // material.
  void SetUp() override {
    GLDriverFixture::SetUp();
    // A skip or a failed assertion in the base SetUp ends just that function, so it is tested
    // again here before m_device is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(kestrtest::writeDefaultEffects(m_data.path()));
    io::IFileSystem* fs = m_device->getFileSystem();
    ASSERT_NE(nullptr, fs);
    // Copied into a string of the test's own before the directory changes. It stays empty when
    // there is no path, and TearDown then restores nothing.
    if (const char* directory = fs->getWorkingDirectory()) m_savedDirectory = directory;
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(m_data.path().c_str()));
    m_files = collada::createResFileManager(m_device);
    ASSERT_NE(nullptr, m_files);
  }
  // GoogleTest runs this even when SetUp stopped early, hence the checks before the directory is
  // restored. Materials and the texture are released first, while the device and driver still
  // exist.
  void TearDown() override {
    m_materials.clear();
    m_white.reset();
    collada::dropResFileManager(m_files);
    // The temporary folder goes with the test: later tests start where this one did.
    if (m_device && !m_savedDirectory.empty())
      m_device->getFileSystem()->changeWorkingDirectoryTo(m_savedDirectory.c_str());
    // Last, because the directory is restored through the device that the base fixture manages.
    GLDriverFixture::TearDown();
  }

  // Made at the first call and then shared by the materials of the test. Returns null when the
  // texture cannot be created, and the next call tries again.
  boost::intrusive_ptr<ITexture> white() {
    if (m_white) return m_white;
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = 2;
    desc.Height = 2;
    m_white = driver()->createTexture("white", desc);
    if (!m_white) return m_white;
    // Four 32-bit texels, 16 bytes, fill the 2 x 2 image.
    const uint32_t texels[4] = {White, White, White, White};
    void* p = m_white->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);
    if (p) std::memcpy(p, texels, sizeof(texels));
    m_white->unmap();
    return m_white;
  }

  // A material of the built-in with every 2D texture white.
  boost::intrusive_ptr<CMaterial> builtin(E_MATERIAL_TYPE type) {
    // Null when the manager has no such built-in; callers assert on the result.
    boost::intrusive_ptr<CMaterial> m = driver()->getMaterialRendererManager()->createMaterialInstance(type);
    if (!m) return m;
    // The driver keeps the material it drew with last.
    m_materials.push_back(m);
    // Each search starts one past the last hit, and 0xffff ends the walk. The largest id that
    // reaches the step is 0xfffe, so the cast cannot wrap to 0 and start over.
    for (uint16_t id = m->Renderer->getParameterID(EPST_TEXTURE, 0); id != 0xffff;
         id = m->Renderer->getParameterID(EPST_TEXTURE, static_cast<uint16_t>(id + 1)))
      m->setParameterCvt(id, 0u, white());
    return m;
  }

  // Corners are in clip space and z is the same for the whole quad. Swapping left and right covers
  // the same pixels with the opposite winding, which the culling check relies on. Call it between
  // beginScene and endScene.
  void drawQuad(const boost::intrusive_ptr<CMaterial>& m, float left, float top, float right, float bottom, float z,
                uint32_t colour) {
    // One colour at all four corners, so interpolation cannot change it and any inner pixel can be
    // sampled.
    const uint32_t colours[4] = {colour, colour, colour, colour};
    std::vector<STestVertex> v = quad(left, top, right, bottom, colours);
    for (STestVertex& p : v) p.Z = z;
    driver()->setMaterial(m, 0, nullptr);
    driver()->draw(streams(v), strip(4), nullptr, nullptr);
  }

  kestrtest::TempDataFolder m_data;
  std::string m_savedDirectory;
  collada::CResFileManager* m_files = nullptr;
  boost::intrusive_ptr<ITexture> m_white;
  // Holds what builtin() made until TearDown, so a material outlives the local pointer of the loop
  // pass that drew with it.
  std::vector<boost::intrusive_ptr<CMaterial>> m_materials;
};

// Channel 0 is the lowest byte (red) and 3 the highest (alpha): for 0x802864c8, channel 0 is 0xc8
// = 200 and channel 3 is 0x80 = 128.
int channel(uint32_t c, int i) { return static_cast<int>((c >> (8 * i)) & 0xff); }

// The colour over dst of a source drawn with the blend mode, per colour channel.
uint32_t blended(EBlend blend, uint32_t src, uint32_t dst) {
  uint32_t out = 0;
  // Alpha as a fraction: 128 gives about 0.502. With None it is not used and the source colour
  // passes through unchanged.
  const double a = channel(src, 3) / 255.0;
  for (int i = 0; i < 3; ++i) {
    double v = channel(src, i);
    // Source (200, 100, 40) with alpha 128 over (0, 160, 0): red 100.4, green 50.2 + 79.7 = 129.9,
    // blue 20.1, stored as (100, 130, 20).
    if (blend == Alpha) v = channel(src, i) * a + channel(dst, i) * (1.0 - a);
    // The same source added to (0, 160, 0) gives green 160 + 50.2 = 210. The limit of 255 matches
    // the clamping of the colour buffer and keeps a sum from spilling into the next channel.
    if (blend == Additive) v = std::min(255.0, channel(dst, i) + channel(src, i) * a);
    // Adding a half rounds to the nearest step; 255.5 still truncates to 255, so the value fits
    // its byte.
    out |= static_cast<uint32_t>(v + 0.5) << (8 * i);
  }
  return out;
}

::testing::AssertionResult sameColour(uint32_t got, uint32_t want) {
  // Alpha is left out because blended() returns it as 0. A difference of one step is accepted, as
  // the GL may round a blend differently.
  for (int i = 0; i < 3; ++i)
    if (std::abs(channel(got, i) - channel(want, i)) > 1)
      return ::testing::AssertionFailure() << std::hex << "got " << (got & 0xffffff) << ", want " << want;
  return ::testing::AssertionSuccess();
}

TEST_F(DefaultEffectsGLTest, EveryBuiltinBuildsFromRealShadersWithTheStatesItsNameSays) {
  CMaterialRendererManager* manager = driver()->getMaterialRendererManager();
  // Type 5 has no row in the table: asking for its renderer must give the invalid id.
  EXPECT_EQ(0xffff, manager->createMaterialRenderer(static_cast<E_MATERIAL_TYPE>(5)));
  // The null pointer is there for its type, which picks the name table of this enum; the table is
  // then indexed by the type's value.
  const char* const* literals = getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr));
  for (const SExpected& e : kBuiltins) {
    SCOPED_TRACE(literals[e.Type]);
    const uint16_t id = manager->createMaterialRenderer(e.Type);
    ASSERT_NE(0xffff, id);
    const boost::intrusive_ptr<CMaterialRenderer> r = manager->getMaterialRenderers().get(id);
    ASSERT_TRUE(r);
    EXPECT_STREQ(literals[e.Type], r->Name);
    // Asserted before indexing, so that technique 0 and pass 0 are known to exist.
    ASSERT_EQ(1, r->TechniqueCount);
    ASSERT_EQ(1, r->getTechnique(0).PassCount);
    const SRenderPass& pass = r->getTechnique(0).Passes[0];
    ASSERT_TRUE(pass.Shader);
    // A non-null shader is not proof enough: one that carries PinkShaderName was not built from
    // the effect's own sources.
    EXPECT_STRNE(detail::PinkShaderName, pass.Shader->getName().c_str());
    const detail::renderpass::SRenderState& s = pass.RenderState;
    EXPECT_EQ(e.Blend != None, s.BlendEnable);
    EXPECT_EQ(e.Depth, s.DepthTestEnable);
    EXPECT_EQ(e.Depth, s.DepthMask);
    EXPECT_EQ(e.Culling, s.CullFaceEnable);
    // The factors are compared for unblended types as well, which must hold ONE and ZERO.
    EXPECT_EQ(e.Blend == None ? EBF_ONE : EBF_SRC_ALPHA, s.BlendFactorSrc);
    EXPECT_EQ(e.Blend == None ? EBF_ZERO : e.Blend == Alpha ? EBF_ONE_MINUS_SRC_ALPHA : EBF_ONE, s.BlendFactorDest);
  }
}

// Over a black left half and a green right half drawn nearer, a quad of each built-in
// blends as its name says and is hidden by the green one unless it has no depth test; the
// same quad wound the other way is culled unless it has no culling.
TEST_F(DefaultEffectsGLTest, AQuadOfEachBuiltinReadsBackAsItsNameSays) {
  // Type 0 is unblended with depth on, so it leaves both a plain colour and a nearer depth behind.
  const boost::intrusive_ptr<CMaterial> opaque = builtin(static_cast<E_MATERIAL_TYPE>(0));
  ASSERT_TRUE(opaque);
  const uint32_t green = rgba(0, 160, 0, 255), black = rgba(0, 0, 0, 255);
  // Half alpha separates the modes, but just over green: over black both alpha and additive give
  // (100, 50, 20), while over green the green channel is 130 against 210.
  const uint32_t source = rgba(200, 100, 40, 128);
  const char* const* literals = getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr));
  for (const SExpected& e : kBuiltins) {
    if (e.Type == 12 || e.Type == 15) continue;  // no 2D texture look-up / no depth from matrices
    SCOPED_TRACE(literals[e.Type]);
    const boost::intrusive_ptr<CMaterial> m = builtin(e.Type);
    ASSERT_TRUE(m);
    driver()->beginScene();
    driver()->clearBuffers(3);
    // The green must come first: types without a depth test have to blend over it. Its z of -0.5
    // is nearer than 0.5, so types with the test are rejected on the right half.
    drawQuad(opaque, 0, 1, 1, -1, -0.5f, green);
    drawQuad(m, -1, 1, 1, -1, 0.5f, source);
    driver()->endScene();
    std::vector<uint8_t> screen = readScreen();
    // The samples lie in the middle of each half, well away from the edge of the green quad.
    EXPECT_TRUE(sameColour(pixel(screen, Width, Width / 4, Height / 2), blended(e.Blend, source, black)));
    EXPECT_TRUE(sameColour(pixel(screen, Width, 3 * Width / 4, Height / 2),
                           e.Depth ? green : blended(e.Blend, source, green)));

    driver()->beginScene();
    driver()->clearBuffers(3);
    drawQuad(m, 1, 1, -1, -1, 0.5f, source);  // wound clockwise
    driver()->endScene();
    screen = readScreen();
    // The buffers were cleared again and the green was not drawn, so a culled quad leaves the
    // black background.
    EXPECT_TRUE(sameColour(pixel(screen, Width, Width / 2, Height / 2),
                           e.Culling ? black : blended(e.Blend, source, black)));
  }
}

// An effect whose value does not fit its parameter and whose bind names a parameter past
// the effect's own: the value is not set and the bind is skipped, each with one line.
TEST_F(DefaultEffectsGLTest, ValuesAndBindsAreCheckedAgainstTheEffect) {
  kestrtest::BdaeWriter w;
  w.setVersion("0,0,0,779");
  kestrtest::BdaeWriter::Ref effect = w.addList(w.root(), 0x54, 1, 116);
  w.string(effect, 0x00, "checks");
  kestrtest::BdaeWriter::Ref technique = w.addList(effect, 0x20, 1, 12);
  w.string(technique, 0x00, "t");
  kestrtest::BdaeWriter::Ref pass = w.addList(technique, 0x04, 1, 116);
  w.string(pass, 0x04, "DefaultColor.vsh");
  w.string(pass, 0x10, "DefaultColorMaterial.fsh");
  w.u32(pass, 0x1c + 0x0c, 3u << 12 | 1u << 22 | 1u << 23);
  // Three records of 12 bytes, hence at(12) and at(24) below. The first bind is valid, naming
  // parameter 0 of the effect's single parameter; the other two each break one rule.
  kestrtest::BdaeWriter::Ref bind = w.addList(pass, 0x6c, 3, 12);
  w.string(bind, 0x00, "diffusecolor");
  w.u32(bind, 0x08, 0);
  w.string(bind.at(12), 0x00, "diffusecolor");
  w.u32(bind.at(12), 0x08, 9);
  // A stage the engine has no stage for (byte +5 is 7): the bind finds no uniform.
  w.string(bind.at(24), 0x00, "diffusecolor");
  // Shifting by 8 puts the 7 in the second byte of the little-endian word at offset 4, which is
  // byte 5 of the record.
  w.u32(bind.at(24), 0x04, 7u << 8);
  kestrtest::BdaeWriter::Ref param = w.addList(effect, 0x28, 1, 24);
  w.string(param, 0x00, "tint");
  w.u32(param, 0x04, 6);  // float3
  // The diffuse colour wants four components, as the log line below shows, so the float3 declared
  // above is the mismatch under test.
  w.u32(param, 0x08, EPST_DIFFUSE_COLOR);
  kestrtest::BdaeWriter::Ref values = w.addRecord(12);
  for (uint32_t i = 0; i < 3; ++i) w.f32(values, 4 * i, 0.5f);
  w.pointer(param, 0x14, values);
  m_data.write("checks.bdae", w.build());

  // Capturing has to begin before constructEffect, which logs the lines counted below.
  kestrtest::EngineLogCapture logs;
  collada::CColladaDatabase db("checks.bdae");
  // Bad values and binds do not fail the effect: a renderer still comes back.
  const boost::intrusive_ptr<CMaterialRenderer> r = db.constructEffect(driver(), "checks", nullptr);
  ASSERT_TRUE(r);
  const uint16_t tint = r->getParameterID("tint");
  ASSERT_NE(0xffff, tint);
  EXPECT_EQ(1, logs.count("checks/t: bind of diffusecolor names parameter 9 of 1")) << logs.all();
  EXPECT_EQ(1, logs.count("checks/t: invalid bind symbol: diffusecolor")) << logs.all();
  EXPECT_EQ(1, logs.count("parameter type mismatch when setting \"checks/tint\": want float4, got float3"))
      << logs.all();
  // Starts at 1 while the file holds 0.5, so reading 0 shows both that the call wrote the value
  // and that the file's value was not taken.
  core::vector4d<float> value(1, 1, 1, 1);
  ASSERT_TRUE(r->getParameterCvt(tint, 0u, value));
  EXPECT_EQ(0.0f, value.X);
}

// Matrix defaults within 1e-6 of the identity leave the unset identity alone; others are
// set. A material's value with fewer elements than its parameter is not set, and its
// technique value picks the renderer's technique of that name.
TEST_F(DefaultEffectsGLTest, MatrixDefaultsAndMaterialValues) {
  // The position depends on all of the uniforms, which keeps the GLSL compiler from dropping one
  // as inactive.
  m_data.write("m.vsh", std::string("attribute highp vec3 position;\n"
                                    "uniform highp mat4 modelviewprojection;\n"
                                    "uniform highp mat4 nearm;\n"
                                    "uniform highp mat4 offm;\n"
                                    "uniform highp float weights;\n"
                                    "void main(void) { gl_Position = modelviewprojection * nearm * offm *\n"
                                    "  vec4(position * weights, 1.0); }\n"));
  m_data.write("m.fsh", std::string("precision mediump float;\nvoid main(void) { gl_FragColor = vec4(1.0); }\n"));
  std::vector<float> nearIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<float> offIdentity = nearIdentity;
  // Floats just above 1 are about 1.2e-7 apart, so both offsets survive rounding: this one becomes
  // about 4.8e-7, below the limit, and the next about 2.0e-6, above it.
  nearIdentity[5] += 0.5e-6f;
  offIdentity[10] += 2e-6f;
  struct SParam {
    const char* Name;
    uint32_t Type;
    uint32_t Elements;
    std::vector<float> Values;
  };
  // The order matters: a bind refers to its parameter by index, and the binds and parameters below
  // are both written from this array.
  const SParam params[] = {{"nearm", 10, 0, nearIdentity}, {"offm", 10, 0, offIdentity}, {"weights", 4, 0, {3}}};
  kestrtest::BdaeWriter w;
  w.setVersion("0,0,0,779");
  kestrtest::BdaeWriter::Ref effect = w.addList(w.root(), 0x54, 1, 116);
  w.string(effect, 0x00, "m");
  // Two techniques with the same pass, "t" at index 0 and "alt" at index 1, so that the chosen
  // index tells which name was matched.
  kestrtest::BdaeWriter::Ref technique = w.addList(effect, 0x20, 2, 12);
  for (uint32_t t = 0; t < 2; ++t) {
    w.string(technique.at(12 * t), 0x00, t ? "alt" : "t");
    kestrtest::BdaeWriter::Ref pass = w.addList(technique.at(12 * t), 0x04, 1, 116);
    w.string(pass, 0x04, "m.vsh");
    w.string(pass, 0x10, "m.fsh");
    kestrtest::BdaeWriter::Ref bind = w.addList(pass, 0x6c, 3, 12);
    for (uint32_t b = 0; b < 3; ++b) {
      w.string(bind.at(12 * b), 0x00, params[b].Name);
      w.u32(bind.at(12 * b), 0x08, b);
    }
  }
  kestrtest::BdaeWriter::Ref param = w.addList(effect, 0x28, 3, 24);
  for (uint32_t i = 0; i < 3; ++i) {
    const SParam& p = params[i];
    kestrtest::BdaeWriter::Ref r = param.at(24 * i);
    w.string(r, 0x00, p.Name);
    w.u32(r, 0x04, p.Type);
    if (p.Elements) {
      w.u32(r, 0x0c, 1);
      kestrtest::BdaeWriter::Ref dims = w.addRecord(4);
      w.u32(dims, 0, p.Elements);
      w.pointer(r, 0x10, dims);
    }
    // Four bytes per float: 64 for a matrix, 4 for the weight.
    kestrtest::BdaeWriter::Ref values = w.addRecord(static_cast<uint32_t>(4 * p.Values.size()));
    for (size_t k = 0; k < p.Values.size(); ++k) w.f32(values, static_cast<uint32_t>(4 * k), p.Values[k]);
    w.pointer(r, 0x14, values);
  }
  // A material whose weight has no elements, and the technique "alt".
  kestrtest::BdaeWriter::Ref material = w.addList(w.root(), 0x5c, 1, 36);
  w.string(material, 0x00, "mat");
  kestrtest::BdaeWriter::Ref value = w.addList(material, 0x10, 2, 24);
  w.string(value, 0x00, "weights");
  w.u32(value, 0x08, 4);
  // One dimension, whose size is written as 0 below.
  w.u32(value, 0x0c, 1);
  kestrtest::BdaeWriter::Ref dims = w.addRecord(4);
  w.u32(dims, 0, 0);
  w.pointer(value, 0x10, dims);
  kestrtest::BdaeWriter::Ref two = w.addRecord(8);
  // The data pointer is set all the same, so the element count alone is what makes the value
  // unfit.
  w.pointer(value, 0x14, two);
  w.string(value.at(24), 0x00, "pick");
  w.u32(value.at(24), 0x08, 20);
  // The technique's name is not in the value itself: the value points to this record, which holds
  // the string at offset 4.
  kestrtest::BdaeWriter::Ref block = w.addRecord(8);
  w.string(block, 0x04, "alt");
  w.pointer(value.at(24), 0x14, block);
  m_data.write("m.bdae", w.build());

  kestrtest::EngineLogCapture logs;
  collada::CColladaDatabase db("m.bdae");
  const boost::intrusive_ptr<CMaterialRenderer> r = db.constructEffect(driver(), "m", nullptr);
  ASSERT_TRUE(r);
  ASSERT_EQ(2, r->TechniqueCount);
  core::CMatrix4<float> m;
  ASSERT_TRUE(r->getParameter(r->getParameterID("nearm"), 0u, m));
  // Compared exactly: had the file's default been stored, this would read about 1.0000005.
  EXPECT_EQ(1.0f, m[5]);
  ASSERT_TRUE(r->getParameter(r->getParameterID("offm"), 0u, m));
  // Exact as well, since the expected value comes from the same float addition as the file's.
  EXPECT_EQ(1.0f + 2e-6f, m[10]);
  float weight = 0;
  ASSERT_TRUE(r->getParameter(r->getParameterID("weights"), 0u, weight));
  EXPECT_EQ(3.0f, weight);

  const boost::intrusive_ptr<CMaterial> made = collada::createMaterial(db, driver(), r, db.getMaterial(0), nullptr);
  ASSERT_TRUE(made);
  EXPECT_EQ(1, logs.count("Not enough elements in parameter array \"mat/weights\"")) << logs.all();
  // Index 1 is "alt"; 0 would mean the material's choice had been ignored.
  EXPECT_EQ(1, made->Technique);
  float first = 0;
  ASSERT_TRUE(made->getParameter(r->getParameterID("weights"), 0u, first));
  EXPECT_EQ(3.0f, first);  // the renderer's default stays
}

// The driver's 2D drawing on the real built-ins: a colour rectangle blends over what is
// there, a textured image shows its texels, and neither is culled or depth-tested away.
TEST_F(DefaultEffectsGLTest, TwoDDrawingUsesTheRealBuiltins) {
  // The test keeps its own reference to the drawer beside the device's use of it, and gives it up
  // with drop() at the end.
  C2DDriver* drawer = new C2DDriver(driver());
  m_device->set2DDriver(drawer);
  const uint32_t red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255), blue = rgba(0, 0, 255, 255);
  STextureDesc desc;
  desc.PixelFormat = EPF_R8G8B8A8;
  desc.Width = 2;
  desc.Height = 2;
  boost::intrusive_ptr<ITexture> checker = driver()->createTexture("checker", desc);
  ASSERT_TRUE(checker);
  // Nearest filtering keeps each quarter of the image a pure texel colour; linear filtering would
  // mix neighbours.
  checker->setMinFilter(ETFT_NEAREST);
  checker->setMagFilter(ETFT_NEAREST);
  const uint32_t texels[4] = {red, green, blue, White};
  void* p = checker->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);
  ASSERT_NE(nullptr, p);
  std::memcpy(p, texels, sizeof(texels));
  checker->unmap();

  driver()->beginScene();
  driver()->clearBuffers(3);
  driver()->beginScene2D();
  // Over the left half each texel covers a quarter of the image, and the samples at Width / 8 and
  // 3 * Width / 8 fall on texel centres.
  drawer->draw2DImage(checker, core::rect<int>(0, 0, Width / 2, Height), core::rect<int>(0, 0, 2, 2), nullptr,
                      nullptr, false);
  // White with alpha 128 over the black background gives 255 * 128 / 255 = 128 per channel, the
  // grey expected below.
  drawer->draw2DRectangle(SColor(255, 255, 255, 128), core::rect<int>(Width / 2, 0, Width, Height), nullptr);
  driver()->endScene2D();
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  EXPECT_TRUE(sameColour(pixel(screen, Width, Width / 8, Height / 4), red));
  EXPECT_TRUE(sameColour(pixel(screen, Width, 3 * Width / 8, Height / 4), green));
  EXPECT_TRUE(sameColour(pixel(screen, Width, Width / 8, 3 * Height / 4), blue));
  EXPECT_TRUE(sameColour(pixel(screen, Width, 3 * Width / 4, Height / 2), rgba(128, 128, 128, 255)));
  // Detached first, so the device no longer refers to the drawer when the test drops its
  // reference.
  m_device->set2DDriver(nullptr);
  drawer->drop();
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
