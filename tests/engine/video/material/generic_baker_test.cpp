// The generic baker over a recording driver: the append buffer layout, the batch
// material, compatibility, and baking a draw's vertices into an append buffer with the
// world transform (glm computes the expected points).
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <vector>

#include "EngineInit.h"
#include "core/createQuantizedBuffer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "support/scene/BatchSamples.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/EVertexAttributes.h"
#include "video/material/CGenericBaker.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/shader/IShaderManager.h"

using namespace strova;
using namespace strova::video;
using kestrtest::CVertexBytes;

namespace {

// Location is set to the attribute's own number, so a shader built from these definitions uses one
// numbering for both.
SVertexAttributeDef attribute(const char* name, unsigned short a) {
  SVertexAttributeDef d;
  d.Name = core::SSharedString(name, true);
  d.Attribute = a;
  d.Location = a;
  return d;
}

// Each test gets a fresh driver with one registered shader. Tests build materials through
// material() and take the baker from the shader, so the baker, the materials and the append
// buffers all depend on the driver made in SetUp().
class GenericBakerTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown() still runs, so the driver is created
  // before the first assertion.
  void SetUp() override {
    strova::init();
    driver = new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
    // Five attributes are declared, and the tests expect four of them in the baked layout: the
    // skin weights are there to show that a declared attribute can be left out. The one parameter,
    // tint, gives materials something to differ in.
    shader = new kestrtest::CTableShader(
        0, "lit", driver,
        {attribute("position", EVA_POSITION), attribute("normal", EVA_NORMAL), attribute("texcoord", EVA_TEXCOORD0),
         attribute("color", EVA_COLOR0), attribute("weights", EVA_SKIN_WEIGHTS)},
        {}, {SShaderParameterDef(core::SSharedString("tint", true), EPST_CONSTANT, ESPVT_FLOAT4, 255, 1, 0)});
    ASSERT_TRUE(driver->getShaderManager()->addShader(shader));
    manager = driver->getMaterialRendererManager();
    ASSERT_TRUE(manager);
  }
  // The order matters: materials and the shader are released while the driver still exists, then
  // the driver's reference is dropped, and the engine is shut down last.
  void TearDown() override {
    materials.clear();
    shader.reset();
    driver->drop();
    strova::exit();
  }

  // A material of a new renderer with one pass over the shader.
  boost::intrusive_ptr<CMaterial> material(const char* name,
                                           const video::detail::renderpass::SRenderState& state =
                                               video::detail::renderpass::SRenderState()) {
    // The calls nest: renderer, then technique, then pass, closed in reverse order. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(manager->beginMaterialRenderer(name, false));
    EXPECT_TRUE(manager->beginTechnique("T", true));
    EXPECT_TRUE(manager->addRenderPass(shader, state));
    manager->endTechnique(true, 0);
    // The id exists once the renderer is closed, and it is the key for looking the finished
    // renderer up in the manager's collection.
    const uint16_t id = manager->endMaterialRenderer();
    boost::intrusive_ptr<CMaterial> m = CMaterial::allocate(manager->getMaterialRenderers().get(id), name, 0);
    // The extra reference keeps the material alive after the test's own pointer is gone, until
    // TearDown() clears the list.
    materials.push_back(m);
    return m;
  }
  // Only the red component varies, so two materials given the same r have equal tints. A failed
  // ASSERT here leaves this helper but not the calling test.
  void setTint(const boost::intrusive_ptr<CMaterial>& m, float r) {
    const float value[4] = {r, 0.5f, 0.25f, 1.0f};
    ASSERT_TRUE(m->setParameterCvt(m->Renderer->getParameterID("tint"), 0u, ESPVT_FLOAT4, value));
  }

  // A raw pointer that owns the reference from new; TearDown() gives it back with drop().
  kestrtest::CRecordingVideoDriver* driver = nullptr;
  CMaterialRendererManager* manager = nullptr;
  boost::intrusive_ptr<IShader> shader;
  std::vector<boost::intrusive_ptr<CMaterial>> materials;
};

