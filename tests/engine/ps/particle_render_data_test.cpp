// The render-data model of the asset particle systems: billboard and mesh bakes against
// numpy (particle_bake_oracle.py), the block bake against the per-particle one, the spin's
// sine and cosine, the camera-only corners, the back-to-front sort and box,
// the drawn count held to the index buffer and 16-bit indices, and the client buffer.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/video/material/RendererFixture.h"
#include "ps/PClassicModels.h"
#include "ps/PClassicMotionModels.h"
#include "ps/PEmitterModel.h"
#include "ps/PForcesModel.h"
#include "ps/PRenderDataBillboardModel.h"
#include "ps/PSManager.h"
#include "ps/SNPSModels.h"
#include "ps/SNPSMotionModels.h"
#include "scene/mesh/CMeshBuffer.h"
#include "support/OracleJson.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace ps {
namespace {

using boost::intrusive_ptr;
using core::vector3df;

// The nine model slots are fixed and `Render` is the one that varies, so tests of different bakes
// share the same simulation types. The result is a raw pointer; each caller puts it straight into
// a `unique_ptr`.
template <typename Render>
IParticleSystem<SNPSParticle>* newerSystem() {
  return PSManager::getInstance().createParticleSystem<
      SNPSParticle, SNPSGenerationModel<SNPSParticle>, SNPSSizeModel<SNPSParticle>, SNPSColorModel<SNPSParticle>,
      PEmitterModel<SNPSParticle>, SNPSMotionModel<SNPSParticle>, PForcesModel<SNPSParticle>,
      SNPSSpinModel<SNPSParticle>, SNPSLifeModel<SNPSParticle>, Render>();
}
// Same shape as `newerSystem` for the classic record type. The order of the slots has to match the
// one `createParticleSystem` takes, since they are bound by position.
template <typename Render>
IParticleSystem<SParticle>* classicSystem() {
  return PSManager::getInstance().createParticleSystem<
      SParticle, PGenerationModel<SParticle>, PSizeModel<SParticle>, PColorModel<SParticle>, PEmitterModel<SParticle>,
      PMotionModel<SParticle>, PForcesModel<SParticle>, PSpinModel<SParticle>, PLifeModel<SParticle>, Render>();
}

// One mask serves both the template's streams and the render streams, so a baked vertex has the
// same layout as a template vertex.
const unsigned kMask = (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0) | (1u << video::EVA_NORMAL) |
                       (1u << video::EVA_COLOR0);
// Position 12, uv 8, normal 12, colour 4: 36 bytes a vertex, 144 a quad. The readers below rely on
// these offsets, for example the uv at byte 12.
const unsigned kStride = 12 + 8 + 12 + 4;

// Both sides hold 16 floats, so the 64 bytes are copied as they lie, without a transpose; glm's
// translation lands in elements 12 to 14. The constructor tag skips a fill that the copy would
// overwrite anyway.
core::CMatrix4<float> toMatrix(const glm::mat4& m) {
  core::CMatrix4<float> out(core::CMatrix4<float>::EM4CONST_NOTHING);
  std::memcpy(out.pointer(), glm::value_ptr(m), 64);
  return out;
}
std::vector<double> numbersOf(const core::CMatrix4<float>& m) { return std::vector<double>(m.pointer(), m.pointer() + 16); }

// Owns the template mesh, the material and the byte vectors behind the buffers. A test builds a
// template, sets `MaxParticles`, calls `attach`, adds particles, bakes with `getRenderData` and
// then reads the result back out of `renderBytes`.
class ParticleRenderData : public video::test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    material = video::CMaterial::allocate(
        renderer("r", {{"t", {{shader(1, 0, 0), video::detail::renderpass::SRenderState()}}}}, {}, {}, 1), "m", 0);
  }
  // The material and mesh are released before the base tears down, so these references do not
  // outlive what the base class set up.
  void TearDown() override {
    material = nullptr;
    mesh = nullptr;
    RendererFixture::TearDown();
  }

  // The buffer works on the vector's own memory: the tests see the baked vertices by reading
  // `renderBytes` directly. The vector therefore must not be resized or destroyed while a buffer
  // over it is still in use.
  intrusive_ptr<video::IBuffer> memoryBuffer(video::E_BUFFER_TYPE type, std::vector<unsigned char>& bytes) {
    return m_driver->createBuffer(type, video::EBU_STATIC, static_cast<unsigned>(bytes.size()), bytes.data(), false);
  }

  // A template of the given corner positions (interleaved position, uv, normal, colour),
  // indexed by `indices`.
  void makeTemplate(const std::vector<vector3df>& corners, const std::vector<uint16_t>& indices) {
    // Everything but the position stays zero. The billboard uvs do not depend on it: the
    // camera-facing test reads uvs of 0 and 1 from a template whose uvs are all zero.
    templateBytes.assign(corners.size() * kStride, 0);
    for (size_t i = 0; i < corners.size(); ++i) std::memcpy(&templateBytes[i * kStride], &corners[i], 12);
    intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(kMask);
    streams->setupStreams(memoryBuffer(video::EBT_VERTEX, templateBytes), kMask);
    streams->setVertexCount(static_cast<unsigned>(corners.size()));
    // Two bytes per index, matching `uint16_t`.
    indexBytes.assign(indices.size() * 2, 0);
    std::memcpy(indexBytes.data(), indices.data(), indexBytes.size());
    video::CPrimitiveStream primitives;
    primitives.IndexBuffer = memoryBuffer(video::EBT_INDEX, indexBytes);
    // `attach` multiplies this count by the number of copies: 6 for the quad, 3 for the triangle
    // of the mesh test.
    primitives.IndexCount = static_cast<unsigned>(indices.size());
    mesh = new scene::CMeshBuffer(streams, primitives, 0);
  }
  // Two triangles sharing the diagonal from corner 0 to corner 2, so one particle costs 4 vertices
  // and 6 indices. The expected counts in the tests follow from these two numbers.
  void makeQuad() {
    makeTemplate({vector3df(-1, 1, 0), vector3df(-1, -1, 0), vector3df(1, -1, 0), vector3df(1, 1, 0)},
                 {0, 1, 2, 0, 2, 3});
  }

  // Hands the system the template, the material and an index buffer of `quads` copies,
  // inits it and gives its render streams a buffer for `vertices` vertices.
  template <typename P>
  void attach(IParticleSystem<P>* s, unsigned quads, unsigned vertices) {
    *static_cast<scene::CMeshBuffer**>(s->getParameter("RenderMesh")) = mesh.get();
    *static_cast<intrusive_ptr<video::CMaterial>*>(s->getParameter("RenderMaterial")) = material;
    // Sized in bytes: 3 quads of 6 indices take 3 * 6 * 2 = 36. This capacity also caps the drawn
    // count, so a test can limit drawing through `quads` alone.
    outIndices.assign(quads * mesh->getPrimitiveStream().IndexCount * 2, 0);
    *static_cast<intrusive_ptr<video::IBuffer>*>(s->getParameter("OutIndexBuffer")) =
        memoryBuffer(video::EBT_INDEX, outIndices);
    // Has to follow the three parameters above: without a mesh and material, `init` creates no
    // render streams, and the call on them below would go through a null pointer. The mesh is
    // passed as a raw pointer, so the fixture's reference is what keeps it alive.
    s->init();
    // The earlier contents are dropped and the storage may move. A system attached before this
    // call must not be baked again through its old buffer.
    renderBytes.assign(vertices * kStride, 0);
    s->getRenderVertexStreams()->setupStreams(memoryBuffer(video::EBT_VERTEX, renderBytes), kMask);
  }
  // `getParameter` returns the address of the stored value, so writing through it changes the
  // matrix the next bake uses.
  template <typename P>
  void setView(IParticleSystem<P>* s, const core::CMatrix4<float>& view) {
    std::memcpy(s->getParameter("ViewMatrix"), &view, sizeof(view));
  }

  // Copied out with `memcpy` because the storage is plain bytes. The index counts vertices, not
  // particles: particle `i` of a quad bake starts at vertex `4 * i`.
  vector3df vertexPosition(unsigned v) const {
    vector3df p;
    std::memcpy(&p, &renderBytes[v * kStride], 12);
    return p;
  }
  core::vector2df vertexUV(unsigned v) const {
    core::vector2df t;
    std::memcpy(&t, &renderBytes[v * kStride + 12], 8);
    return t;
  }
  // `count` is in vertices and is not checked against the buffer, so it must not exceed the vertex
  // count given to `attach`.
  std::vector<vector3df> positions(unsigned count) const {
    std::vector<vector3df> out;
    for (unsigned v = 0; v < count; ++v) out.push_back(vertexPosition(v));
    return out;
  }

  intrusive_ptr<video::CMaterial> material;
  intrusive_ptr<scene::CMeshBuffer> mesh;
  // Backing storage for the buffers made by `memoryBuffer`; kept as members so that it lasts as
  // long as the test using them.
  std::vector<unsigned char> templateBytes, indexBytes, outIndices, renderBytes;
};

