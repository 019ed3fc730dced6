// The vertex batch of the engine render handler on Mesa: how runs join in the store, when
// the batch flushes and grows, append mode keeping earlier batches in the buffer, the
// diffuse-colour rule for alpha textures and the wire-frame state, each drawn through the
// OpenGL ES 2 driver and read back with glReadPixels.
#include <string>
#include <vector>

#include "swfcore/batch_fixture.h"

namespace swfcore {
namespace {

using boost::intrusive_ptr;
using namespace strova;
using namespace strova::video;
typedef BufferedRenderer::Vertex Vertex;

class BufferedRendererGLTest : public test::BatchGLFixture {};
using test::captureLog;
using test::logLines;

TEST_F(BufferedRendererGLTest, TwoStripsJoinByRepeatedVerticesAndDrawOnce) {
  m_batch->queueBuffer(run(named(100, 3)), EPT_TRIANGLE_STRIP);
  m_batch->queueBuffer(run(named(200, 4)), EPT_TRIANGLE_STRIP);
  EXPECT_EQ((std::vector<float>{100, 101, 102, 102, 200, 200, 201, 202, 203, 203}), storeNames(0, 10));
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), indices());
  EXPECT_EQ(10u, m_batch->m_primitives.VertexEnd);
  EXPECT_EQ(10u, m_batch->m_streams->getVertexCount());

  // Two separate rectangles in one strip batch: one draw, both filled, the gap between
  // them left clear by the joining triangles.
  m_batch->rewind();
  m_batch->m_texture = texture(EPF_R8G8B8A8, {255, 255, 255, 255});
  calls().clear();
  begin();
  m_batch->queueBuffer(run(rect(2, 2, 20, 30, test::rgba(255, 0, 0, 255))), EPT_TRIANGLE_STRIP);
  m_batch->queueBuffer(run(rect(40, 2, 60, 30, test::rgba(0, 0, 255, 255))), EPT_TRIANGLE_STRIP);
  m_batch->flush();
  const std::vector<uint8_t> screen = end();
  EXPECT_EQ(1u, draws());
  // A white texture: each rectangle shows its vertex colour.
  EXPECT_EQ(test::rgba(255, 0, 0, 255), pixel(screen, Width, 10, 16));
  EXPECT_EQ(test::rgba(0, 0, 255, 255), pixel(screen, Width, 50, 16));
  EXPECT_EQ(test::rgba(0, 0, 0, 255), pixel(screen, Width, 30, 16));
  EXPECT_EQ(0u, m_batch->m_streams->getVertexCount());
}

TEST_F(BufferedRendererGLTest, FlushesWhenTheRunChangesKindOrFillsTheStore) {
  struct Case {
    const char* name;
    int firstKind;   // 0 strip, 1 indexed triangles
    int firstCount;  // vertices
    int secondKind;
    int secondCount;
    unsigned int drawsBeforeSecond;
  };
  // The store holds 1024 vertices: a strip of n needs written + n + 2.
  const Case cases[] = {
      {"a strip after indexed triangles", 1, 3, 0, 4, 1},
      {"indexed triangles after a strip", 0, 4, 1, 3, 1},
      // The first strip leaves 501 vertices (its last one repeated).
      {"a strip reaching the capacity exactly", 0, 500, 0, 1024 - 501 - 2, 1},
      {"a strip just below the capacity", 0, 500, 0, 1024 - 501 - 3, 0},
      {"two strips", 0, 4, 0, 4, 0},
  };
  const uint16_t triangle[3] = {0, 1, 2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_batch.reset(new BufferedRenderer(driver()));
    m_batch->createBlendModeMaterial(m_material->Renderer, 0, "BaseTechnique");
    calls().clear();
    begin();
    const auto queue = [&](int kind, int count) {
      if (kind == 0)
        m_batch->queueBuffer(run(named(0, count)), EPT_TRIANGLE_STRIP);
      else
        m_batch->queueIndexedTriangles(run(named(0, count)), triangle, 3);
    };
    queue(c.firstKind, c.firstCount);
    queue(c.secondKind, c.secondCount);
    EXPECT_EQ(c.drawsBeforeSecond, draws());
    m_batch->flush();
    EXPECT_EQ(c.drawsBeforeSecond + 1, draws());
    end();
  }
}

