// The classic ('daep') and newer ('daeg') particle nodes built from writer-made emitter
// records: the record's values in the systems' parameters, the factory's shapes and axis
// locks, the shared billboard quad and index buffer, the mesh particles' own index buffer,
// force binding and unbinding, registration and the one draw call, and the scene manager's
// teardown freeing the shared buffers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "AssetNodeFixture.h"
#include "collada/nodes/CForceSceneNode.h"
#include "collada/nodes/CParticleSystemSceneNode.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/CStrovaNewParticleSystemSceneNode.h"
#include "collada/nodes/ParticleNodeSupport.h"
#include "ps/PClassicModels.h"
#include "ps/PForcesModel.h"
#include "ps/PParameterRegistry.h"
#include "scene/SceneServiceHooks.h"
#include "support/ParticleEmitterRecords.h"
#include "support/TempDataFolder.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using core::vector3df;
using kestrtest::SEmitterRecord;
namespace ce = kestrtest::classic_emitter;
namespace ne = kestrtest::newer_emitter;

// Reads the buffer as 16-bit indices and copies them out, so a result stays valid after the buffer
// is refilled or freed. A null buffer, or one without data, gives an empty list, which fails a
// comparison with real indices instead of crashing.
std::vector<uint16_t> indicesOf(const video::IBuffer* buffer) {
  std::vector<uint16_t> out;
  if (!buffer || !buffer->getData()) return out;
  const uint16_t* p = static_cast<const uint16_t*>(buffer->getData());
  // getSize() counts bytes, hence the halving: 600 bytes are 300 indices, or 50 quads.
  out.assign(p, p + buffer->getSize() / 2);
  return out;
}

// Quad i as 4i + {0, 1, 2, 0, 2, 3}, for `quads` quads.
std::vector<uint16_t> quadIndices(unsigned quads) {
  // The expected contents are worked out here apart from the engine's own fill. Quad 2 gives 8, 9,
  // 10, 8, 10, 11. The cast holds up to 16384 quads, whose last index is 4 * 16383 + 3 = 65535;
  // one quad more would wrap to 0.
  std::vector<uint16_t> out;
  for (unsigned i = 0; i < quads; ++i)
    for (uint16_t k : {0, 1, 2, 0, 2, 3}) out.push_back(static_cast<uint16_t>(4 * i + k));
  return out;
}

// A node at the origin, unturned and at scale 1, which carries the instances. The id fills the
// first two fields, so the scene finds the node by it and other records can point at it as "#id".
kestrtest::SNodeRecord holderNode(const std::string& id, std::vector<kestrtest::SInstanceRecord> instances) {
  kestrtest::SNodeRecord n = {id, id, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {}, {}};
  n.Instances = instances;
  return n;
}

// Builds nodes either singly through the factory or as a whole scene, and owns what it builds:
// single nodes go into made, a scene's root into root, and both are dropped in TearDown. The two
// shared billboard sets are static and outlive a test, so they are emptied on both sides of each
// one.
class AssetParticleNodeTest : public AssetNodeTest {
 protected:
  void SetUp() override {
    AssetNodeTest::SetUp();
    // Tests compare BillboardMaxParticles with exact counts. The buffer only grows, so a larger
    // count left by an earlier test would make a request for 50 leave that count standing.
    CParticleSystemSceneNode::deleteSharedBuffer();
    CStrovaNewParticleSystemSceneNode::deleteSharedBuffer();
  }
  void TearDown() override {
    // Nodes made singly have no parent to release them, so the reference from the factory is given
    // back here. This comes before the shared buffers are emptied and before the base fixture
    // ends.
    for (scene::ISceneNode* node : made) node->drop();
    made.clear();
    if (root) root->drop();
    root = nullptr;
    CParticleSystemSceneNode::deleteSharedBuffer();
    CStrovaNewParticleSystemSceneNode::deleteSharedBuffer();
    AssetNodeTest::TearDown();
  }
  // Writes the records as an asset file and opens it as the test's database, in place of the one
  // before. The serial gives each file its own name; a test that needs the path again rebuilds it
  // from the same serial.
  CColladaDatabase& openParticles(const kestrtest::SParticleAssetRecords& records) {
    const std::string name = "particles" + std::to_string(++serial) + ".bdae";
    data.write(name, kestrtest::particleAssetBytes(records));
    db.reset(new CColladaDatabase(name.c_str()));
    EXPECT_NE(db->getResFile(), nullptr);
    return *db;
  }
  // The scene of the records, its root kept until the end of the test.
  CRootSceneNode* scene(const kestrtest::SParticleAssetRecords& records) {
    // Meant for one call per test: root holds a single reference, and TearDown drops only the last
    // one stored.
    root = openParticles(records).constructScene(driver);
    EXPECT_NE(root, nullptr);
    return root;
  }
  template <typename T>
  T* keep(scene::ISceneNode* node) {
    // Stored before the cast, so a node of an unexpected type is still dropped at the end while
    // the caller gets null.
    if (node) made.push_back(node);
    return dynamic_cast<T*>(node);
  }
  // Makes the node of the i-th newer record, counted in the order the test pushed them. Each call
  // makes another node, so calling it twice with one index gives two nodes on the same record.
  CStrovaNewParticleSystemSceneNode* newer(int i) {
    return keep<CStrovaNewParticleSystemSceneNode>(
        db->getFactory()->createStrovaNewParticleSystem(*db, driver, db->getSNPSEmitter(i), res::vector(), nullptr));
  }
  CParticleSystemSceneNode* classic(int i) {
    return keep<CParticleSystemSceneNode>(
        db->getFactory()->createParticleSystem(*db, driver, db->getEmitter(i), res::vector(), nullptr));
  }
  // Copies a parameter out of the system's storage as a T. T has to match what the slot holds: a
  // float, an int32_t, a vector, or a pointer for the slots that store one. A name without storage
  // gives a zero T, so a test that cares about the difference asks getParticleSystemParameter for
  // null directly.
  template <typename T>
  static T value(IParticleSystemSceneNode* node, const char* name) {
    T v{};
    void* p = node->getParticleSystemParameter(name);
    if (p) std::memcpy(&v, p, sizeof(T));
    return v;
  }