// Checks the layout in the buffer's own streams first, then in a separate stream set allocated
// from that configuration.
TEST_F(GenericBakerTest, TheShaderManagerMakesGenericBakersThatLayOutTheShadersAttributes) {
  boost::intrusive_ptr<IBatchBaker> baker = shader->getBatchBaker();
  ASSERT_TRUE(dynamic_cast<CGenericBaker*>(baker.get()));
  // A second request returns the same object, so state kept in the baker is shared by everyone who
  // asks this shader for it.
  EXPECT_EQ(baker, shader->getBatchBaker());

  // The mask has one bit set for each attribute below EVA_COUNT, so the buffer has a stream for
  // whatever the shader asks for.
  scene::CAppendMeshBuffer buffer(4096, 1024, driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
  baker->configureAppendBuffer(buffer);
  const CVertexStreams& s = *buffer.getVertexStreams();
  // Attributes are packed without gaps in this order: 12 bytes of position, 12 of normal, 8 of
  // texture coordinates and 4 of colour give offsets 0, 12, 24 and 32 and a stride of 36.
  struct SCase {
    E_VERTEX_ATTRIBUTE attribute;
    unsigned int offset, type, components;
  } cases[] = {{EVA_POSITION, 0, EVAVT_FLOAT, 3},
               {EVA_NORMAL, 12, EVAVT_FLOAT, 3},
               {EVA_TEXCOORD0, 24, EVAVT_FLOAT, 2},
               {EVA_COLOR0, 32, EVAVT_UBYTE, 4}};
  for (const SCase& c : cases) {
    const SVertexStream* stream = s.getStream(c.attribute);
    EXPECT_EQ(buffer.VertexBuffer, stream->Buffer) << c.attribute;
    EXPECT_EQ(c.offset, stream->Offset) << c.attribute;
    EXPECT_EQ(c.type, stream->ValueType) << c.attribute;
    EXPECT_EQ(c.components, stream->ComponentCount) << c.attribute;
    EXPECT_EQ(36u, stream->Stride) << c.attribute;
    // For a configured attribute the baker's map holds the attribute's own number.
    EXPECT_EQ(c.attribute, (*baker->getVertexAttributeMap())[c.attribute]);
  }
  // The stream exists because the mask includes it, but without a buffer it counts as not
  // configured.
  EXPECT_FALSE(s.getStream(EVA_SKIN_WEIGHTS)->Buffer);
  EXPECT_EQ(36u, buffer.VertexStride);
  EXPECT_EQ((std::vector<uint8_t>{EVA_POSITION, EVA_NORMAL, EVA_TEXCOORD0, EVA_COLOR0}),
            std::vector<uint8_t>(buffer.getConfiguredAttributes().begin(), buffer.getConfiguredAttributes().end()));
  EXPECT_TRUE(buffer.getSegmentSource());

  // Two vertices are faked by setting the byte count: 72 / 36 = 2, which the allocated set must
  // report as its vertex count.
  buffer.VertexBytesUsed = 72;
  boost::intrusive_ptr<CVertexStreams> copy = buffer.allocateConfiguredVertexStreams(buffer.VertexBuffer);
  EXPECT_EQ(2u, copy->getVertexCount());
  EXPECT_EQ(24u, copy->getStream(EVA_TEXCOORD0)->Offset);
  EXPECT_EQ(36u, copy->getStream(EVA_TEXCOORD0)->Stride);
  // The allocated set has no stream at all for the weights, so the lookup returns the end
  // position, unlike the buffer's own set, where the stream is present with a null buffer.
  EXPECT_EQ(copy->getStreamsEnd(), copy->getStream(EVA_SKIN_WEIGHTS));
}

// Follows one baker through its states: no batch material, one made from A, then the same one
// updated from C.
TEST_F(GenericBakerTest, BatchMaterialFollowsTheSourceAndOnlyEqualMaterialsAreCompatible) {
  boost::intrusive_ptr<IBatchBaker> baker = shader->getBatchBaker();
  boost::intrusive_ptr<CMaterial> a = material("A"), b = material("B");
  setTint(a, 0.75f);
  setTint(b, 0.75f);
  EXPECT_FALSE(baker->isCompatible(a, 0));  // no batch material yet
  boost::intrusive_ptr<CMaterial> batch = baker->getBatchMaterial(a, 0);
  ASSERT_TRUE(batch);
  EXPECT_STREQ("ZeTechnique", batch->Renderer->getTechnique(0).Name.get());
  EXPECT_EQ(20u, std::strlen(batch->Renderer->Name));
  EXPECT_EQ(shader, batch->Renderer->getTechnique(0).Passes[0].Shader);
  float tint[4] = {0, 0, 0, 0};
  // The tint is read back from the batch material to show that the source's parameter values were
  // carried over, not just its shader.
  ASSERT_TRUE(batch->getParameterCvt(batch->Renderer->getParameterID("tint"), 0u, ESPVT_FLOAT4, tint));
  EXPECT_EQ(0.75f, tint[0]);

  EXPECT_TRUE(baker->isCompatible(a, 0));
  // B has its own renderer and was never given to getBatchMaterial(), so compatibility rests on
  // equal content and not on identity.
  EXPECT_TRUE(baker->isCompatible(b, 0));
  // One differing parameter value, 0.5 against the batch's 0.75, is enough to break compatibility.
  setTint(b, 0.5f);
  EXPECT_FALSE(baker->isCompatible(b, 0));
  EXPECT_FALSE(baker->isCompatible(nullptr, 0));

  // A later source's first pass state becomes the batch renderer's; the renderer stays.
  video::detail::renderpass::SRenderState blended;
  blended.BlendEnable = 1;
  boost::intrusive_ptr<CMaterial> c = material("C", blended);
  setTint(c, 0.5f);
  // C differs from the batch in both blend state and tint, so it is incompatible until the next
  // call takes both over.
  EXPECT_FALSE(baker->isCompatible(c, 0));
  // The same pointer comes back: the existing batch material is changed in place, so earlier
  // holders see the new state too.
  EXPECT_EQ(batch, baker->getBatchMaterial(c, 0));
  EXPECT_EQ(1u, batch->Renderer->getTechnique(0).Passes[0].RenderState.BlendEnable);
  EXPECT_TRUE(baker->isCompatible(c, 0));
}

TEST_F(GenericBakerTest, BakeTransformsPositionsAndFillsMissingAttributes) {
  boost::intrusive_ptr<IBatchBaker> baker = shader->getBatchBaker();
  boost::intrusive_ptr<CMaterial> m = material("M");
  baker->getBatchMaterial(m, 0);
  // Room for 16 vertices of 36 bytes and 48 indices of two bytes. The second pass ends at vertex 7
  // and index 5, well inside both.
  scene::CAppendMeshBuffer buffer(36 * 16, 2 * 48, driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
  baker->configureAppendBuffer(buffer);
  ASSERT_TRUE(buffer.map());

  // Positions and Byte normals; no colour and no texture coordinates.
  CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_NORMAL, EVAVT_BYTE, 3}});
  // Each row is a position followed by a signed byte normal, where 127 stands for 1.0 and -127 for
  // -1.0.
  v.add({1, 2, 3, 0, 127, 0});
  v.add({-1, 0.5, 0, 127, 0, 0});
  v.add({0, 0, -2, 0, 0, -127});
  boost::intrusive_ptr<scene::CMeshBuffer> source = kestrtest::makeMeshBuffer(driver, v, {0, 1, 2}, EPT_TRIANGLES);
  // The map is indexed by attribute, and 255 means that the source has no data for it. Two entries
  // are set, for the two attributes the source holds, so the baker has to supply colour and
  // texture coordinates itself.
  const unsigned char map[EVA_COUNT] = {0,   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 1,   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};

  // The scale differs per axis, so a normal multiplied by the plain 3x3 part gives another result
  // than one that is renormalised or put through the inverse transpose.
  const glm::mat4 world = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(4, -3, 2)), 0.7f,
                                                 glm::vec3(0.3f, 1.0f, 0.2f)),
                                     glm::vec3(2.0f, 0.5f, 1.5f));
  core::CMatrix4<float> m4(core::CMatrix4<float>::EM4CONST_NOTHING);
  // glm stores its matrix as 16 consecutive floats, column by column, and they are copied index
  // for index.
  for (int k = 0; k < 16; ++k) m4[k] = (&world[0][0])[k];
  // The elements were written one by one into a matrix constructed without contents, so the
  // identity mark is cleared explicitly to keep it from being treated as an identity.
  m4.setDefinitelyIdentityMatrix(false);

  for (int pass = 0; pass < 2; ++pass) {
    // First under the identity, then under world, two vertices further on.
    driver->setTransform(ETS_WORLD, pass ? m4 : core::CMatrix4<float>());
    // The first pass fills slots 0 to 2. Starting at 5 leaves slots 3 and 4 unused and shows that
    // the target vertex need not follow directly on the last one written.
    const unsigned int offset = pass ? 5 : 0;
    // The world matrix is not an argument: it comes from the driver, which is why setTransform()
    // has to run first. The ranges are source vertices [0, 3) and one triangle, written at vertex
    // offset and at triangle number pass.
    baker->bake(source->getVertexStreams(), source->getPrimitiveStream(), m.get(), 0, map, buffer.getVertexStreams(),
                buffer.getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(), driver, 0, 3, 0, 1, offset,
                pass, 0xffffffffu);
    const CVertexStreams& out = *buffer.getVertexStreams();
    for (unsigned int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      float in[3];
      // The position is the first element of each source record, so its three floats start at i
      // times the stride.
      std::memcpy(in, v.Bytes.data() + i * v.Stride, sizeof(in));
      const glm::vec4 expected = (pass ? world : glm::mat4(1.0f)) * glm::vec4(in[0], in[1], in[2], 1.0f);
      std::vector<float> p = kestrtest::readFloats(out, EVA_POSITION, offset + i, 3);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(expected[c], p[c], 1e-5f);
      EXPECT_EQ((std::vector<float>{0, 0}), kestrtest::readFloats(out, EVA_TEXCOORD0, offset + i, 2));
      uint32_t colour;
      // Colour lies 32 bytes into a 36 byte vertex. For the last vertex of the second pass that is
      // 36 * 7 + 32 = 284.
      std::memcpy(&colour, static_cast<uint8_t*>(buffer.VertexBuffer->getData()) + 36 * (offset + i) + 32, 4);
      EXPECT_EQ(0xffffffffu, colour);  // no diffuse colour: white
    }
    if (pass == 0) {
      // A Byte normal (0, 127, 0) under the identity.
      EXPECT_EQ((std::vector<float>{0, 127 * (1.0f / 127.0f), 0}), kestrtest::readFloats(out, EVA_NORMAL, 0, 3));
    } else {
      // The second source vertex has the normal (1, 0, 0), and in this pass it lands in slot 5 + 1
      // = 6.
      const glm::vec3 n = glm::mat3(world) * glm::vec3(1, 0, 0);
      std::vector<float> got = kestrtest::readFloats(out, EVA_NORMAL, offset + 1, 3);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(n[c], got[c], 1e-5f);
    }
    // Indices are rebased to the target vertex: the source's 0, 1, 2 become 5, 6, 7 in the second
    // pass and are stored from index 3 on.
    EXPECT_EQ((std::vector<uint16_t>{uint16_t(offset), uint16_t(offset + 1), uint16_t(offset + 2)}),
              kestrtest::readIndices(*buffer.IndexBuffer, 0, 3 * pass, 3));
  }
  buffer.unmap();
}