struct SBillboardCase {
  bool Lock0, Lock1, LocalAxes, Align;
};

// The loop asserts just the counts and records each case's inputs and baked output. Agreement with
// the oracle is judged once, by the `check` after the last case.
TEST_F(ParticleRenderData, BillboardBakesAgreeWithNumpy) {
  makeQuad();
  const core::CMatrix4<float> view =
      toMatrix(glm::lookAt(glm::vec3(3, 4, 9), glm::vec3(0.5f, 0, -1), glm::vec3(0.1f, 1, 0)));
  const core::CMatrix4<float> world =
      toMatrix(glm::rotate(glm::translate(glm::mat4(1), glm::vec3(1, 2, 3)), 0.7f, glm::vec3(0.3f, 1, 0.2f)));
  const SBillboardCase cases[] = {
      {false, false, false, false}, {true, false, false, false}, {true, true, true, false}, {false, true, false, true}};
  kestrtest::OracleJson file;
  // The generator is seeded once and runs on through the cases, so each case gets different
  // particles. The drawn values are written to the rows, so the oracle sees exactly what was
  // baked, whatever order the compiler evaluates the `u(rng)` arguments in.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  for (const SBillboardCase& c : cases) {
    std::unique_ptr<IParticleSystem<SNPSParticle>> s(newerSystem<PBillboardRenderDataModel<SNPSParticle>>());
    // The system is given a pointer to the matrix, so `world` is declared outside the loop and
    // outlives each system.
    s->setWorldMatrixPtr(&world);
    s->setParameter("MaxParticles", int32_t(500));
    attach(s.get(), 500, 2000);
    if (c.Lock0) s->lockAxis(0, vector3df(1, 0.2f, -0.3f));
    if (c.Lock1) s->lockAxis(1, vector3df(0.1f, 1, 0.4f));
    s->LocalAxes = c.LocalAxes;
    s->AlignToVelocity = c.Align;
    setView(s.get(), view);
    std::vector<double> rows;
    for (int i = 0; i < 500; ++i) {
      SNPSParticle p = makeNewbornSNPSParticle();
      p.Position = vector3df(u(rng), u(rng), u(rng)) * 5.0f;
      p.Velocity = vector3df(u(rng), u(rng), u(rng));
      // The offsets keep both extents positive: the width lies between 0.5 and 2.5, the height
      // between 0.2 and 2.2.
      p.Size = vector3df(1.5f + u(rng), 1.2f + u(rng), 0);
      // One particle in five has a zero angle, so a single bake mixes still and spinning quads.
      p.SpinAngle = i % 5 == 0 ? 0.0f : u(rng) * 3;
      // Left unnormalized, unlike the axes in the mesh test.
      p.SpinAxis = vector3df(u(rng), u(rng), u(rng));
      p.SpinPivot = vector3df(u(rng) * 0.3f, u(rng) * 0.3f, 0);
      // Picks a cell a quarter wide and half high, as left, top, right, bottom. For `i` = 3 it is
      // 0.75, 0.5, 1, 1; for `i` = 4 it is back to 0, 0, 0.25, 0.5.
      const float r[] = {0.25f * (i % 4), 0.5f * (i % 2), 0.25f * (i % 4) + 0.25f, 0.5f * (i % 2) + 0.5f};
      std::memcpy(p.TextureRect, r, sizeof(r));
      s->getParticles().push_back(p);
      // The 18 numbers are positional: the oracle script reads them in this order, so a change
      // here needs the same change there, and in the length used by the insert below.
      const double row[] = {p.Position.X, p.Position.Y, p.Position.Z, p.Velocity.X,  p.Velocity.Y,  p.Velocity.Z,
                            p.Size.X,     p.Size.Y,     p.SpinAngle,  p.SpinAxis.X,  p.SpinAxis.Y,  p.SpinAxis.Z,
                            p.SpinPivot.X, p.SpinPivot.Y, r[0],        r[1],          r[2],          r[3]};
      rows.insert(rows.end(), row, row + 18);
    }
    // Runs the bake into `renderBytes`; the positions and uvs read below are stale before this
    // call. 500 quads give 500 * 6 = 3000 indices and 500 * 4 = 2000 vertices.
    PRenderData* data = s->getRenderData(0);
    ASSERT_EQ(data->PrimitiveStream.IndexCount, 3000u);
    ASSERT_EQ(data->RenderStreams->getVertexCount(), 2000u);
    std::vector<double> uvs;
    for (unsigned v = 0; v < 2000; ++v) {
      uvs.push_back(vertexUV(v).X);
      uvs.push_back(vertexUV(v).Y);
    }
    file.begin("billboard");
    file.numbers("view", numbersOf(view));
    file.numbers("world", numbersOf(world));
    file.integer("lock0", c.Lock0);
    file.integer("lock1", c.Lock1);
    file.integer("localAxes", c.LocalAxes);
    file.integer("align", c.Align);
    // Taken back from the system rather than from the literals above, so the oracle gets the axes
    // the bake used, including the initial ones where nothing was locked.
    file.points("axes", {s->LockAxes[0], s->LockAxes[1]});
    file.numbers("rows", rows);
    file.points("positions", positions(2000));
    file.numbers("texcoords", uvs);
    file.end();
  }
  EXPECT_TRUE(file.check("particle_bake_oracle.py", "billboards.json"));
}