  std::vector<scene::ISceneNode*> made;
  CRootSceneNode* root = nullptr;
};

// Each field gets its own value where it can, so that two swapped offsets show up as a wrong
// number rather than passing unseen.
TEST_F(AssetParticleNodeTest, TheNewerRecordFillsTheParameters) {
  kestrtest::SParticleAssetRecords r;
  SEmitterRecord e = kestrtest::newerBillboard("Smoke", 40);
  e.Ints[ne::EmitterType] = 0;
  // The three sizes land in RadiusLength, Width and Height, in that order.
  e.Sizes = {2, 3, 4};
  e.Floats[ne::BirthRate] = 12.5f;
  e.Floats[ne::BirthRateVariation] = 1.5f;
  e.Ints[ne::MaxParticlesVariation] = 0;
  e.Floats[ne::Life] = 2.25f;
  e.Floats[ne::TargetSize] = 0.5f;
  // The offsets count bytes, so + 4 is a vector's y and + 8 its z. TargetSize therefore reads
  // (0.5, 0, 0.75), with y left at 0.
  e.Floats[ne::TargetSize + 8] = 0.75f;
  e.Floats[ne::SizeScale] = 3;
  e.Floats[ne::SpeedScale] = 9;
  e.Bytes[ne::SpeedScaleOverLife] = 1;  // the record's speed scale is not taken
  e.Floats[ne::Speed] = 4;
  e.Floats[ne::Direction + 4] = 1;
  e.Bytes[ne::StartAngleType] = 2;
  e.Bytes[ne::SpinAxisType] = 1;
  e.Floats[ne::SpinPivotPoint] = 0.25f;
  e.Bytes[ne::TextureSubDiviseH] = 4;
  e.Bytes[ne::TextureSubDiviseV] = 2;
  r.Newer.push_back(e);
  openParticles(r);
  CStrovaNewParticleSystemSceneNode* node = newer(0);
  ASSERT_NE(node, nullptr);
  // The type is the four characters "daeg" with the first in the lowest byte: 0x64 'd', 0x61 'a',
  // 0x65 'e', 0x67 'g'.
  EXPECT_EQ(node->getType(), 0x67656164u);
  EXPECT_STREQ(node->getUID(), "Smoke");
  EXPECT_TRUE(node->isBillboard());
  EXPECT_EQ(node->getAttributeMask(), 0x60003u);
  EXPECT_EQ(value<int32_t>(node, "EmitterType"), 0);
  EXPECT_EQ(value<float>(node, "RadiusLength"), 2);
  EXPECT_EQ(value<float>(node, "Width"), 3);
  EXPECT_EQ(value<float>(node, "Height"), 4);
  EXPECT_EQ(value<float>(node, "BirthRate"), 12.5f);
  EXPECT_EQ(value<float>(node, "BirthRateVariation"), 1.5f);
  EXPECT_EQ(value<int32_t>(node, "MaxParticles"), 40);
  EXPECT_EQ(value<float>(node, "Life"), 2.25f);
  EXPECT_EQ(value<vector3df>(node, "TargetSize"), vector3df(0.5f, 0, 0.75f));
  EXPECT_EQ(value<vector3df>(node, "SizeScale"), vector3df(3, 0, 0));
  // The record says 9, but its over-life flag is set, so the slot stays at 0. SizeScale has no
  // such flag set and keeps its 3.
  EXPECT_EQ(value<float>(node, "SpeedScale"), 0);
  EXPECT_TRUE(node->getSpeedScaleOverLife());
  EXPECT_FALSE(node->getSizeScaleOverLife());
  EXPECT_EQ(value<float>(node, "Speed"), 4);
  EXPECT_EQ(value<vector3df>(node, "Direction"), vector3df(0, 1, 0));
  EXPECT_EQ(value<int32_t>(node, "StartAngleType"), 2);
  EXPECT_EQ(value<vector3df>(node, "SpinPivotPoint"), vector3df(0.25f, 0, 0));
  EXPECT_EQ(value<int32_t>(node, "TextureSubDiviseH"), 4);
  EXPECT_EQ(value<int32_t>(node, "TextureSubDiviseV"), 2);
  // No newer model has a spin axis type: the name stays a null entry.
  EXPECT_EQ(node->getParticleSystemParameter("SpinAxisType"), nullptr);
  // The width is 0 as well, so a caller that copies by width copies nothing for a null entry.
  EXPECT_EQ(node->getParticleSystemParameterWidth("SpinAxisType"), 0);
  EXPECT_EQ(node->getParticleSystemParameter("NeverRegistered"), nullptr);
  // The models see the node's matrix and the render data's slots.
  EXPECT_EQ(node->getParticleSystem()->getWorldMatrixPtr(), &node->getAbsoluteTransformation());
  // The RenderMesh parameter is the address of a slot holding a raw mesh pointer, hence the
  // pointer to a pointer. OutIndexBuffer differs: its slot holds an intrusive_ptr.
  EXPECT_EQ(*static_cast<scene::CMeshBuffer**>(node->getParticleSystemParameter("RenderMesh")),
            CStrovaNewParticleSystemSceneNode::sharedBillboard().BillboardMeshBuffer.get());
}