TEST_F(GenericBakerTest, ASourceInAProcessBufferFromItsFirstVertexOnIsBaked) {
  // A morphed draw of vertices [3, 6): its positions and normals live in a process buffer
  // that holds those three vertices only, its streams starting three vertices before it.
  boost::intrusive_ptr<IBatchBaker> baker = shader->getBatchBaker();
  boost::intrusive_ptr<CMaterial> m = material("P");
  baker->getBatchMaterial(m, 0);
  CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_NORMAL, EVAVT_FLOAT, 3}});
  // The mesh's own x values run from 0 to 5, so reading them instead of the morphed points would
  // show up in the results.
  for (int i = 0; i < 6; ++i) v.add({double(i), 0, 0, 0, 1, 0});
  boost::intrusive_ptr<scene::CMeshBuffer> source = kestrtest::makeMeshBuffer(driver, v, {3, 4, 5}, EPT_TRIANGLES);
  CPrimitiveStream primitives = source->getPrimitiveStream();
  primitives.VertexStart = 3;
  const boost::intrusive_ptr<CVertexStreams>& streams = source->VertexStreams;
  const unsigned int mask = (1u << EVA_POSITION) | (1u << EVA_NORMAL);
  // The call redirects the position and normal streams of the mesh itself to scratch memory. Two
  // attributes of 12 bytes for three vertices make the 72 bytes checked next.
  ASSERT_EQ(EDAR_SUCCESS, driver->getProcessBuffer(EPBT_SCRATCH, 3, 6, mask, streams, nullptr, false));
  ASSERT_EQ(3u * 24u, streams->getStream(EVA_POSITION)->Buffer->getSize());
  const glm::vec3 morphed[3] = {{1, 2, 3}, {-1, 0.5f, 0}, {0, 0, -2}};
  const glm::vec3 normals[3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
  {
    // The inner scope ends the lifetime of both accessors before the streams are used as a bake
    // source.
    SVertexStream::SMapBuffer<glm::vec3> p(*streams->getStream(EVA_POSITION), EBMA_WRITE);
    SVertexStream::SMapBuffer<glm::vec3> n(*streams->getStream(EVA_NORMAL), EBMA_WRITE);
    ASSERT_TRUE(p.isValid() && n.isValid());
    // The streams are still indexed by mesh vertex, so the first element of the small buffer is
    // reached as index 3, not 0.
    for (unsigned int i = 0; i < 3; ++i) p[3 + i] = morphed[i], n[3 + i] = normals[i];
  }

  scene::CAppendMeshBuffer buffer(36 * 8, 6 * 2, driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
  baker->configureAppendBuffer(buffer);
  ASSERT_TRUE(buffer.map());
  const glm::mat4 world =
      glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(4, -3, 2)), 0.7f, glm::vec3(0.3f, 1.0f, 0.2f));
  core::CMatrix4<float> m4(core::CMatrix4<float>::EM4CONST_NOTHING);
  for (int k = 0; k < 16; ++k) m4[k] = (&world[0][0])[k];
  m4.setDefinitelyIdentityMatrix(false);
  driver->setTransform(ETS_WORLD, m4);
  const CVertexAttributeMap identity(streams);
  // Takes three source vertices from first on and always the one triangle, so the calls below
  // differ just in the source range and the target slots.
  const auto bake = [&](unsigned int first, unsigned int targetVertex, unsigned int targetTriangle) {
    baker->bake(streams, primitives, m.get(), 0, identity.getEntries(), buffer.getVertexStreams(),
                buffer.getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(), driver, first, first + 3, 0, 1,
                targetVertex, targetTriangle, 0xffffffffu);
  };
  // Source vertices 3 to 5 go to slots 0 to 2, so the indices 3, 4, 5 must come out as 0, 1, 2.
  bake(3, 0, 0);
  const CVertexStreams& out = *buffer.getVertexStreams();
  for (unsigned int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const glm::vec4 point = world * glm::vec4(morphed[i], 1.0f);
    const glm::vec3 direction = glm::mat3(world) * normals[i];
    const std::vector<float> p = kestrtest::readFloats(out, EVA_POSITION, i, 3);
    const std::vector<float> n = kestrtest::readFloats(out, EVA_NORMAL, i, 3);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(point[c], p[c], 1e-5f);
      EXPECT_NEAR(direction[c], n[c], 1e-5f);
    }
  }
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), kestrtest::readIndices(*buffer.IndexBuffer, 0, 0, 3));

  // A range that starts before the buffer's first vertex is refused: the slots keep what
  // they held.
  std::vector<std::vector<float>> held;
  // Slots 4 to 6 lie beyond what the first bake wrote. Their contents are recorded first, so the
  // check needs no assumption about what a new buffer holds.
  for (unsigned int i = 4; i < 7; ++i) held.push_back(kestrtest::readFloats(out, EVA_POSITION, i, 3));
  // The range [2, 5) includes vertex 2, which lies one vertex before the start of the scratch
  // data.
  bake(2, 4, 1);
  for (unsigned int i = 4; i < 7; ++i) EXPECT_EQ(held[i - 4], kestrtest::readFloats(out, EVA_POSITION, i, 3)) << i;
  buffer.unmap();
  // The release names the same buffer type, first vertex and attribute mask as the request did.
  driver->releaseProcessBuffer(EPBT_SCRATCH, streams, 3, mask, nullptr);
}