// The bake of the packed quad layout (in blocks, over arrays) writes the bytes of the
// per-particle form, and leaves the bakers' scratch values as it does: both record types,
// block-edge counts, the axis settings, blocks where some, all or none of the particles
// spin (angles of 0 and -0 do not), colours at the extremes.
enum ESpins { SOME_SPIN, ALL_SPIN, NONE_SPIN };
// One setup for the byte comparison. It is run for both record types, and its fields also make up
// the random seed.
struct SBlockBakeCase {
  unsigned Count;
  bool Lock0, Lock1, LocalAxes, Align;
  ESpins Spins;
};

// Declared without a general body: a record type with no specialization fails at link time instead
// of being baked with unset extents.
template <typename P>
void setExtent(P& p, float sx, float sy);
// The classic size is a single number, so the second extent is dropped.
template <>
void setExtent(SParticle& p, float sx, float) {
  p.Size = sx;
}
// Pivot and texture rectangle are derived from the extents, so they differ between particles
// without further random draws. For `sx` = 1.5 and `sy` = 0.7 the pivot is (0.14, -0.45, 0.1) and
// the rectangle 0.15, 0.14, 0.85, 0.965.
template <>
void setExtent(SNPSParticle& p, float sx, float sy) {
  p.Size = vector3df(sx, sy, 0.5f);
  p.SpinPivot = vector3df(sy * 0.2f, -sx * 0.3f, 0.1f);
  const float r[] = {sx * 0.1f, sy * 0.2f, 1 - sx * 0.1f, 1 - sy * 0.05f};
  std::memcpy(p.TextureRect, r, sizeof(r));
}
// The pointer argument is never read; its type alone picks the overload, which lets the template
// below create either record from a null pointer.
SParticle newborn(SParticle*) { return makeNewbornSParticle(); }
SNPSParticle newborn(SNPSParticle*) { return makeNewbornSNPSParticle(); }