// Two records cover both readings of the direction and spin axis blocks. The type fields choose
// the reading, and the values that a type does not use must not reach the parameters.
TEST_F(AssetParticleNodeTest, TheClassicRecordFillsTheParameters) {
  kestrtest::SParticleAssetRecords r;
  // The first three fields go into the record; the rest are the parameters expected from it.
  struct SCase {
    int32_t DirectionType, SpinAxisType;
    float Multiplier;
    vector3df Direction;
    float DirectionVariation, AnimScale;
    vector3df Axis;
    float AxisVariation;
  };
  // Type 1 reads {1, 2, 3, 0.5} as a direction and its variation. Type 2 takes only a variation,
  // the second float 0.75, and leaves the direction at zero. Spin axis type 0 likewise ignores the
  // record's axis and its 0.25.
  const SCase cases[] = {{1, 1, 0, vector3df(1, 2, 3), 0.5f, 1, vector3df(0, 0, 1), 0.25f},
                         {2, 0, 2.5f, vector3df(0, 0, 0), 0.75f, 2.5f, vector3df(0, 0, 0), 0}};
  for (const SCase& c : cases) {
    SEmitterRecord e = kestrtest::classicBillboard("Sparks", 30);
    e.Ints[ce::EmitterType] = 2;
    // With emitter type 2 the two sizes are the radius and the height, without a width between
    // them.
    e.Sizes = {1.5f, 6};
    e.Floats[ce::SizeGrowthTime] = 0.5f;
    e.Ints[ce::DirectionType] = c.DirectionType;
    e.Direction = {1, 2, 3, 0.5f};
    // The 9s stand in the places that type 2 must skip; one of them in a parameter would show that
    // the wrong float was read.
    if (c.DirectionType == 2) e.Direction = {9, 0.75f, 9, 9};
    e.Floats[ce::AnimScaleMultiplier] = c.Multiplier;
    e.Ints[ce::SpinAxisType] = c.SpinAxisType;
    e.SpinAxis = {0, 0, 1, 0.25f};
    r.Classic.push_back(e);
  }
  openParticles(r);
  // Both records carry the id "Sparks", so record and expected values are matched by index alone.
  for (int i = 0; i < 2; ++i) {
    const SCase& c = cases[i];
    CParticleSystemSceneNode* node = classic(i);
    ASSERT_NE(node, nullptr);
    // The characters "daep", stored in the same byte order as the newer type.
    EXPECT_EQ(node->getType(), 0x70656164u);
    EXPECT_STREQ(node->getUID(), "Sparks");
    EXPECT_EQ(value<int32_t>(node, "EmitterType"), 2);
    EXPECT_EQ(value<float>(node, "RadiusLength"), 1.5f);
    EXPECT_EQ(value<float>(node, "Height"), 6);
    EXPECT_EQ(value<float>(node, "SizeGrowthTime"), 0.5f);
    EXPECT_EQ(value<int32_t>(node, "MaxParticles"), 30);
    EXPECT_EQ(value<vector3df>(node, "Direction"), c.Direction) << i;
    EXPECT_EQ(value<float>(node, "DirectionVariation"), c.DirectionVariation) << i;
    EXPECT_EQ(value<float>(node, "AnimScaleMultiplier"), c.AnimScale) << i;  // 0 stands for 1
    EXPECT_EQ(value<vector3df>(node, "SpinAxis"), c.Axis) << i;
    EXPECT_EQ(value<float>(node, "SpinAxisVariation"), c.AxisVariation) << i;
    EXPECT_EQ(value<int32_t>(node, "SpinAxisType"), c.SpinAxisType) << i;
  }
}

TEST_F(AssetParticleNodeTest, BillboardNodesShareOneQuadAndAnIndexBufferThatOnlyGrows) {
  kestrtest::SParticleAssetRecords r;
  // The order matters: 50 builds the buffer, 10 fits in it and must change nothing, and 80 forces
  // it to grow.
  for (int32_t max : {50, 10, 80}) {
    r.Newer.push_back(kestrtest::newerBillboard("n" + std::to_string(max), max));
    r.Classic.push_back(kestrtest::classicBillboard("c" + std::to_string(max), max));
  }
  openParticles(r);
  // A reference to the static set itself, so the later checks see each change, including the
  // emptying by deleteSharedBuffer.
  const SSharedBillboard& shared = CStrovaNewParticleSystemSceneNode::sharedBillboard();
  CStrovaNewParticleSystemSceneNode* first = newer(0);
  ASSERT_NE(shared.BillboardMeshBuffer, nullptr);
  const video::IBuffer* indices = shared.OutBillboardIndexBuffer.get();
  EXPECT_EQ(shared.BillboardMaxParticles, 50);
  EXPECT_EQ(indicesOf(indices), quadIndices(50));
  // Only good for comparing until the buffer grows, since growing may move the data.
  const void* bytes50 = indices->getData();
  newer(1);
  EXPECT_EQ(shared.BillboardMaxParticles, 50);
  EXPECT_EQ(indices->getData(), bytes50);  // reused unchanged
  newer(2);
  EXPECT_EQ(shared.BillboardMaxParticles, 80);
  // Growth refills the same buffer object, so the node made first, for 50 particles, still refers
  // to the current indices and needs no update.
  EXPECT_EQ(shared.OutBillboardIndexBuffer.get(), indices);
  EXPECT_EQ(indicesOf(indices), quadIndices(80));
  EXPECT_EQ(*static_cast<boost::intrusive_ptr<video::IBuffer>*>(first->getParticleSystemParameter("OutIndexBuffer")),
            shared.OutBillboardIndexBuffer);
  // The quad: four vertices, whole-texture corners (0,0), (0,1), (1,1), (1,0), six indices.
  scene::CMeshBuffer* quad = shared.BillboardMeshBuffer.get();
  EXPECT_EQ(quad->getVertexStreams()->getVertexCount(), 4u);
  EXPECT_EQ(quad->getPrimitiveStream().IndexCount, 6u);
  EXPECT_EQ(indicesOf(quad->getPrimitiveStream().IndexBuffer.get()), quadIndices(1));
  video::SVertexStream* uv = quad->getVertexStreams()->getStream(video::EVA_TEXCOORD0);
  // Maps the quad's texture coordinates for reading. The order of the corners has to agree with
  // the index pattern 0, 1, 2, 0, 2, 3, which joins corners 0 and 2 as the diagonal.
  video::SVertexStream::SMapBuffer<core::vector2df> corners(*uv, video::EBMA_READ_WRITE);
  EXPECT_EQ(corners[1], core::vector2df(0, 1));
  EXPECT_EQ(corners[2], core::vector2df(1, 1));
  EXPECT_EQ(corners[3], core::vector2df(1, 0));
  // The classic nodes have their own set.
  const SSharedBillboard& classicShared = CParticleSystemSceneNode::sharedBillboard();
  classic(1);
  // Neither 50 nor 80: the newer nodes' growth does not touch the classic count.
  EXPECT_EQ(classicShared.BillboardMaxParticles, 10);
  EXPECT_NE(classicShared.BillboardMeshBuffer, shared.BillboardMeshBuffer);
  // After deleteSharedBuffer the next node builds both again.
  CStrovaNewParticleSystemSceneNode::deleteSharedBuffer();
  EXPECT_EQ(shared.BillboardMeshBuffer, nullptr);
  EXPECT_EQ(shared.OutBillboardIndexBuffer, nullptr);
  // The count has to go back to 0 with the buffers. If 80 stayed, the next node would take the
  // missing index buffer for one that is large enough.
  EXPECT_EQ(shared.BillboardMaxParticles, 0);
  newer(1);
  EXPECT_NE(shared.BillboardMeshBuffer, nullptr);
  // Rebuilt for this node's 10 particles, not for the earlier peak of 80.
  EXPECT_EQ(indicesOf(shared.OutBillboardIndexBuffer.get()), quadIndices(10));
}