TEST_F(GenericBakerTest, AQuantizedBufferBakesBackWithinOneStep) {
  boost::intrusive_ptr<IBatchBaker> baker = shader->getBatchBaker();
  boost::intrusive_ptr<CMaterial> m = material("Q");
  baker->getBatchMaterial(m, 0);
  CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_TEXCOORD0, EVAVT_FLOAT, 2}, {EVA_NORMAL, EVAVT_FLOAT, 3}});
  const unsigned int n = 50;
  for (unsigned int i = 0; i < n; ++i) {
    // Dividing by n - 1 makes t reach exactly 0 and 1, so both ends of each range are quantised
    // and restored.
    const double t = i / double(n - 1);
    // The axes span different ranges (13, 3 and 0.5 units), so each needs its own scale and
    // offset. The normal (0.6, 0, -0.8) has unit length.
    v.add({-7 + 13 * t, 3 * t * t, 100 - 0.5 * t, t, 1 - t * t, 0.6, 0.0, -0.8});
  }
  boost::intrusive_ptr<scene::CMeshBuffer> source = kestrtest::makeMeshBuffer(driver, v, {}, EPT_TRIANGLE_STRIP);
  boost::intrusive_ptr<scene::CMeshBuffer> q = core::createQuantizedBuffer(*source, true, true, driver);
  ASSERT_TRUE(q);
  // A strip of 50 vertices has 48 triangles. Even written out separately they need 144 two-byte
  // indices, 288 bytes, which fits in the 300 reserved.
  scene::CAppendMeshBuffer buffer(36 * n, 6 * n, driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
  baker->configureAppendBuffer(buffer);
  ASSERT_TRUE(buffer.map());
  const CVertexAttributeMap identity(q->getVertexStreams());
  driver->setTransform(ETS_WORLD, core::CMatrix4<float>());
  baker->bake(q->getVertexStreams(), q->getPrimitiveStream(), m.get(), 0, identity.getEntries(),
              buffer.getVertexStreams(), buffer.getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(), driver, 0,
              n, 0, n - 2, 0, 0, 0xffffffffu);
  // Record 0 belongs to the position and record 2 to the texture coordinates. Their components
  // serve below as the size of one quantisation step per axis.
  const core::vector3d<float>* records = q->getVertexStreams()->getScaleOffsets();
  for (unsigned int i = 0; i < n; ++i) {
    float in[8];
    std::memcpy(in, v.Bytes.data() + i * v.Stride, sizeof(in));
    std::vector<float> p = kestrtest::readFloats(*buffer.getVertexStreams(), EVA_POSITION, i, 3);
    std::vector<float> t = kestrtest::readFloats(*buffer.getVertexStreams(), EVA_TEXCOORD0, i, 2);
    std::vector<float> nn = kestrtest::readFloats(*buffer.getVertexStreams(), EVA_NORMAL, i, 3);
    EXPECT_NEAR(in[0], p[0], records[0].X * 1.01f + 1e-6f);
    EXPECT_NEAR(in[1], p[1], records[0].Y * 1.01f + 1e-6f);
    // The fixed tolerance is larger than for x and y because neighbouring floats near 100 are
    // already about 7.6e-6 apart.
    EXPECT_NEAR(in[2], p[2], records[0].Z * 1.01f + 1e-5f);
    EXPECT_NEAR(in[3], t[0], records[2].X * 1.01f + 1e-6f);
    EXPECT_NEAR(in[4], t[1], records[2].Y * 1.01f + 1e-6f);
    // One step of a signed 16-bit normalised value is 1/32767.
    EXPECT_NEAR(in[5], nn[0], 1.0f / 32767 + 1e-6f);
    EXPECT_NEAR(in[7], nn[2], 1.0f / 32767 + 1e-6f);
  }
  buffer.unmap();
}

}  // namespace