class BlockBake : public ParticleRenderData {
 protected:
  // Bakes the same particles twice into the same memory, first through `getRenderData`, then
  // through the per-particle form, and compares bytes and scratch values. A failed ASSERT leaves
  // just this helper, so the calling test goes on to its next case.
  template <typename P>
  void expectPerParticleBytes(const SBlockBakeCase& c, IParticleSystem<P>* s) {
    typedef PSBillboardPositionBaker<P> Position;
    typedef PSBillboardTexCoordsBaker<P> TexCoords;
    makeQuad();
    const core::CMatrix4<float> view =
        toMatrix(glm::lookAt(glm::vec3(-2, 5, 7), glm::vec3(0.5f, 0.2f, -1), glm::vec3(0.2f, 1, 0.1f)));
    const core::CMatrix4<float> world =
        toMatrix(glm::rotate(glm::translate(glm::mat4(1), glm::vec3(1, -2, 3)), 1.1f, glm::vec3(0.5f, 1, -0.2f)));
    s->setWorldMatrixPtr(&world);
    s->setParameter("MaxParticles", int32_t(c.Count));
    attach(s, c.Count, 4 * c.Count);
    if (c.Lock0) s->lockAxis(0, vector3df(1, 0.3f, -0.2f));
    if (c.Lock1) s->lockAxis(1, vector3df(-0.2f, 1, 0.5f));
    s->LocalAxes = c.LocalAxes;
    s->AlignToVelocity = c.Align;
    setView(s, view);
    const uint32_t colours[] = {0x00000000u, 0xffffffffu, 0xff000000u, 0x000000ffu, 0x80808080u, 0x7f00ff01u};
    // The two zeros compare equal but differ in the sign bit, so a test on the bits would wrongly
    // take -0 for a spin.
    const float still[] = {0.0f, -0.0f};
    // Covers both signs, a large angle that needs range reduction, the float nearest pi, and an
    // angle so small that its cosine is exactly 1 although it still counts as a spin.
    const float spinning[] = {0.7f, -2.9f, 1000.5f, 3.14159274f, 1e-30f};
    // The flags and the spin kind add up to at most 15 + 32 = 47, below 64, so different cases get
    // different seeds. Count 65 with `Lock1` and `Align` gives 4160 + 2 + 8 = 4170. Both record
    // types share the seed of their case.
    std::mt19937 rng(c.Count * 64 + c.Lock0 + 2 * c.Lock1 + 4 * c.LocalAxes + 8 * c.Align + 16 * c.Spins);
    std::uniform_real_distribution<float> u(-1, 1);
    for (unsigned i = 0; i < c.Count; ++i) {
      P p = newborn(static_cast<P*>(nullptr));
      p.Position = vector3df(u(rng), u(rng), u(rng)) * 20.0f;
      // Every seventh particle stands still: a zero velocity keeps a zero axis.
      p.Velocity = i % 7 == 3 ? vector3df() : vector3df(u(rng), u(rng), u(rng)) * 3.0f;
      // Particles 5, 16, 27 and so on get zero width, so quads collapsed to a line are compared
      // too.
      setExtent(p, i % 11 == 5 ? 0.0f : 1 + u(rng), 0.5f + u(rng) * 0.4f);
      // With `SOME_SPIN`, particles 0, 3, 6 and so on stand still, alternating between 0 and -0 by
      // the parity of `i`.
      const bool spins = c.Spins == ALL_SPIN || (c.Spins == SOME_SPIN && i % 3 != 0);
      p.SpinAngle = spins ? spinning[i % 5] : still[i % 2];
      // The zero x component falls on the particles that `SOME_SPIN` leaves still, so a spin about
      // an axis with this forced zero x is met in the `ALL_SPIN` cases.
      p.SpinAxis = vector3df(i % 3 == 0 ? 0.0f : u(rng), u(rng), u(rng));
      p.Color = video::SColor(colours[i % 6]);
      s->getParticles().push_back(p);
    }
    // The two bakes start from different fill values, 0xab here and 0xcd below. A byte that
    // neither of them writes then still differs, so equal buffers also show that no byte was
    // skipped.
    std::fill(renderBytes.begin(), renderBytes.end(), 0xab);
    PRenderData* data = s->getRenderData(0);
    ASSERT_EQ(data->RenderStreams->getVertexCount(), 4 * c.Count);
    // A copy is needed because the second bake writes over the same `renderBytes`.
    const std::vector<unsigned char> blocks = renderBytes;
    // The bakers keep their scratch values in static members, which the second bake overwrites;
    // they are saved here for the comparison at the end.
    const std::vector<vector3df> corners(Position::Position + 4, Position::Position + 8);
    const vector3df pivot = Position::Pivot;
    const video::SColor colour = PSBillboardColorBaker<P>::Color;
    const std::vector<core::vector2df> uv(TexCoords::TexCoords, TexCoords::TexCoords + 4);

    std::fill(renderBytes.begin(), renderBytes.end(), 0xcd);
    video::CParticleSystemBaker<P>::template bakeBillboardsPerParticle<Position, PSBillboardNormalBaker<P>, TexCoords,
                                                                      PSBillboardColorBaker<P>>(
        *s, *data->RenderStreams, c.Count, 4, view);
    ASSERT_EQ(renderBytes.size(), blocks.size());
    // The message turns the offset into a particle: byte 300 belongs to particle 300 / 144 = 2,
    // and 12 bytes into it, which is the uv of its first vertex.
    for (size_t b = 0; b < blocks.size(); ++b)
      ASSERT_EQ(blocks[b], renderBytes[b]) << "byte " << b << " (particle " << b / (4 * kStride) << ")";
    // With no particles there is no last quad whose scratch values could be compared.
    if (c.Count == 0) return;
    // `memcmp` asks for identical bits, so 0 and -0 count as different here, which a float
    // comparison would let pass.
    EXPECT_EQ(std::memcmp(corners.data(), Position::Position + 4, 4 * sizeof(vector3df)), 0);
    EXPECT_EQ(std::memcmp(&pivot, &Position::Pivot, sizeof(pivot)), 0);
    EXPECT_EQ(colour, PSBillboardColorBaker<P>::Color);
    EXPECT_EQ(std::memcmp(uv.data(), TexCoords::TexCoords, 4 * sizeof(core::vector2df)), 0);
  }
};