// Unlike billboards, a mesh node has index data of its own, because the pattern and the vertex
// count depend on its mesh. The buffer is sized for the most particles the record allows, 20 + 5 =
// 25.
TEST_F(AssetParticleNodeTest, AMeshNodeIndexesMaxParticlesPlusVariationCopiesOfItsMesh) {
  kestrtest::SParticleAssetRecords r;
  SEmitterRecord e = kestrtest::newerBillboard("mesh", 20);
  e.Ints[ne::MaxParticlesVariation] = 5;
  e.Bytes[ne::RenderKind] = 1;  // its geometry is missing: the node gets the mesh below
  r.Newer.push_back(e);
  openParticles(r);
  CStrovaNewParticleSystemSceneNode* node = newer(0);
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->isBillboard());
  const boost::intrusive_ptr<scene::CMeshBuffer> mesh = createCrossedQuadsMeshBuffer(driver);
  node->setParticleMesh(mesh);
  // Position, texture coordinates and normal, and the colour that this mesh carries.
  EXPECT_EQ(node->getAttributeMask(), 0x60003u);
  const std::vector<uint16_t> one = indicesOf(mesh->getPrimitiveStream().IndexBuffer.get());
  // Six quads of six indices each.
  ASSERT_EQ(one.size(), 36u);
  const std::vector<uint16_t> all = indicesOf(
      static_cast<boost::intrusive_ptr<video::IBuffer>*>(node->getParticleSystemParameter("OutIndexBuffer"))->get());
  ASSERT_EQ(all.size(), 25u * 36u);
  // Each copy repeats the mesh's indices moved on by its 24 vertices. Copy 2 starts at 48, and the
  // last copy ends at 24 * 24 + 23 = 599.
  for (unsigned copy = 0; copy < 25; ++copy)
    for (unsigned k = 0; k < 36; ++k) ASSERT_EQ(all[copy * 36 + k], one[k] + 24 * copy) << copy << " " << k;
  EXPECT_EQ(*static_cast<scene::CMeshBuffer**>(node->getParticleSystemParameter("RenderMesh")), mesh.get());
}