TEST_F(BufferedRendererGLTest, AFlushOfNothingDrawsNothingAndAFullRunGrowsTheStore) {
  calls().clear();
  m_batch->flush();
  EXPECT_EQ(0u, draws());
  EXPECT_EQ(0u, calls().count("glUseProgram"));

  m_batch->queueBuffer(run(named(0, 2000)), EPT_TRIANGLE_STRIP);
  EXPECT_EQ(2002, m_batch->m_capacity);
  EXPECT_EQ(0u, draws());  // growing happens right after the (empty) flush
  EXPECT_EQ((std::vector<float>{0, 1, 1998, 1999, 1999}),
            (std::vector<float>{m_batch->m_vertex_store[0].m_x, m_batch->m_vertex_store[1].m_x,
                                m_batch->m_vertex_store[1998].m_x, m_batch->m_vertex_store[1999].m_x,
                                m_batch->m_vertex_store[2000].m_x}));
  m_batch->set_buffer_capacity(render_handler::BUFFER_RESTART, 100);
  EXPECT_EQ(2002, m_batch->m_capacity);  // never shrinks
}

TEST_F(BufferedRendererGLTest, AppendModeKeepsEarlierBatchesInTheBuffer) {
  m_batch->set_buffer_capacity(render_handler::BUFFER_APPEND, 0);
  m_batch->m_texture = texture(EPF_R8G8B8A8, {255, 255, 255, 255});
  begin();
  m_batch->queueBuffer(run(rect(2, 2, 20, 30, test::rgba(255, 0, 0, 255))), EPT_TRIANGLE_STRIP);
  m_batch->flush();
  EXPECT_EQ(5, m_batch->m_batch_start);  // four vertices and the repeated last one
  m_batch->queueIndexedTriangles(run(rect(40, 2, 60, 30, test::rgba(0, 0, 255, 255))),
                                 std::vector<uint16_t>{0, 1, 2, 2, 1, 3}.data(), 6);
  // The second batch's indices start at 0 and its vertices follow the first batch's.
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 1, 3}), indices());
  EXPECT_EQ(40.0f * 20, m_batch->m_vertex_store[5].m_x);
  EXPECT_EQ(2.0f * 20, m_batch->m_vertex_store[0].m_x);
  EXPECT_EQ(9u, m_batch->m_streams->getVertexCount());
  m_batch->flush();
  const std::vector<uint8_t> screen = end();
  EXPECT_EQ(9, m_batch->m_batch_start);
  // Both rectangles drew their own vertices (the second through the moved offset).
  EXPECT_EQ(test::rgba(255, 0, 0, 255), pixel(screen, Width, 10, 16));
  EXPECT_EQ(test::rgba(0, 0, 255, 255), pixel(screen, Width, 50, 16));
  EXPECT_EQ(test::rgba(0, 0, 0, 255), pixel(screen, Width, 30, 16));
  m_batch->rewind();
  EXPECT_EQ(0, m_batch->m_batch_start);
  EXPECT_EQ(0u, m_batch->m_streams->getVertexCount());
}