TEST_F(BlockBake, WritesThePerParticleBytes) {
  // Many counts lie next to multiples of 64, on both sides, with 0, 1, 3 and 7 for short runs. The
  // single particle of the first count-1 case is still, as 0 % 3 is 0; the `ALL_SPIN` case of
  // count 1 makes it spin.
  const SBlockBakeCase cases[] = {
      {0, false, false, false, false, SOME_SPIN},  {1, false, false, false, false, SOME_SPIN},
      {3, false, false, false, false, SOME_SPIN},  {63, false, false, false, true, SOME_SPIN},
      {64, true, false, false, false, SOME_SPIN},  {65, false, true, false, true, SOME_SPIN},
      {130, true, true, true, false, SOME_SPIN},   {131, true, false, true, true, SOME_SPIN},
      {201, false, false, false, true, SOME_SPIN}, {7, true, true, false, true, SOME_SPIN},
      {1, false, false, false, false, ALL_SPIN},   {70, false, false, false, false, ALL_SPIN},
      {133, false, true, false, true, ALL_SPIN},   {70, false, false, false, false, NONE_SPIN},
      {129, true, false, true, true, NONE_SPIN}};
  for (const SBlockBakeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.Count << " locks " << c.Lock0 << c.Lock1 << " local "
                                    << c.LocalAxes << " align " << c.Align << " spins " << c.Spins);
    {
      // The inner scope destroys this system before the classic one is attached and the shared
      // byte vectors are refilled.
      std::unique_ptr<IParticleSystem<SNPSParticle>> newer(newerSystem<PBillboardRenderDataModel<SNPSParticle>>());
      expectPerParticleBytes(c, newer.get());
    }
    std::unique_ptr<IParticleSystem<SParticle>> classic(classicSystem<PBillboardRenderDataModel<SParticle>>());
    expectPerParticleBytes(c, classic.get());
  }
}

// The spin's sine and cosine against the double-precision library: within 2 units in the
// last place up to |x| = 100, within 1e-7 up to 6000.
TEST(SpinSinCos, AgreesWithTheLibrary) {
  // 400001 samples from -100 to 100 in steps of 0.0005; the small term depending on `i % 7` shifts
  // them off an even grid.
  for (int i = -200000; i <= 200000; ++i) {
    const float x = i * 5e-4f + (i % 7) * 1e-6f;
    float s = 0, c = 0;
    sinCos(x, s, c);
    // The float is widened exactly, so the reference is the sine of the very value `sinCos`
    // received, and rounding of `x` is not charged to it.
    const double es = std::sin(static_cast<double>(x)), ec = std::cos(static_cast<double>(x));
    // The gap from the magnitude to the next float above; a sine or cosine never exceeds 1, so
    // stepping towards 2 always goes up. For 0.5 the gap is about 6e-8. Near a zero of the
    // function it shrinks with the value, which demands an accurate reduction of the angle there.
    const auto ulp = [](double v) {
      const float f = std::fabs(static_cast<float>(v));
      return static_cast<double>(std::nextafter(f, 2.0f) - f);
    };
    ASSERT_LE(std::fabs(s - es), 2 * ulp(es)) << x;
    ASSERT_LE(std::fabs(c - ec), 2 * ulp(ec)) << x;
  }
  // The bound is absolute for these large angles, so a result close to zero is not held to its own
  // last place.
  for (float x : {-6000.0f, -4321.123f, -1000.5f, 777.7f, 3000.25f, 5999.9f}) {
    float s = 0, c = 0;
    sinCos(x, s, c);
    EXPECT_NEAR(s, std::sin(static_cast<double>(x)), 1e-7) << x;
    EXPECT_NEAR(c, std::cos(static_cast<double>(x)), 1e-7) << x;
  }
}