TEST_F(AssetParticleNodeTest, CrossedQuadsAreThreeDoubleSidedUnitSquares) {
  const boost::intrusive_ptr<scene::CMeshBuffer> mesh = createCrossedQuadsMeshBuffer(driver);
  ASSERT_NE(mesh, nullptr);
  video::CVertexStreams* streams = mesh->getVertexStreams().get();
  ASSERT_EQ(streams->getVertexCount(), 24u);
  EXPECT_EQ(mesh->getPrimitiveStream().VertexEnd, 24u);
  video::SVertexStream::SMapBuffer<vector3df> p(*streams->getStream(video::EVA_POSITION), video::EBMA_READ_WRITE);
  video::SVertexStream::SMapBuffer<vector3df> n(*streams->getStream(video::EVA_NORMAL), video::EBMA_READ_WRITE);
  // One normal for each quad. Quads 0 and 1 share the z = 0 plane, 2 and 3 the y = 0 plane, 4 and
  // 5 the x = 0 plane, and the two of a pair face opposite ways.
  const vector3df normals[6] = {vector3df(0, 0, 1), vector3df(0, 0, -1), vector3df(0, 1, 0),
                                vector3df(0, -1, 0), vector3df(1, 0, 0),  vector3df(-1, 0, 0)};
  // The two in-plane coordinates of corners 0 to 3, going round the square. Both quads of a pair
  // use the same corner order, so only the normal tells them apart here.
  const float a[4] = {-0.5f, -0.5f, 0.5f, 0.5f}, b[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
  for (unsigned v = 0; v < 24; ++v) {
    // Vertex 13 is corner 1 of quad 3: position (-0.5, 0, 0.5), normal (0, -1, 0).
    const unsigned q = v / 4, c = v % 4;
    const vector3df expected =
        q < 2 ? vector3df(a[c], b[c], 0) : q < 4 ? vector3df(a[c], 0, b[c]) : vector3df(0, a[c], b[c]);
    EXPECT_EQ(p[v], expected) << v;
    EXPECT_EQ(n[v], normals[q]) << v;
  }
}

// The records' lock settings become two axis flags, an align-to-velocity flag and, for the newer
// kind, a local-axes flag. The newer and classic records encode these differently, so each has its
// own table.
TEST_F(AssetParticleNodeTest, TheFactoryLocksBillboardAxesByMode) {
  kestrtest::SParticleAssetRecords r;
  // Mode, Lock0, Lock1 and FlagB are written to the record; the four bools are expected in the
  // system.
  struct SNewerCase {
    uint8_t Mode, Lock0, Lock1, FlagB;
    bool Flag0, Flag1, Align, Local;
  };
  // Mode 0 locks the second axis and aligns to velocity, and mode 1 locks the second axis only,
  // both with Lock0 and Lock1 at 0. Mode 2 takes the two flags from Lock0 and Lock1, and its
  // LocalAxes follows FlagB.
  const SNewerCase newerCases[] = {{0, 0, 0, 0, false, true, true, false},
                                   {1, 0, 0, 0, false, true, false, false},
                                   {2, 1, 0, 1, true, false, false, true},
                                   {2, 1, 1, 0, true, true, false, false}};
  for (const SNewerCase& c : newerCases) {
    SEmitterRecord e = kestrtest::newerBillboard("n", 4);
    e.SettingsBytes = {{ne::LockOn, 1}, {ne::LockMode, c.Mode}, {ne::FlagB, c.FlagB},
                       {ne::LockAxis0, c.Lock0}, {ne::LockAxis1, c.Lock1}};
    // The axes are (4, 0, 0) and (0, 0, 2), of different lengths on purpose. Both are expected
    // with length 0.5, so the record gives only the direction of a locked axis.
    e.SettingsFloats = {{ne::Axis0, 4}, {ne::Axis1 + 8, 2}};
    r.Newer.push_back(e);
  }
  struct SClassicCase {
    uint32_t Flags, Mode;
    bool Flag0, Flag1, Align;
  };
  // The first case has a mode but no flag, and nothing is locked. With flags 2 or 4 only the
  // second axis is locked, and mode 3 also aligns to velocity; with flags 6 both axes are locked.
  const SClassicCase classicCases[] = {
      {0, 2, false, false, false}, {2, 2, false, true, false}, {4, 3, false, true, true}, {6, 1, true, true, false}};
  for (const SClassicCase& c : classicCases) {
    SEmitterRecord e = kestrtest::classicBillboard("c", 4);
    e.SettingsWords[ce::ShapeLockFlags] = c.Flags;
    e.SettingsWords[ce::ShapeLockMode] = c.Mode;
    e.SettingsFloats = {{ce::ShapeAxis0, 4}, {ce::ShapeAxis1 + 8, 2}};
    r.Classic.push_back(e);
  }
  openParticles(r);
  for (int i = 0; i < 4; ++i) {
    const SNewerCase& c = newerCases[i];
    ps::IParticleSystem<ps::SNPSParticle>* s = newer(i)->getParticleSystem();
    EXPECT_EQ(s->LockAxisFlags[0], c.Flag0) << i;
    EXPECT_EQ(s->LockAxisFlags[1], c.Flag1) << i;
    EXPECT_EQ(s->AlignToVelocity, c.Align) << i;
    EXPECT_EQ(s->LocalAxes, c.Local) << i;
    // The first axis is compared only where the mode is 2 and its lock is on, as the other cases
    // do not use it.
    if (c.Flag0 && c.Mode == 2) {
      EXPECT_EQ(s->LockAxes[0], vector3df(0.5f, 0, 0)) << i;
    }
    if (c.Mode == 1) {
      EXPECT_EQ(s->LockAxes[1], vector3df(0, 0, 0.5f)) << i;
    }
  }
  for (int i = 0; i < 4; ++i) {
    const SClassicCase& c = classicCases[i];
    ps::IParticleSystem<ps::SParticle>* s = classic(i)->getParticleSystem();
    EXPECT_EQ(s->LockAxisFlags[0], c.Flag0) << i;
    EXPECT_EQ(s->LockAxisFlags[1], c.Flag1) << i;
    EXPECT_EQ(s->AlignToVelocity, c.Align) << i;
    // Mode 3 aligns to the velocity, so the record's axis is not expected in the system there.
    if (c.Flag1 && c.Mode != 3) {
      EXPECT_EQ(s->LockAxes[1], vector3df(0, 0, 0.5f)) << i;
    }
  }
}

TEST_F(AssetParticleNodeTest, ClassicShapesPickTheParticleMesh) {
  kestrtest::SParticleAssetRecords r;
  // Kinds 1, 2 and 7 give a mesh; kind 5 is the unknown one and is checked apart, after the loop.
  for (uint32_t kind : {1u, 2u, 7u, 5u}) {
    SEmitterRecord e = kestrtest::classicBillboard("s" + std::to_string(kind), 3);
    e.SettingsWords[ce::ShapeKind] = kind;
    r.Classic.push_back(e);
  }
  openParticles(r);
  // A 0 means that no exact count is expected: the sphere is only checked to have more than 200
  // vertices.
  const unsigned vertices[3] = {24, 24, 0};
  for (int i = 0; i < 3; ++i) {
    CParticleSystemSceneNode* node = classic(i);
    ASSERT_NE(node->getParticleSystem(), nullptr);
    EXPECT_FALSE(node->isBillboard());
    scene::CMeshBuffer* mesh = *static_cast<scene::CMeshBuffer**>(node->getParticleSystemParameter("RenderMesh"));
    ASSERT_NE(mesh, nullptr) << i;
    if (vertices[i]) {
      EXPECT_EQ(mesh->getVertexStreams()->getVertexCount(), vertices[i]) << i;
    }
    if (i == 2) {
      EXPECT_GT(mesh->getVertexStreams()->getVertexCount(), 200u);
    }  // the 15 x 15 sphere
  }
  // An unknown shape makes the node without a system.
  EXPECT_EQ(classic(3)->getParticleSystem(), nullptr);
}

// A record is file data, so its counts can be any number. Both node kinds must get through init,
// updates and a draw with absurd values, without a huge allocation or an integer overflow.
TEST_F(AssetParticleNodeTest, HugeRecordCountsAreBoundedByTheLiveParticleCeiling) {
  kestrtest::SParticleAssetRecords r;
  SEmitterRecord n = kestrtest::newerBillboard("n", INT32_MAX);
  // Maximum plus variation is beyond the range of int32_t, so a plain 32-bit sum of the two would
  // overflow.
  n.Ints[ne::MaxParticlesVariation] = INT32_MAX;
  // One second at this rate asks for far more births than an integer can count, so the limit has
  // to apply before the number is converted.
  n.Floats[ne::BirthRate] = 1e30f;
  // Longer than the two seconds animated below, so no particle dies and the count stays at the
  // ceiling.
  n.Floats[ne::Life] = 100;
  r.Newer.push_back(n);
  SEmitterRecord c = kestrtest::classicBillboard("c", INT32_MAX);
  c.Floats[ce::BirthRate] = 1e30f;
  c.Floats[ce::Life] = 100;
  r.Classic.push_back(c);
  // A node without a material skips drawing, so one is needed for render to do its work at this
  // size.
  r.Nodes.Materials = {"m"};
  openParticles(r);
  const boost::intrusive_ptr<video::CMaterial> material = db->constructMaterial(driver, db->getMaterial(0), nullptr);
  IParticleSystemSceneNode* nodes[2] = {newer(0), classic(0)};
  for (IParticleSystemSceneNode* node : nodes) {
    node->getMaterials().push_back(material);
    node->init();  // reserving the record's count would ask for gigabytes
    node->onAnimate(0);
    node->onAnimate(1000);
    node->onAnimate(2000);
    EXPECT_EQ(node->getParticleCount(), static_cast<uint32_t>(ps::kMaxLiveParticles));
    node->render(nullptr);
  }
  // The shared index buffer stops at what 16-bit indices address.
  EXPECT_EQ(CStrovaNewParticleSystemSceneNode::sharedBillboard().BillboardMaxParticles, 16384);
}

// A scene with one force and two emitters under separate nodes, so a test can remove either side
// first. Instance kind 12 places the force, 10 the newer emitter and 9 the classic one.
kestrtest::SParticleAssetRecords forcedScene() {
  kestrtest::SParticleAssetRecords r;
  r.Nodes.Forces.push_back({"fall", 0, {2, 0, 0}});
  r.Nodes.Materials = {"smoke_material"};
  // The emitters name this holder node, not the force "fall" itself; binding has to find the force
  // among the holder's children.
  r.Nodes.Nodes.push_back(holderNode("wind_holder", {{12, "#fall", {}}}));
  r.Nodes.Nodes.push_back(
      holderNode("emitters", {{10, "#smoke", {0}, {"#wind_holder", "#nobody"}, 3}, {9, "#sparks", {0}, {"#wind_holder"}}}));
  r.Newer.push_back(kestrtest::newerBillboard("smoke", 8));
  r.Classic.push_back(kestrtest::classicBillboard("sparks", 8));
  return r;
}

TEST_F(AssetParticleNodeTest, SceneConstructionBuildsBothNodesAndBindsTheirForces) {
  CRootSceneNode* r = scene(forcedScene());
  ASSERT_NE(r, nullptr);
  IParticleSystemSceneNode* smoke = r->getParticleSystem("smoke");
  // Asked for in capitals, though the record says "sparks": the lookup ignores case.
  IParticleSystemSceneNode* sparks = r->getParticleSystem("SPARKS");
  ASSERT_TRUE(smoke && sparks);
  EXPECT_EQ(smoke->getType(), CStrovaNewParticleSystemSceneNode::Type);
  EXPECT_EQ(sparks->getType(), CParticleSystemSceneNode::Type);
  EXPECT_EQ(smoke->getMaterialCount(), 1u);
  // The 3 that ends the smoke instance in forcedScene.
  EXPECT_EQ(smoke->getRenderingLayer(), 3);
  EXPECT_EQ(smoke->getParent(), r->getSceneNodeFromUID("emitters"));
  // Both names are kept, including "#nobody", which matches no node. Only one force is bound
  // below, so an unresolved name is passed over without stopping the others.
  EXPECT_EQ(smoke->getForceNames().size(), 2);
  auto* newerNode = static_cast<CStrovaNewParticleSystemSceneNode*>(smoke);
  auto* classicNode = static_cast<CParticleSystemSceneNode*>(sparks);
  auto* newerForces = dynamic_cast<ps::PForcesModel<ps::SNPSParticle>*>(newerNode->getParticleSystem());
  auto* classicForces = dynamic_cast<ps::PForcesModel<ps::SParticle>*>(classicNode->getParticleSystem());
  ASSERT_TRUE(newerForces && classicForces);
  EXPECT_EQ(newerForces->getForces().size(), 1u);
  EXPECT_EQ(classicForces->getForces().size(), 1u);
  // The force node goes first: it takes its forces back from both systems.
  scene::ISceneNode* holder = r->getSceneNodeFromUID("wind_holder");
  ASSERT_EQ(holder->getChildCount(), 1u);
  // The static_cast relies on the holder having the force as its only child, which the assertion
  // before it checks.
  auto* force = static_cast<particle_system::CForceSceneNode*>(*holder->getChildren().begin());
  // One binding for each particle system, newer and classic.
  EXPECT_EQ(force->getBindingCount(), 2u);
  // Releases the force node, so the force pointer must not be used from here on. The systems live
  // on and are checked through their own force lists.
  holder->removeAll();
  EXPECT_EQ(newerForces->getForces().size(), 0u);
  EXPECT_EQ(classicForces->getForces().size(), 0u);
  newerNode->getParticleSystem()->update(0.5f);  // no force left pointing at the freed block
  classicNode->getParticleSystem()->update(0.5f);
  EXPECT_GT(smoke->getParticleCount(), 0u);
  smoke->clearParticles();
  EXPECT_EQ(smoke->getParticleCount(), 0u);
}

// The opposite order of teardown: the emitters go while the force stays. Each emitter has to
// withdraw its binding as it ends, or the force would later reach into a freed system.
TEST_F(AssetParticleNodeTest, AParticleNodeGoneBeforeItsForceLeavesTheForceNothingToUndo) {
  CRootSceneNode* r = scene(forcedScene());
  ASSERT_NE(r, nullptr);
  scene::ISceneNode* holder = r->getSceneNodeFromUID("wind_holder");
  auto* force = static_cast<particle_system::CForceSceneNode*>(*holder->getChildren().begin());
  r->getSceneNodeFromUID("emitters")->removeAll();
  EXPECT_EQ(r->getParticleSystem("smoke"), nullptr);
  // The force may still be read because its holder remains in the tree. Its count has gone from 2
  // to 0.
  EXPECT_EQ(force->getBindingCount(), 0u);
}

TEST_F(AssetParticleNodeTest, ANodeWithParticlesRegistersOnceAndDrawsThemInOneCall) {
  CRootSceneNode* r = scene(forcedScene());
  ASSERT_NE(r, nullptr);
  // Hangs the scene under the manager's root, so that the node's registration arrives in the
  // manager's Entries.
  smgr->getRootSceneNode()->addChild(r);
  IParticleSystemSceneNode* smoke = r->getParticleSystem("smoke");
  ASSERT_NE(smoke, nullptr);
  // The first call only starts the clock: no time has passed, so nothing is born yet.
  smoke->onAnimate(0);
  smgr->Entries.clear();
  // An empty node still returns true; only the entry is left out.
  EXPECT_TRUE(smoke->onRegisterSceneNode());
  EXPECT_TRUE(smgr->Entries.empty());  // no particles yet
  smoke->onAnimate(500);
  const uint32_t count = smoke->getParticleCount();
  ASSERT_GT(count, 0u);
  EXPECT_TRUE(smoke->onRegisterSceneNode());
  // One entry for the whole node, not one for each particle or material.
  ASSERT_EQ(smgr->Entries.size(), 1u);
  EXPECT_EQ(smgr->Entries[0].Node, smoke);
  EXPECT_EQ(smgr->Entries[0].Pass, scene::ERP_TRANSPARENT);
  // The largest signed 32-bit value.
  EXPECT_EQ(smgr->Entries[0].Key, 0x7fffffff);
  EXPECT_EQ(smgr->Entries[0].RenderData, nullptr);
  const size_t draws = driver->draws.size();
  smoke->render(nullptr);
  ASSERT_EQ(driver->draws.size(), draws + 1);
  // Six indices for each live particle, all in the one call: 3 particles would draw 18. The shared
  // index buffer may hold more, so the count must come from the live particles and not from the
  // buffer's size.
  EXPECT_EQ(driver->draws.back().primitives.IndexCount, 6 * count);
  // Without materials the node neither registers nor draws.
  smoke->getMaterials().clear();
  smgr->Entries.clear();
  smoke->onRegisterSceneNode();
  smoke->render(nullptr);
  EXPECT_TRUE(smgr->Entries.empty());
  // Still one more than before the first render, so the call without materials added no draw.
  EXPECT_EQ(driver->draws.size(), draws + 1);
}

TEST_F(AssetParticleNodeTest, TheBoxIsTheWorldBoxMovedBackByTheNodesTranslation) {
  CRootSceneNode* r = scene(forcedScene());
  ASSERT_NE(r, nullptr);
  IParticleSystemSceneNode* smoke = r->getParticleSystem("smoke");
  IParticleSystemSceneNode* sparks = r->getParticleSystem("sparks");
  // Writes a known box straight into the node's storage instead of running an update, so the
  // expected result does not depend on where particles happen to be.
  core::aabbox3df& world = const_cast<core::aabbox3df&>(smoke->getTransformedBoundingBox());
  world = core::aabbox3df(1, 2, 3, 4, 5, 6);
  smoke->setPosition(vector3df(1, 1, 1));
  // setPosition changes only the relative position. The box is worked out from the absolute one,
  // which has to be refreshed first.
  smoke->updateAbsolutePosition(false);
  const core::aabbox3df& box = smoke->getBoundingBox();
  // With the node at (1, 1, 1) in the world, (1, 2, 3) moves back to (0, 1, 2). Only the
  // translation is taken off.
  EXPECT_EQ(box.MinEdge, smoke->getAbsolutePosition() * -1.0f + vector3df(1, 2, 3));
  // The newer nodes share one returned box; the classic nodes have another.
  EXPECT_NE(&box, &sparks->getBoundingBox());
}

// Reads one file twice, with the Python script and with the nodes, and expects the same values.
// The script does not share the writer's or the engine's code, so an offset moved in only one of
// them shows up here.
TEST_F(AssetParticleNodeTest, PythonReadsTheRecordsAtTheOffsetsTheNodesRead) {
  kestrtest::SParticleAssetRecords r;
  SEmitterRecord c = kestrtest::classicBillboard("sparks", 33);
  c.Ints[ce::EmitterType] = 1;
  c.Floats[ce::BirthRate] = 7.5f;
  c.Floats[ce::Life] = 1.25f;
  c.SettingsWords[ce::ShapeKind] = 4;
  r.Classic.push_back(c);
  SEmitterRecord n = kestrtest::newerBillboard("smoke", 21);
  n.Ints[ne::EmitterType] = 2;
  n.Ints[ne::MaxParticlesVariation] = 4;
  n.Floats[ne::BirthRate] = 3.5f;
  n.Floats[ne::Life] = 2.5f;
  n.Bytes[ne::TextureSubDiviseH] = 4;
  n.Bytes[ne::TextureSubDiviseV] = 2;
  n.SettingsBytes = {{ne::LockOn, 1}, {ne::LockMode, 2}};
  r.Newer.push_back(n);
  openParticles(r);
  // Rebuilds the name that openParticles chose; the two have to be changed together.
  const std::string file = data.file("particles" + std::to_string(serial) + ".bdae");
  const std::string out = data.file("emitters.txt");
  ASSERT_EQ(0, kestrtest::runCommand("python3 " KESTR_SOURCE_DIR "/tests/engine/collada/bdae_offsets.py '" + file +
                                     "' --emitters > '" + out + "'"));
  std::ifstream in(out);
  std::string classicLine, newerLine;
  // The script prints the classic emitters before the newer ones, one line each.
  std::getline(in, classicLine);
  std::getline(in, newerLine);
  EXPECT_EQ(classicLine, "classic sparks type 1 max 33 birth 7.5 life 1.25 render 0 shape 4");
  // "21+4" is the maximum and its variation, "4x2" the texture tiles across and down, and "1/2"
  // the lock switch and its mode.
  EXPECT_EQ(newerLine, "newer smoke type 2 max 21+4 birth 3.5 life 2.5 render 0 tiles 4x2 lock 1/2");
  // The nodes read the same values.
  CParticleSystemSceneNode* cn = classic(0);
  CStrovaNewParticleSystemSceneNode* nn = newer(0);
  EXPECT_EQ(value<int32_t>(cn, "EmitterType"), 1);
  EXPECT_EQ(value<int32_t>(cn, "MaxParticles"), 33);
  EXPECT_EQ(value<float>(cn, "BirthRate"), 7.5f);
  EXPECT_EQ(value<float>(cn, "Life"), 1.25f);
  EXPECT_TRUE(cn->isBillboard());  // shape 4
  EXPECT_EQ(value<int32_t>(nn, "EmitterType"), 2);
  EXPECT_EQ(value<int32_t>(nn, "MaxParticles"), 21);
  EXPECT_EQ(value<int32_t>(nn, "MaxParticlesVariation"), 4);
  EXPECT_EQ(value<float>(nn, "BirthRate"), 3.5f);
  EXPECT_EQ(value<float>(nn, "Life"), 2.5f);
  EXPECT_EQ(value<int32_t>(nn, "TextureSubDiviseH"), 4);
  EXPECT_EQ(value<int32_t>(nn, "TextureSubDiviseV"), 2);
  // Every offset-table entry of the file names a slot.
  EXPECT_EQ(0, kestrtest::runCommand("python3 " KESTR_SOURCE_DIR "/tests/engine/collada/bdae_offsets.py '" + file + "'"));
}

// Animation tracks are looked up in init and not when the node is made, so the material must be in
// the node's list before init is called.
TEST_F(AssetParticleNodeTest, InitBindsTheMaterialsColourTrackAndTheEmittersScaleTracks) {
  kestrtest::SParticleAssetRecords r;
  SEmitterRecord e = kestrtest::newerBillboard("smoke", 8);
  e.Floats[ne::SpinScale] = 5;
  e.Bytes[ne::SpeedScaleOverLife] = 1;
  r.Newer.push_back(e);
  r.Classic.push_back(kestrtest::classicBillboard("sparks", 8));
  r.Nodes.Materials = {"smoke_material"};
  const std::string name = "tracks.bdae";
  // Only the speed and size scales get an animation, under the emitter's id plus a fixed ending.
  // The spin scale has none, which leaves a case for the fallback.
  data.write(name, kestrtest::particleAssetBytesWithTracks(r, "smoke_material",
                                                           {"smoke_particle_speed_scale", "smoke_particle_size_scale"}));
  db.reset(new CColladaDatabase(name.c_str()));
  ASSERT_NE(db->getResFile(), nullptr);
  const boost::intrusive_ptr<video::CMaterial> material = db->constructMaterial(driver, db->getMaterial(0), nullptr);
  ASSERT_NE(material, nullptr);
  IParticleSystemSceneNode* nodes[2] = {newer(0), classic(0)};
  for (IParticleSystemSceneNode* node : nodes) {
    node->getMaterials().push_back(material);
    node->init();
    // The slot holds a pointer to the track, so the value copied out is that pointer and not the
    // animation.
    const SAnimation* colour = value<const SAnimation*>(node, "DiffuseColorTrack");
    ASSERT_NE(colour, nullptr);
    EXPECT_STREQ(colour->Id, "colour");
    // The material animates only its colour, so this slot has to stay null.
    EXPECT_EQ(value<const SAnimation*>(node, "TextureTransformTrack"), nullptr);
    EXPECT_NE(value<void*>(node, "AnimationDatabase"), nullptr);
  }
  auto* smoke = static_cast<CStrovaNewParticleSystemSceneNode*>(nodes[0]);
  EXPECT_TRUE(smoke->getParticleSystem()->hasColorAnimationTrack());
  // Scale tracks by the emitter's id: a found one replaces the record's float.
  const SAnimation* size = value<const SAnimation*>(smoke, "SizeScaleTrack");
  ASSERT_NE(size, nullptr);
  EXPECT_STREQ(size->Id, "smoke_particle_size_scale");
  // A speed or spin scale slot holds either a plain float or a track, told apart by getTrack().
  // The size scale instead has a separate parameter for its track.
  const ps::SScaleSlot* speed = static_cast<const ps::SScaleSlot*>(smoke->getParticleSystemParameter("SpeedScale"));
  ASSERT_NE(speed->getTrack(), nullptr);
  EXPECT_STREQ(static_cast<const SAnimation*>(speed->getTrack())->Id, "smoke_particle_speed_scale");
  const ps::SScaleSlot* spin = static_cast<const ps::SScaleSlot*>(smoke->getParticleSystemParameter("SpinScale"));
  EXPECT_EQ(spin->getTrack(), nullptr);  // no such animation: the record's 5 stays
  EXPECT_EQ(spin->Value, 5);
}

TEST_F(AssetParticleNodeTest, TheSampleEffectsFileEmitsSmokeUnderItsGravityAndSparks) {
  CRootSceneNode* r = scene(kestrtest::sampleEffects());
  ASSERT_NE(r, nullptr);
  auto* smoke = dynamic_cast<CStrovaNewParticleSystemSceneNode*>(r->getParticleSystem("smoke"));
  auto* sparks = dynamic_cast<CParticleSystemSceneNode*>(r->getParticleSystem("sparks"));
  ASSERT_TRUE(smoke && sparks);
  auto* forces = dynamic_cast<ps::PForcesModel<ps::SNPSParticle>*>(smoke->getParticleSystem());
  ASSERT_NE(forces, nullptr);
  EXPECT_EQ(forces->getForces().size(), 1u);
  // Eleven steps of 100 ms, from 0 to 1000. The first sets the start time, and the root passes
  // each on to the emitters below it.
  for (unsigned t = 0; t <= 1000; t += 100) r->onAnimate(t);
  EXPECT_GT(smoke->getParticleCount(), 10u);
  EXPECT_GT(sparks->getParticleCount(), 10u);
}

TEST_F(AssetParticleNodeTest, ASceneManagerTeardownFreesBothSharedBuffersWithoutASeamLine) {
  kestrtest::SParticleAssetRecords r;
  r.Newer.push_back(kestrtest::newerBillboard("n", 5));
  r.Classic.push_back(kestrtest::classicBillboard("c", 5));
  openParticles(r);
  newer(0);
  classic(0);
  ASSERT_NE(CStrovaNewParticleSystemSceneNode::sharedBillboard().BillboardMeshBuffer, nullptr);
  // Starts after the nodes are made, so that only lines logged by the manager's teardown are
  // counted.
  kestrtest::EngineLogCapture log;
  (new scene::CSceneManager(driver, nullptr, nullptr, nullptr))->drop();
  EXPECT_EQ(log.total(), 0) << log.all();
  // The sets are emptied even though both nodes are still alive in made. TearDown then calls
  // deleteSharedBuffer again, so it has to accept a set that is already empty.
  EXPECT_EQ(CStrovaNewParticleSystemSceneNode::sharedBillboard().BillboardMeshBuffer, nullptr);
  EXPECT_EQ(CParticleSystemSceneNode::sharedBillboard().BillboardMeshBuffer, nullptr);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