namespace {

TEST_F(GenericBakerTest, AnAttributeOutsideTheAppendBuffersMaskIsNotConfigured) {
  // Positions only: the shader's normal, texture coordinate and colour have no stream, and
  // configuring them must not write past the set's streams (into its quantisation records).
  scene::CAppendMeshBuffer buffer(1024, 256, driver, EBU_PROCESS, 1u << EVA_POSITION);
  shader->getBatchBaker()->configureAppendBuffer(buffer);
  const CVertexStreams& s = *buffer.getVertexStreams();
  EXPECT_EQ((std::vector<uint8_t>{EVA_POSITION}),
            std::vector<uint8_t>(buffer.getConfiguredAttributes().begin(), buffer.getConfiguredAttributes().end()));
  // Records 0 and 1 must still be zero; a layout written past the single stream would have changed
  // them.
  EXPECT_EQ(0.0f, s.getScaleOffsets()[0].X);
  EXPECT_EQ(0.0f, s.getScaleOffsets()[1].X);
  // The stride still counts the shader's whole layout, 36 bytes, although just the 12 bytes of
  // position are configured.
  EXPECT_EQ(36u, s.getStream(EVA_POSITION)->Stride);
}

TEST_F(GenericBakerTest, ConfiguringTheLayoutAgainEmptiesTheBufferAndRestoresWhatDiffers) {
  boost::intrusive_ptr<IShader> unlit = new kestrtest::CTableShader(
      1, "unlit", driver, {attribute("position", EVA_POSITION), attribute("color", EVA_COLOR0)}, {}, {});
  boost::intrusive_ptr<IBatchBaker> lit = shader->getBatchBaker();
  // This baker is constructed directly, since its shader was not added to the shader manager.
  boost::intrusive_ptr<IBatchBaker> plain = new CGenericBaker(unlit.get());
  scene::CAppendMeshBuffer buffer(4096, 1024, driver, EBU_PROCESS, (1u << EVA_COUNT) - 1u);
  CVertexStreams& s = *buffer.getVertexStreams();
  // Holds the buffer by reference and copies the list on each call, so it reports the state after
  // the latest configuration.
  const auto configured = [&buffer] {
    return std::vector<uint8_t>(buffer.getConfiguredAttributes().begin(), buffer.getConfiguredAttributes().end());
  };

  // The same layout again: what was written goes, the layout stays.
  lit->configureAppendBuffer(buffer);
  // The buffer is mapped and given nonzero byte counts so that configuring it again has something
  // to undo, even though the layout is unchanged.
  ASSERT_TRUE(buffer.map());
  buffer.VertexBytesUsed = 72;
  buffer.IndexBytesUsed = 12;
  lit->configureAppendBuffer(buffer);
  EXPECT_FALSE(buffer.isMapped());
  EXPECT_EQ(0u, buffer.VertexBytesUsed);
  EXPECT_EQ(0u, buffer.IndexBytesUsed);
  EXPECT_EQ((std::vector<uint8_t>{EVA_POSITION, EVA_NORMAL, EVA_TEXCOORD0, EVA_COLOR0}), configured());
  EXPECT_EQ(24u, s.getStream(EVA_TEXCOORD0)->Offset);

  // Another shader's layout drops the streams it does not configure.
  plain->configureAppendBuffer(buffer);
  EXPECT_EQ((std::vector<uint8_t>{EVA_POSITION, EVA_COLOR0}), configured());
  EXPECT_FALSE(s.getStream(EVA_NORMAL)->Buffer);
  EXPECT_FALSE(s.getStream(EVA_TEXCOORD0)->Buffer);
  // Without normal and texture coordinates the colour follows the position directly: offset 12,
  // and 12 + 4 = 16 bytes per vertex.
  EXPECT_EQ(12u, s.getStream(EVA_COLOR0)->Offset);
  EXPECT_EQ(16u, s.getStream(EVA_COLOR0)->Stride);
  EXPECT_EQ(16u, buffer.VertexStride);
  EXPECT_EQ(255, (*plain->getVertexAttributeMap())[EVA_NORMAL]);

  // A stream changed since is set back, whichever of its fields differs.
  lit->configureAppendBuffer(buffer);
  // Each entry spoils one field of the texture coordinate stream and leaves the rest correct, so a
  // comparison that skipped that field would miss the change. The lambdas capture nothing and
  // therefore convert to plain function pointers.
  struct SChange {
    const char* field;
    void (*change)(SVertexStream&);
  } changes[] = {{"offset", [](SVertexStream& t) { t.Offset = 4; }},
                 {"type", [](SVertexStream& t) { t.ValueType = EVAVT_SHORT; }},
                 {"components", [](SVertexStream& t) { t.ComponentCount = 3; }},
                 {"stride", [](SVertexStream& t) { t.Stride = 8; }},
                 {"buffer", [](SVertexStream& t) { t.Buffer.reset(); }}};
  for (const SChange& c : changes) {
    c.change(*s.getStream(EVA_TEXCOORD0));
    // Each round also restores the stream for the next one, so a single field is wrong at a time.
    lit->configureAppendBuffer(buffer);
    const SVertexStream& t = *s.getStream(EVA_TEXCOORD0);
    EXPECT_EQ(buffer.VertexBuffer, t.Buffer) << c.field;
    EXPECT_EQ(24u, t.Offset) << c.field;
    EXPECT_EQ(unsigned(EVAVT_FLOAT), t.ValueType) << c.field;
    EXPECT_EQ(2u, t.ComponentCount) << c.field;
    EXPECT_EQ(36u, t.Stride) << c.field;
  }
}

}  // namespace