// Three records go into one file: the classic system, then the newer one with the keep flag off
// and on. As with the billboards, the positions are judged by the final `check`.
TEST_F(ParticleRenderData, MeshBakesAgreeWithNumpy) {
  // Three vertices and three indices, so 40 particles need 120 of each. The corners have different
  // lengths and directions, so a swapped axis or scale shows up in the positions.
  makeTemplate({vector3df(0, 0, 1), vector3df(1, 0, 0), vector3df(0, 2, -1)}, {0, 1, 2});
  const core::CMatrix4<float> world = toMatrix(glm::rotate(glm::mat4(1), 0.4f, glm::vec3(1, 0.5f, 0)));
  kestrtest::OracleJson file;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1, 1);
  // Both kinds share one row of 19 numbers. The classic record has a single size and the row fills
  // in zero for direction and pivot, so the oracle can read either kind in the same way.
  auto particleRow = [](const vector3df& pos, const vector3df& vel, const vector3df& dir, const vector3df& size,
                        float a, const vector3df& axis, const vector3df& pivot) {
    return std::vector<double>{pos.X,  pos.Y,  pos.Z,  vel.X,  vel.Y,  vel.Z,  dir.X,   dir.Y,   dir.Z,  size.X,
                               size.Y, size.Z, a,      axis.X, axis.Y, axis.Z, pivot.X, pivot.Y, pivot.Z};
  };
  {
    std::unique_ptr<IParticleSystem<SParticle>> s(classicSystem<PGenericRenderDataModel<SParticle>>());
    s->setWorldMatrixPtr(&world);
    s->setParameter("MaxParticles", int32_t(40));
    attach(s.get(), 40, 120);
    std::vector<double> rows;
    for (int i = 0; i < 40; ++i) {
      SParticle p = makeNewbornSParticle();
      p.Position = vector3df(u(rng), u(rng), u(rng)) * 4.0f;
      p.Velocity = vector3df(u(rng), u(rng), u(rng));
      p.Size = 1 + u(rng) * 0.5f;
      p.SpinAngle = i % 3 == 0 ? -0.5f : u(rng) * 3;  // zero or negative: no spin
      // The mesh cases use unit axes, while the billboard cases pass raw ones.
      p.SpinAxis = normalized(vector3df(u(rng), u(rng), u(rng)));
      s->getParticles().push_back(p);
      const std::vector<double> row = particleRow(p.Position, p.Velocity, vector3df(), vector3df(p.Size, p.Size, p.Size),
                                                  p.SpinAngle, p.SpinAxis, vector3df());
      rows.insert(rows.end(), row.begin(), row.end());
    }
    ASSERT_EQ(s->getRenderData(0)->PrimitiveStream.IndexCount, 120u);
    file.begin("generic");
    file.integer("kind", 0);
    file.numbers("world", numbersOf(world));
    file.points("template", {vector3df(0, 0, 1), vector3df(1, 0, 0), vector3df(0, 2, -1)});
    file.points("up", {vector3df(0, 1, 0)});
    file.numbers("rows", rows);
    file.points("positions", positions(120));
    file.end();
  }
  // Aligning up to the velocity is requested in both rounds; only the keep flag changes. The
  // generator runs on, so the rounds also differ in their particles.
  for (int keep = 0; keep < 2; ++keep) {
    std::unique_ptr<IParticleSystem<SNPSParticle>> s(newerSystem<PGenericRenderDataModel<SNPSParticle>>());
    s->setWorldMatrixPtr(&world);
    s->setParameter("MaxParticles", int32_t(40));
    attach(s.get(), 40, 120);
    std::vector<double> rows;
    for (int i = 0; i < 40; ++i) {
      SNPSParticle p = makeNewbornSNPSParticle();
      p.Position = vector3df(u(rng), u(rng), u(rng)) * 4.0f;
      p.Velocity = vector3df(u(rng), u(rng), u(rng));
      p.Direction = normalized(vector3df(u(rng), u(rng), u(rng)));
      p.Size = vector3df(1 + u(rng) * 0.5f, 1 + u(rng) * 0.5f, 1 + u(rng) * 0.5f);
      // The still particles have an angle of exactly 0 here, where the classic run above uses a
      // negative one.
      p.SpinAngle = i % 3 == 0 ? 0.0f : u(rng) * 3;
      p.SpinAxis = normalized(vector3df(u(rng), u(rng), u(rng)));
      p.SpinPivot = vector3df(u(rng), u(rng), u(rng)) * 0.2f;
      s->getParticles().push_back(p);
      const std::vector<double> row =
          particleRow(p.Position, p.Velocity, p.Direction, p.Size, p.SpinAngle, p.SpinAxis, p.SpinPivot);
      rows.insert(rows.end(), row.begin(), row.end());
    }
    s->setParameter("AlignUpToVelocity", int32_t(1));
    s->setParameter("KeepAlignUpToVelocity", int32_t(keep));
    s->setParameter("UpVector", normalized(vector3df(0.2f, 1, 0.1f)));
    ASSERT_EQ(s->getRenderData(0)->PrimitiveStream.IndexCount, 120u);
    // May be null, in which case the record gets (0, 1, 0), the same up vector the classic run
    // writes. The flags below are likewise read back from the system instead of repeating the
    // values set.
    const vector3df* up = s->getUpVector();
    file.begin("generic");
    file.integer("kind", 1);
    file.integer("alignUp", s->isAlignUp());
    file.integer("keepAlignUp", s->isKeepAlignUp());
    file.numbers("world", numbersOf(world));
    file.points("template", {vector3df(0, 0, 1), vector3df(1, 0, 0), vector3df(0, 2, -1)});
    file.points("up", {up ? *up : vector3df(0, 1, 0)});
    file.numbers("rows", rows);
    file.points("positions", positions(120));
    file.end();
  }
  EXPECT_TRUE(file.check("particle_bake_oracle.py", "meshes.json"));
}