TEST_F(BufferedRendererGLTest, AnAlphaTextureDrawsWithAWhiteDiffuseAndOthersWithNone) {
  const uint32_t colour = test::rgba(255, 128, 0, 255);
  struct Case {
    const char* name;
    E_PIXEL_FORMAT format;
    std::vector<uint8_t> texel;
    SColorf diffuse;
    uint32_t drawn;  // (texture + diffuse) x vertex colour
  };
  const Case cases[] = {
      {"alpha", EPF_A8, {255}, SColorf(1, 1, 1, 0), colour},
      {"colour", EPF_R8G8B8A8, {0, 255, 255, 255}, SColorf(0, 0, 0, 0), test::rgba(0, 128, 0, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_batch->m_texture = texture(c.format, c.texel);
    ASSERT_TRUE(m_batch->m_texture);
    begin();
    m_batch->queueBuffer(run(rect(0, 0, Width, Height, colour)), EPT_TRIANGLE_STRIP);
    m_batch->flush();
    const std::vector<uint8_t> screen = end();
    const SColorf d = diffuse();
    EXPECT_EQ(c.diffuse.r, d.r);
    EXPECT_EQ(c.diffuse.g, d.g);
    EXPECT_EQ(c.diffuse.b, d.b);
    EXPECT_EQ(c.diffuse.a, d.a);
    EXPECT_TRUE(near(c.drawn, pixel(screen, Width, 32, 16), 2)) << std::hex << pixel(screen, Width, 32, 16);
  }
  // Without a texture the parameter keeps its last value.
  m_batch->m_blend_materials[0].m_material->setParameterCvt(m_batch->m_blend_materials[0].m_color_param, 0u,
                                                            SColorf(0.5f, 0.5f, 0.5f, 0.5f));
  m_batch->m_texture = nullptr;
  m_batch->queueBuffer(run(rect(0, 0, 4, 4, colour)), EPT_TRIANGLE_STRIP);
  m_batch->flush();
  EXPECT_EQ(0.5f, diffuse().r);
}

TEST_F(BufferedRendererGLTest, WireFrameDrawsWithModeSixteensMaterialInLines) {
  m_batch->createBlendModeMaterial(m_material->Renderer, 16, "BaseTechnique");
  m_batch->m_blend_mode = 3;  // a mode without a material of its own
  EXPECT_EQ(m_batch->m_blend_materials[0].m_material, m_batch->current_material().m_material);
  m_batch->set_wire_frame(true);
  EXPECT_EQ(m_batch->m_blend_materials[16].m_material, m_batch->current_material().m_material);
  m_batch->queueBuffer(run(rect(0, 0, 4, 4, test::rgba(255, 255, 255, 255))), EPT_TRIANGLE_STRIP);
  m_batch->flush();
  const CMaterialRenderer& renderer = *m_batch->m_blend_materials[16].m_renderer;
  const detail::renderpass::SRenderState& state =
      renderer.getTechnique(m_batch->m_blend_materials[16].m_material->getTechnique()).Passes[0].RenderState;
  EXPECT_EQ(unsigned(EPM_LINE), unsigned(state.PolygonModeFront));
  EXPECT_EQ(unsigned(EPM_LINE), unsigned(state.PolygonModeBack));
  EXPECT_EQ(0u, unsigned(state.BlendEnable));
  EXPECT_EQ(0u, unsigned(state.DepthTestEnable));
  EXPECT_EQ(1.0f, state.LineWidth);
}

TEST_F(BufferedRendererGLTest, AnUnknownTechniqueIsLoggedAndKeepsTheFirst) {
  logLines().clear();
  register_log_callback(&captureLog);
  m_batch->createBlendModeMaterial(m_material->Renderer, 2, "overlay");
  ASSERT_EQ(1u, logLines().size());
  EXPECT_EQ("unsupported blend mode technique: overlay\n", logLines()[0]);
  ASSERT_TRUE(m_batch->m_blend_materials[2].m_material);
  EXPECT_EQ(0, m_batch->m_blend_materials[2].m_material->getTechnique());
  EXPECT_NE(0xffff, m_batch->m_blend_materials[2].m_texture_param);
  EXPECT_NE(0xffff, m_batch->m_blend_materials[2].m_color_param);
}

}  // namespace
}  // namespace swfcore

namespace swfcore {
namespace {

// 16-bit indices reach 65536 vertices: a batch in a larger store flushes before it would
// pass them, and a run that alone passes them is refused with a log line.
TEST_F(BufferedRendererGLTest, ABatchNeverHoldsMoreVerticesThanSixteenBitIndicesReach) {
  m_batch->set_buffer_capacity(render_handler::BUFFER_RESTART, 70000);
  calls().clear();
  unsigned int most = 0;
  for (int i = 0; i < 20; ++i) {
    m_batch->queueBuffer(run(named(0, 4000)), EPT_TRIANGLE_STRIP);
    if (m_batch->m_primitives.VertexEnd > most) most = m_batch->m_primitives.VertexEnd;
  }
  EXPECT_LE(most, 65536u);
  EXPECT_EQ(1u, draws());
  logLines().clear();
  register_log_callback(&captureLog);
  m_batch->flush();
  m_batch->queueBuffer(run(named(0, 70000)), EPT_TRIANGLE_STRIP);
  EXPECT_EQ(0u, m_batch->m_streams->getVertexCount());
  ASSERT_EQ(1u, logLines().size());
  EXPECT_EQ("BufferedRenderer: a run of 70000 vertices cannot be indexed with 16 bits\n", logLines()[0]);
}

}  // namespace
}  // namespace swfcore
