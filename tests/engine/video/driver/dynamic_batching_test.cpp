/*
 * Checks how the driver collects small triangle draws into one append buffer and sends them as a
 * single draw, and when it draws directly instead. With batching on, setMaterial makes the baker's
 * batch material current and draw passes vertices to bake; a flush, an incompatible material, a
 * full buffer or switching batching off then sends out what has gathered. RecordingBaker lists
 * what was baked and decides which materials are compatible, while the driver lists what was
 * really drawn, so the tests compare the two. The last test has its own setup and covers forced
 * texture commits with batching switched on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineInit.h"
#include "engine/video/material/ColladaDatabaseDouble.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/CVertexStreams.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "support/video/CTestShaders.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/CVertexAttributeMap.h"
#include "video/EVertexAttributes.h"
#include "video/shader/IShaderManager.h"
#include "video/ITexture.h"
#include "video/EShaderParameterTypes.h"
#include <string>

using namespace strova;
using namespace strova::video;
using kestrtest::CRecordingVideoDriver;

namespace {

// A baker that lays out positions only and records what it is asked to bake.
class RecordingBaker : public IBatchBaker {
 public:
  // One bake request: the source vertex range, the primitive count, and where vertices and
  // triangles go in the append buffer. The world matrix is stored by value, because the driver's
  // transform at the time of the call is what counts and it is different during the flush.
  struct SBake {
    unsigned int first, end, primitives, vertexOffset, triangleOffset;
    const CMaterial* material;
    core::CMatrix4<float> world;
  };

  // Position maps to itself and the other attributes keep 255, so the map carries positions alone.
  RecordingBaker() {
    unsigned char entries[EVA_COUNT];
    for (unsigned char& e : entries) e = 255;
    entries[EVA_POSITION] = EVA_POSITION;
    map = new CVertexAttributeMap(entries);
  }

  // Only records its arguments and leaves the output streams unwritten. Tests can therefore check
  // counts, offsets and transforms of a batch, but not the contents of its vertices.
  void bake(const boost::intrusive_ptr<const CVertexStreams>&, const CPrimitiveStream&, const CMaterial* material,
            uint8_t, const unsigned char*, const boost::intrusive_ptr<CVertexStreams>&, CPrimitiveStream&,
            const boost::intrusive_ptr<CMaterial>&, const boost::intrusive_ptr<CVertexAttributeMap>&,
            IVideoDriver* driver, unsigned int first, unsigned int end, unsigned int, unsigned int primitives,
            unsigned int vertexOffset, unsigned int triangleOffset, unsigned int) override {
    bakes.push_back({first, end, primitives, vertexOffset, triangleOffset, material, driver->getTransform(ETS_WORLD)});
  }
  // Hands out the same material whatever is passed in, so a test can recognise it by comparing
  // pointers.
  boost::intrusive_ptr<CMaterial> getBatchMaterial(const boost::intrusive_ptr<CMaterial>&, uint8_t) const override {
    ++batchMaterialRequests;
    return batchMaterial;
  }
  const boost::intrusive_ptr<CVertexAttributeMap>& getVertexAttributeMap() const override { return map; }
  // Starts from a cleared layout and declares three floats for the position, which gives the
  // stride of 12 bytes. The counter lets a test see when the driver asks for a new layout.
  void configureAppendBuffer(scene::CAppendMeshBuffer& buffer) const override {
    buffer.reset();
    buffer.configureStream(EVA_POSITION, 0, EVAVT_FLOAT, 3);
    buffer.adjustStride(12);
    ++configures;
  }
  // Compatible means made from the chosen renderer, compared by identity. materialA and materialA2
  // therefore share a batch, materialB breaks it, and null is never compatible.
  bool isCompatible(const boost::intrusive_ptr<CMaterial>& material, uint8_t) const override {
    return material && material->Renderer == compatibleRenderer;
  }

  boost::intrusive_ptr<CVertexAttributeMap> map;
  boost::intrusive_ptr<CMaterial> batchMaterial;
  boost::intrusive_ptr<CMaterialRenderer> compatibleRenderer;
  std::vector<SBake> bakes;
  // The counters are mutable because the overrides that raise them are const.
  mutable int configures = 0;
  mutable int batchMaterialRequests = 0;
};

class BatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::init();
    driver = new CRecordingVideoDriver(CRecordingVideoDriver::ERF_DRAWING);
    shader = new kestrtest::CTableShader(0, "batched", driver, {}, {}, {});
    // The shader must be in the manager first: the next step looks up its entry by ID and attaches
    // the baker there.
    ASSERT_TRUE(driver->getShaderManager()->addShader(shader));
    baker = new RecordingBaker();
    driver->getShaderManager()->getShaderCollection().getProperties(shader->getID()).BatchBaker = baker;
    // Both renderers use the same shader and so the same baker. Only the baker's
    // compatibleRenderer tells A from B.
    rendererA = makeRenderer("A");
    rendererB = makeRenderer("B");
    baker->compatibleRenderer = rendererA;
    baker->batchMaterial = CMaterial::allocate(rendererA, "batch", 0);
    materialA = CMaterial::allocate(rendererA, "a", 0);
    materialA2 = CMaterial::allocate(rendererA, "a2", 0);
    materialB = CMaterial::allocate(rendererB, "b", 0);
    positions = CVertexStreams::allocate(1u << EVA_POSITION);
  }
  void TearDown() override {
    materialA.reset();
    materialA2.reset();
    materialB.reset();
    positions.reset();
    baker.reset();
    // Renderers reach their driver when they go: the driver is dropped after them.
    rendererA.reset();
    rendererB.reset();
    shader.reset();  // the driver's shader manager holds it to the end
    driver->drop();
    strova::exit();
  }

  // Builds a renderer with one technique of one pass. The technique list is given as a pointer
  // range, from the technique to one past it.
  boost::intrusive_ptr<CMaterialRenderer> makeRenderer(const char* name) {
    SRenderPass pass;
    pass.Shader = shader;
    STechnique technique;
    technique.Name = core::SSharedString("T", true);
    technique.PassCount = 1;
    technique.Passes = &pass;
    video::detail::material_renderer_manager::STechniqueList list(&technique, &technique + 1);
    return CMaterialRenderer::allocate(driver, 0, name, list, 0, nullptr, 0, 0, nullptr);
  }

  // A triangle list without an index buffer that covers vertices 0 up to, but not including, the
  // given count. Pass a multiple of three for whole triangles.
  static CPrimitiveStream triangles(unsigned int vertices) {
    CPrimitiveStream p;
    p.IndexCount = vertices;
    p.VertexStart = 0;
    p.VertexEnd = vertices;
    p.PrimitiveType = EPT_TRIANGLES;
    return p;
  }

  CRecordingVideoDriver* driver = nullptr;
  boost::intrusive_ptr<IShader> shader;
  boost::intrusive_ptr<RecordingBaker> baker;
  boost::intrusive_ptr<CMaterialRenderer> rendererA, rendererB;
  boost::intrusive_ptr<CMaterial> materialA, materialA2, materialB;
  boost::intrusive_ptr<CVertexStreams> positions;
};

TEST_F(BatchingTest, TwoSmallDrawsBecomeOneDrawAtTheFlush) {
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver->setMaterial(materialA, 0, nullptr);
  // The material asked for is not the one made current: the batch material takes its place, and
  // the driver keeps a copy of the requested one for draws that cannot be batched.
  EXPECT_EQ(driver->getBatchMaterial(), baker->batchMaterial);
  EXPECT_EQ(driver->getCurrentMaterial(), baker->batchMaterial.get());
  EXPECT_EQ(driver->getCurrentTechnique(), 0);
  ASSERT_NE(driver->getKeptMaterialCopy(), nullptr);

  core::CMatrix4<float> moved(core::CMatrix4<float>::EM4CONST_IDENTITY);
  moved.setTranslation(core::vector3d<float>(1, 2, 3));
  driver->setTransform(ETS_WORLD, moved);
  // 99 vertices are 33 triangles, few enough to be collected. The second draw must then start at
  // vertex 99 and triangle 33 of the append buffer.
  driver->draw(positions, triangles(99), nullptr, nullptr);
  driver->setMaterial(materialA2, 0, nullptr);  // compatible: the batch goes on
  driver->draw(positions, triangles(99), nullptr, nullptr);
  // Up to here there are only bake requests; nothing has been drawn yet.
  EXPECT_TRUE(driver->draws.empty());
  ASSERT_EQ(baker->bakes.size(), 2u);
  EXPECT_EQ(baker->bakes[0].vertexOffset, 0u);
  EXPECT_EQ(baker->bakes[1].vertexOffset, 99u);
  EXPECT_EQ(baker->bakes[1].triangleOffset, 33u);
  EXPECT_EQ(baker->bakes[1].primitives, 33u);
  EXPECT_FLOAT_EQ(baker->bakes[0].world[12], 1.0f);  // the baker applies the model transform

  driver->flush();
  ASSERT_EQ(driver->draws.size(), 1u);
  EXPECT_EQ(driver->draws[0].vertexCount, 198u);
  EXPECT_EQ(driver->draws[0].primitives.IndexCount, 198u);
  EXPECT_EQ(driver->draws[0].primitives.VertexEnd, 198u);
  // The model transform was already given to the baker, so the batch is drawn with the identity.
  // Drawing with the old matrix would move the vertices twice. The matrix set by the caller is put
  // back afterwards.
  EXPECT_TRUE(driver->draws[0].world.getDefinitelyIdentityMatrix());
  EXPECT_FLOAT_EQ(driver->getTransform(ETS_WORLD)[12], 1.0f);  // restored
  driver->flush();  // nothing pending: nothing drawn
  EXPECT_EQ(driver->draws.size(), 1u);
}

TEST_F(BatchingTest, LargeDrawGoesStraightThroughAfterThePendingBatch) {
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver->setMaterial(materialA, 0, nullptr);
  driver->draw(positions, triangles(99), nullptr, nullptr);
  // 201 vertices are too many to collect, while the 150 used in the full buffer test still are, so
  // the limit lies between the two.
  driver->draw(positions, triangles(201), nullptr, nullptr);
  ASSERT_EQ(driver->draws.size(), 2u);
  // The waiting batch has to be drawn before the large draw, which keeps the order in which the
  // caller issued them.
  EXPECT_EQ(driver->draws[0].vertexCount, 99u);   // the batch first
  EXPECT_EQ(driver->draws[1].primitives.VertexEnd, 201u);  // then the draw itself
  // Vertices that were not baked need the requested material, so its kept copy is current now
  // instead of the batch material.
  EXPECT_EQ(driver->getCurrentMaterial(), driver->getKeptMaterialCopy());
}

TEST_F(BatchingTest, LargeDrawLeavesTheBatchPendingWithOption0x200) {
  driver->setOption(IVideoDriver::EVDO_BATCHING | IVideoDriver::EVDO_BATCH_KEEP_PENDING, true);
  driver->setMaterial(materialA, 0, nullptr);
  driver->draw(positions, triangles(99), nullptr, nullptr);
  // With the second option the large draw overtakes the batch: the 201 vertices are drawn at once,
  // and the 99 issued earlier follow at the flush. Callers that set it must not depend on the
  // order of these draws.
  driver->draw(positions, triangles(201), nullptr, nullptr);
  ASSERT_EQ(driver->draws.size(), 1u);
  EXPECT_EQ(driver->draws[0].primitives.VertexEnd, 201u);
  EXPECT_EQ(driver->getCurrentMaterial(), baker->batchMaterial.get());  // made current again
  driver->flush();
  ASSERT_EQ(driver->draws.size(), 2u);
  EXPECT_EQ(driver->draws[1].vertexCount, 99u);
}

TEST_F(BatchingTest, LinesAnd32BitIndicesAreNeverBatched) {
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver->setMaterial(materialA, 0, nullptr);
  CPrimitiveStream lines = triangles(10);
  lines.PrimitiveType = EPT_LINES;
  driver->draw(positions, lines, nullptr, nullptr);
  CPrimitiveStream wide = triangles(9);
  // Nine indices of 4 bytes make 36. The draw is small and made of triangles, so only the index
  // width keeps it out of the batch.
  wide.IndexBuffer = driver->createBuffer(EBT_INDEX, EBU_STATIC, 36, nullptr, false);
  wide.IndexType = EIT_32BIT;
  driver->draw(positions, wide, nullptr, nullptr);
  EXPECT_EQ(driver->draws.size(), 2u);
  EXPECT_TRUE(baker->bakes.empty());
}

TEST_F(BatchingTest, QuadsHaveNoTriangleFormAndAreDrawnUnbatched) {
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver->setMaterial(materialA, 0, nullptr);
  for (unsigned short type : {EPT_QUADS, EPT_QUAD_STRIP}) {
    // Eight vertices are well below the size limit, which leaves the primitive type as the reason
    // for drawing directly. The type must reach the driver unchanged.
    CPrimitiveStream quads = triangles(8);
    quads.PrimitiveType = type;
    driver->draw(positions, quads, nullptr, nullptr);
  }
  ASSERT_EQ(driver->draws.size(), 2u);
  EXPECT_EQ(driver->draws[0].primitives.PrimitiveType, EPT_QUADS);
  EXPECT_TRUE(baker->bakes.empty());
}

TEST_F(BatchingTest, MaterialChangeAndBatchingOffFlush) {
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver->setMaterial(materialA, 0, nullptr);
  driver->draw(positions, triangles(30), nullptr, nullptr);
  driver->setMaterial(materialB, 0, nullptr);  // not compatible: the batch is drawn
  ASSERT_EQ(driver->draws.size(), 1u);
  EXPECT_EQ(driver->draws[0].vertexCount, 30u);

  // materialB cannot join the batch of materialA, but its shader has a baker too, so this draw
  // starts a batch of its own. That is why the count below still stands at one.
  driver->draw(positions, triangles(30), nullptr, nullptr);
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);  // setting again: nothing drawn
  driver->setOption(0x200, false);                       // other bits: nothing drawn
  EXPECT_EQ(driver->draws.size(), 1u);
  driver->setOption(IVideoDriver::EVDO_BATCHING, false);  // off: the batch is drawn
  EXPECT_EQ(driver->draws.size(), 2u);
}

TEST_F(BatchingTest, FlushMovesAlongTheRingAndReconfiguresANewLayout) {
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver->setMaterial(materialA, 0, nullptr);
  scene::CAppendMeshBuffer* first = driver->getCurrentAppendBuffer();
  driver->draw(positions, triangles(30), nullptr, nullptr);
  driver->flush();
  scene::CAppendMeshBuffer* second = driver->getCurrentAppendBuffer();
  // The flush moves on to the other of the two append buffers. The layout flag is set because that
  // buffer has not been configured yet.
  EXPECT_NE(first, second);
  EXPECT_EQ(driver->getAppendBufferCount(), 2u);
  EXPECT_NE(driver->getInternalFlags() & IVideoDriver::EVDIF_APPEND_LAYOUT_CHANGED, 0u);
  // Earlier calls have configured a buffer already, so the test compares with the count at this
  // point instead of a fixed number.
  const int configures = baker->configures;
  driver->draw(positions, triangles(30), nullptr, nullptr);  // fits: no flush, no new layout yet
  driver->setMaterial(materialA2, 0, nullptr);               // compatible: lays out the new buffer
  EXPECT_EQ(baker->configures, configures + 1);
  EXPECT_EQ(driver->getInternalFlags() & IVideoDriver::EVDIF_APPEND_LAYOUT_CHANGED, 0u);
}

TEST_F(BatchingTest, FullBufferFlushesBeforeAppending) {
  driver->setOption(IVideoDriver::EVDO_BATCHING, true);
  driver->setMaterial(materialA, 0, nullptr);
  // 8 KiB of 16-bit indices hold 4096 indices: 27 draws of 150 fit, the 28th does not.
  for (int i = 0; i < 28; ++i) driver->draw(positions, triangles(150), nullptr, nullptr);
  ASSERT_EQ(driver->draws.size(), 1u);
  EXPECT_EQ(driver->draws[0].primitives.IndexCount, 27u * 150u);
}

TEST_F(BatchingTest, WithoutBatchingMaterialsCommitDirectly) {
  // A null material clears the current one, and the technique given with it is dropped: 3 is
  // passed, yet 255 is read back.
  driver->setMaterial(nullptr, 3, nullptr);
  EXPECT_EQ(driver->getCurrentMaterial(), nullptr);
  EXPECT_EQ(driver->getCurrentTechnique(), 255);
  EXPECT_EQ(driver->getLastCommittedMaterial(), nullptr);
  driver->setMaterial(materialA, 0, nullptr);
  EXPECT_EQ(driver->getLastCommittedMaterial(), materialA.get());
  EXPECT_EQ(materialA->ParametersDirty & 1u, 0u);  // committed: technique 0 clean
  // The same 30 vertices would be collected with batching on; here they are drawn at once, and no
  // baker is set.
  driver->draw(positions, triangles(30), nullptr, nullptr);
  EXPECT_EQ(driver->draws.size(), 1u);
  EXPECT_FALSE(driver->getBatchBaker());
}

}  // namespace

namespace {

// Commits one texture through a driver created for forced commits and checks both the single point
// that is drawn and that the caller's state comes back. The inner block ends before
// driver->drop(), so the shader, renderer, database and texture references held here are gone
// while the driver still exists.
TEST(ForceCommit, TextureIsDrawnOnceAsAPointWithItsTypeAsTechnique) {
  strova::init();
  CRecordingVideoDriver* driver =
      new CRecordingVideoDriver(CRecordingVideoDriver::ERF_DRAWING, nullptr, IVideoDriver::EVDC_FORCE_COMMIT);
  // The creation flag alone switches the option on; no setOption call is needed.
  EXPECT_NE(driver->getOptions() & IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES, 0u);
  {
    // The built-in force-commit renderer, from the driver's own manager: one texture
    // parameter per texture type, at that id, and a technique per texture type.
    std::vector<SShaderParameterDef> maps;
    // The last argument is the parameter's id, so Map0 to Map3 get ids 0 to 3. The loop further
    // down checks that the renderer keeps this numbering.
    for (unsigned int i = 0; i < 4; ++i)
      maps.emplace_back(core::SSharedString(("Map" + std::to_string(i)).c_str(), true), EPST_TEXTURE,
                        ESPVT_SAMPLER2D, 255, 1, i);
    boost::intrusive_ptr<IShader> shader(new kestrtest::CTableShader(0, "force", driver, {}, {}, maps));
    const char* const forceCommitName =
        getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr))[IVideoDriver::ForceCommitMaterialType];
    test::ColladaDatabaseDouble effects(*driver->getMaterialRendererManager(), shader);
    effects.addEffect("./DefaultEffects.bdae", forceCommitName, {"T0", "T1", "T2", "T3"});
    const uint16_t forceCommit = driver->getMaterialRendererManager()->createMaterialRenderer(
        static_cast<E_MATERIAL_TYPE>(IVideoDriver::ForceCommitMaterialType));
    // 0xffff is the result for a renderer that could not be created, and must not be used as an
    // index.
    ASSERT_NE(forceCommit, 0xffff);
    const boost::intrusive_ptr<CMaterialRenderer> renderer =
        driver->getMaterialRendererManager()->getMaterialRenderers().get(forceCommit);
    for (unsigned int i = 0; i < 4; ++i)
      EXPECT_EQ(renderer->getParameterID(("Map" + std::to_string(i)).c_str()), i);

    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = desc.Height = 8;
    boost::intrusive_ptr<ITexture> texture = driver->createTexture("uploaded", desc);
    ASSERT_TRUE(texture);
    // Counted before the commit, so that a reference left behind on the force-commit material
    // would show up afterwards.
    const int references = texture->getReferenceCount();
    boost::intrusive_ptr<CMaterial> current = CMaterial::allocate(renderer, "current", 0);
    // A material with technique 2 is current before the commit, which gives the test something
    // definite to find restored.
    driver->setMaterial(current, 2, nullptr);
    // Batching is on to show that the point is still drawn at once and that the option is set
    // again afterwards.
    driver->setOption(IVideoDriver::EVDO_BATCHING, true);

    driver->forceCommitTexture(texture);
    ASSERT_EQ(driver->draws.size(), 1u);
    EXPECT_EQ(driver->draws[0].renderer, forceCommitName);
    EXPECT_EQ(driver->draws[0].primitives.PrimitiveType, EPT_POINTS);
    EXPECT_EQ(driver->draws[0].primitives.IndexCount, 1u);
    EXPECT_EQ(driver->draws[0].vertexCount, 1u);
    // The technique index is the texture type itself, so the renderer needs one technique per
    // type, in the order of the enumeration.
    EXPECT_EQ(driver->draws[0].technique, ETT_2D);
    EXPECT_NE(driver->draws[0].material, current.get());
    // Everything as it was: material, technique, batching, and no reference on the texture.
    EXPECT_EQ(driver->getCurrentMaterial(), current.get());
    EXPECT_EQ(driver->getCurrentTechnique(), 2);
    EXPECT_NE(driver->getOptions() & IVideoDriver::EVDO_BATCHING, 0u);
    EXPECT_EQ(texture->getReferenceCount(), references);

    // The same call with the option cleared must add no draw, so the count stays at one.
    driver->setOption(IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES, false);
    driver->forceCommitTexture(texture);  // option off: nothing
    EXPECT_EQ(driver->draws.size(), 1u);
    current.reset();
  }
  driver->drop();
  strova::exit();
}

}  // namespace