// A size-2 billboard facing the camera: corners exactly one unit along the camera's right
// and up, in the order (+up -x), (-x -up), (+x -up), (+x +up); a spin turns them, the sign
// of the spin axis's x the other way.
TEST_F(ParticleRenderData, CameraFacingCornersAndSpinDirection) {
  // Three quads at one place: vertices 0 to 3 unturned, 4 to 7 a quarter turn about +x, 8 to 11
  // the same turn about -x. `push_back` stores a copy, so `p` can be edited and added again.
  makeQuad();
  const core::CMatrix4<float> view = toMatrix(glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0)));
  std::unique_ptr<IParticleSystem<SParticle>> s(classicSystem<PBillboardRenderDataModel<SParticle>>());
  s->setParameter("MaxParticles", int32_t(3));
  attach(s.get(), 3, 12);
  setView(s.get(), view);
  SParticle p = makeNewbornSParticle();
  p.Size = 2;
  p.Position = vector3df(5, 0, 0);
  s->getParticles().push_back(p);
  p.SpinAngle = 1.5707964f;
  p.SpinAxis = vector3df(1, 0, 0);
  s->getParticles().push_back(p);
  p.SpinAxis = vector3df(-1, 0, 0);
  s->getParticles().push_back(p);
  s->getRenderData(0);
  // The horizontal axis is up x b, with b = -(M2, M6, M10) = (0, 0, -1) for this view:
  // x = (-1, 0, 0); corners (+up -x), (-x -up), (+x -up), (+x +up).
  const vector3df flat[] = {vector3df(1, 1, 0), vector3df(1, -1, 0), vector3df(-1, -1, 0), vector3df(-1, 1, 0)};
  // Size 2 puts the corners one unit from the centre (5, 0, 0). The uvs run (0, 0), (0, 1), (1,
  // 1), (1, 0), so v grows downwards from the top edge.
  for (unsigned k = 0; k < 4; ++k) {
    EXPECT_NEAR(vertexPosition(k).X, 5 + flat[k].X, 1e-6f);
    EXPECT_NEAR(vertexPosition(k).Y, flat[k].Y, 1e-6f);
    EXPECT_EQ(vertexUV(k).X, (k == 2 || k == 3) ? 1.0f : 0.0f);
    EXPECT_EQ(vertexUV(k).Y, (k == 1 || k == 2) ? 1.0f : 0.0f);
  }
  // A quarter turn moves corner 0 to another corner; the two axis signs turn opposite ways.
  const vector3df a = vertexPosition(4) - vector3df(5, 0, 0);
  // A quarter turn takes corner (1, 1) to (1, -1) or (-1, 1), depending on direction. These are
  // each other's negatives, which is what the next checks ask for.
  const vector3df b = vertexPosition(8) - vector3df(5, 0, 0);
  EXPECT_NEAR(a.X, -b.X, 1e-5f);
  EXPECT_NEAR(a.Y, -b.Y, 1e-5f);
  EXPECT_NEAR(std::fabs(a.X), 1, 1e-5f);
  EXPECT_NEAR(std::fabs(a.Y), 1, 1e-5f);
  // Needed because the pair (1, 1) and (-1, -1) would also pass the checks above; this rules out a
  // first quad that was not turned at all.
  EXPECT_FALSE(a.X == flat[0].X && a.Y == flat[0].Y);
}

// Keys measure the distance to the viewer (the inverse view translation, not the view
// matrix's own translation): the farthest particle comes first; the box holds them all.
TEST_F(ParticleRenderData, SortsFarthestFirstAndBoxesTheParticles) {
  // The camera is placed so that sorting by the wrong point shows: the keys to the viewer give the
  // order 1, 0, 2, those to the view translation would give 0, 2, 1.
  makeQuad();
  const glm::vec3 eye(0, 0, 10);
  const core::CMatrix4<float> view =
      toMatrix(glm::lookAt(eye, glm::vec3(10, 0, 10), glm::vec3(0, 1, 0)));  // looks along +x
  std::unique_ptr<IParticleSystem<SParticle>> s(classicSystem<PBillboardRenderDataModel<SParticle>>());
  s->setParameter("MaxParticles", int32_t(3));
  attach(s.get(), 3, 12);
  setView(s.get(), view);
  // Keys to the viewer: 16, 100, 4; to the view translation (-10, 0, 0): 296, 100, 244.
  const vector3df at[] = {vector3df(4, 0, 10), vector3df(0, 0, 0), vector3df(2, 0, 10)};
  for (const vector3df& position : at) {
    SParticle p = makeNewbornSParticle();
    p.Position = position;
    p.Size = 1;
    s->getParticles().push_back(p);
  }
  // Called directly, without a bake: it reorders the system's own particles and fills in their
  // distances and the box.
  s->applyPRenderData(s->particlesBegin(), s->particlesEnd());
  ASSERT_EQ(s->getParticles().size(), 3u);
  EXPECT_EQ(s->getParticles()[0].Position, at[1]);
  EXPECT_EQ(s->getParticles()[1].Position, at[0]);
  EXPECT_EQ(s->getParticles()[2].Position, at[2]);
  // The key is the squared distance: 10 units to the viewer give 100.
  EXPECT_NEAR(s->getParticles()[0].CameraDistance, 100, 1e-4f);
  const core::aabbox3df& box = *static_cast<core::aabbox3df*>(s->getParameter("BBox"));
  // Each particle reaches half its size, 0.5, beyond its position on all three axes: the largest x
  // is 4 + 0.5 and the largest z 10 + 0.5.
  EXPECT_EQ(box.MinEdge, vector3df(-0.5f, -0.5f, -0.5f));
  EXPECT_EQ(box.MaxEdge, vector3df(4.5f, 0.5f, 10.5f));
}

// The drawn count is held to the quads the index buffer holds and to 16-bit indices.
TEST_F(ParticleRenderData, DrawnCountFitsTheIndexBufferAndSixteenBitIndices) {
  makeQuad();
  std::unique_ptr<IParticleSystem<SParticle>> s(classicSystem<PBillboardRenderDataModel<SParticle>>());
  s->setParameter("MaxParticles", int32_t(3));
  // Room for 40 vertices exceeds the 20 that five quads need, so the vertex buffer is not what
  // limits the count to 3 quads, 18 indices and 12 vertices.
  attach(s.get(), 3, 40);
  for (int i = 0; i < 5; ++i) s->getParticles().push_back(makeNewbornSParticle());
  PRenderData* data = s->getRenderData(0);
  EXPECT_EQ(data->PrimitiveStream.IndexCount, 18u);
  EXPECT_EQ(data->RenderStreams->getVertexCount(), 12u);

  std::unique_ptr<IParticleSystem<SParticle>> big(classicSystem<PBillboardRenderDataModel<SParticle>>());
  // A maximum of 0 does not stop the particles added by hand from being drawn; what limits this
  // system is the index width.
  big->setParameter("MaxParticles", int32_t(0));
  attach(big.get(), 20000, 80000);
  big->getParticles().resize(20000, makeNewbornSParticle());
  data = big->getRenderData(0);
  // 16-bit indices reach vertices 0 to 65535, that is 65536 / 4 = 16384 whole quads out of the
  // 20000, with 98304 indices.
  EXPECT_EQ(data->RenderStreams->getVertexCount(), 65536u);
  EXPECT_EQ(data->PrimitiveStream.IndexCount, 16384u * 6);
}

TEST_F(ParticleRenderData, InitSizesTheBufferAndRegistersTheParameters) {
  makeQuad();
  std::unique_ptr<IParticleSystem<SNPSParticle>> s(newerSystem<PBillboardRenderDataModel<SNPSParticle>>());
  // `attach` and `setView` look up some of these names and write through the returned pointers
  // without a null check, so a renamed parameter would break the whole fixture.
  const char* names[] = {"AllocateBuffer", "RenderMesh", "OutIndexBuffer", "RenderMaterial",
                         "RenderBuffer",   "RBufferSizeNeeded", "ViewMatrix", "BBox"};
  for (const char* name : names) EXPECT_NE(s->getParameter(name), nullptr) << name;
  EXPECT_FALSE(s->LockAxisFlags[0] || s->LockAxisFlags[1] || s->AlignToVelocity);
  EXPECT_EQ(s->LockAxes[0], vector3df(0.5f, 0, 0));
  s->init();  // no mesh, no material: nothing is set up
  EXPECT_EQ(s->getRenderBufferSizeNeeded(), 0u);
  EXPECT_FALSE(s->getRenderVertexStreams());
  // A system that was never set up must still return a usable record, with nothing to draw.
  EXPECT_EQ(s->getRenderData(0)->PrimitiveStream.IndexCount, 0u);

  s->setParameter("MaxParticles", int32_t(50));
  s->setParameter("MaxParticlesVariation", int32_t(0));
  // Runs `init` a second time on the same system, now with a mesh and material, so the earlier
  // empty call must not block the later setup. The size needed is then 50 * 4 * 36 = 7200 bytes.
  attach(s.get(), 50, 200);
  EXPECT_EQ(s->getRenderBufferSizeNeeded(), 50u * 4 * kStride);
  EXPECT_EQ(s->getRenderData(0)->PrimitiveStream.IndexType, video::EIT_16BIT);
}

TEST_F(ParticleRenderData, ClientRenderBuffer) {
  makeQuad();
  std::unique_ptr<IParticleSystem<SParticle>> s(classicSystem<PBillboardRenderDataModel<SParticle>>());
  s->setParameter("MaxParticles", int32_t(2));
  attach(s.get(), 2, 8);
  // A null buffer is not taken as a client buffer even with a nonzero size: the system goes on
  // allocating its own. The call with real memory below turns that off.
  s->setRenderBuffer(nullptr, 100);
  EXPECT_EQ(*static_cast<bool*>(s->getParameter("AllocateBuffer")), true);
  std::vector<unsigned char> client(8 * kStride, 0);
  s->setRenderBuffer(client.data(), static_cast<uint32_t>(client.size()));
  EXPECT_EQ(*static_cast<bool*>(s->getParameter("AllocateBuffer")), false);
  SParticle p = makeNewbornSParticle();
  p.Position = vector3df(1, 2, 3);
  p.Size = 2;
  s->getParticles().push_back(p);
  s->getRenderData(0);
  vector3df first;
  // Read from the client memory, not from `renderBytes`, which shows that the bake went to the
  // buffer handed over last. With half size 1 the corner is (1, 2, 3) + (0, 1, 0) - (-1, 0, 0) =
  // (2, 3, 3).
  std::memcpy(&first, client.data(), 12);
  // Identity view: up (0, 1, 0), x = up x (0, 0, -1) = (-1, 0, 0); corner 0 = +up -x.
  EXPECT_NEAR(first.X, 2, 1e-6f);
  EXPECT_NEAR(first.Y, 3, 1e-6f);
}

}  // namespace
}  // namespace ps
}  // namespace strova
