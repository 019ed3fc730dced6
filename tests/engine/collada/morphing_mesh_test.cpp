// The morphing mesh of a writer-made morph controller with the null driver: blends of the
// normalised and relative methods against glm sums of the written positions and against
// numpy sums of the targets' positions and normals (morph_oracle.py), the base skip,
// re-morphing after a weight change, unreadable targets, and the controller instance in
// scene construction.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "engine/collada/MeshVertexCountCheck.h"
#include "engine/collada/SceneFileFixture.h"
#include "scene/mesh/CMeshBuffer.h"
#include "support/AssetSceneWriter.h"
#include "support/scene/BatchSamples.h"
#include "support/TempDataFolder.h"  // runCommand
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using boost::intrusive_ptr;

// Vertex v of the writer's quads (group v / 4), scaled and moved up.
glm::vec3 quadVertex(unsigned int v, float scale, float dy) {
  const float xs[2][2] = {{-2, -0.25f}, {0.25f, 2}};
  const unsigned int g = v / 4, k = v % 4;
  return glm::vec3(scale * xs[g][k & 1], scale * (k < 2 ? -1.0f : 1.0f) + dy, 0.0f);
}

std::vector<glm::vec3> positions(const scene::CMeshBuffer& buffer) {
  std::vector<glm::vec3> out;
  for (const std::array<float, 3>& p : kestrtest::readPositions(buffer)) out.push_back(glm::make_vec3(p.data()));
  return out;
}

// The three floats of vertices [first, first + count) of a buffer's stream of attribute,
// or nothing when the stream has no buffer.
std::vector<float> streamValues(const scene::CMeshBuffer& buffer, video::E_VERTEX_ATTRIBUTE attribute,
                                unsigned int first, unsigned int count) {
  std::vector<float> out;
  const video::SVertexStream* stream = buffer.VertexStreams->getStream(attribute);
  if (stream == buffer.VertexStreams->getStreamsEnd() || !stream->Buffer) return out;
  const video::IBuffer* data = stream->Buffer.get();
  const unsigned char* base = static_cast<const unsigned char*>(data->map(video::EBRMA_READ));
  if (!base) return out;
  for (unsigned int v = first; v < first + count; ++v) {
    float p[3];
    std::memcpy(p, base + static_cast<uint32_t>(stream->Offset + v * stream->Stride), sizeof(p));
    out.insert(out.end(), p, p + 3);
  }
  data->unmap();
  return out;
}

class MorphingMeshTest : public SceneFileTest {
 protected:
  void TearDown() override {
    mesh.reset();
    if (root) root->drop();
    db.reset();
    SceneFileTest::TearDown();
  }
  CMorphingMesh* open(const kestrtest::SAssetScene::SMorph& morph) {
    kestrtest::SAssetScene scene;
    scene.Morph = morph;
    scene.Morph.Enabled = true;
    // The manager keeps files by name: each variant gets its own.
    const std::string name = "morph" + std::to_string(++serial) + ".bdae";
    data.write(name, kestrtest::assetSceneBytes(scene));
    db.reset(new CColladaDatabase(name.c_str()));
    root = new CRootSceneNode(*db);
    mesh = db->constructController(driver(), "morph_q", root);
    return mesh && mesh->getType() == EMT_MORPHING ? static_cast<CMorphingMesh*>(mesh.get()) : nullptr;
  }
  video::IVideoDriver* driver() const { return device->getVideoDriver(); }
  // What buffer i must hold: the sum of weight times position over base, a and b.
  static std::vector<glm::vec3> expected(const scene::CMeshBuffer& base, glm::vec3 w) {
    std::vector<glm::vec3> out;
    for (unsigned int v = base.PrimitiveStream.VertexStart; v < base.PrimitiveStream.VertexEnd; ++v)
      out.push_back(w.x * quadVertex(v, 1, 0) + w.y * quadVertex(v, 2, 0) + w.z * quadVertex(v, 1, 0.5f));
    return out;
  }
  static void expectNear(const std::vector<glm::vec3>& got, const std::vector<glm::vec3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t v = 0; v < got.size(); ++v)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[v][c], want[v][c], 1e-6f) << "vertex " << v << " component " << c;
  }

  std::unique_ptr<CColladaDatabase> db;
  CRootSceneNode* root = nullptr;
  intrusive_ptr<IMesh> mesh;
  int serial = 0;
};

TEST_F(MorphingMeshTest, TheBlendIsTheWeightedSumOfTheTargetsByMethod) {
  const struct {
    uint32_t Method;
    float W1, W2;
    glm::vec3 Expected;  // base, a, b
    float BaseWeight;
  } cases[] = {
      {0, 0.25f, 0.5f, {0.25f, 0.25f, 0.5f}, 0.25f},  // normalised: the base takes what is left
      {1, 0.25f, 0.5f, {1.0f, 0.25f, 0.5f}, 1.0f},    // relative: the base always counts fully
      {0, 0.5f, 0.5f, {0.0f, 0.5f, 0.5f}, 0.0f},      // a base weight of 0 is skipped
      {0, 1.0f, 0.0f, {0.0f, 1.0f, 0.0f}, 0.0f},      // exact 1 copies, exact 0 adds nothing
      {1, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}, 1.0f},
      {1, -0.75f, 1.0f, {1.0f, -0.75f, 1.0f}, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Method << " " << c.W1 << " " << c.W2);
    kestrtest::SAssetScene::SMorph morph;
    morph.Method = c.Method;
    morph.Weights[0] = c.W1;
    morph.Weights[1] = c.W2;
    CMorphingMesh* m = open(morph);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->getName(), "morph_q");
    ASSERT_EQ(m->getTargets().size(), 3u);
    ASSERT_EQ(m->getMeshBufferCount(), 2u);
    EXPECT_EQ(root->getMorphingMesh("morph_q"), m);
    m->init(driver(), false);
    EXPECT_EQ(m->getProcessBufferMask(), 3u);
    for (uint32_t i = 0; i < 2; ++i) {
      m->morph(i);
      const intrusive_ptr<scene::CMeshBuffer> base = m->getTargets()[0].Mesh->getMeshBuffer(i);
      expectNear(positions(*m->getMeshBuffer(i)), expected(*base, c.Expected));
    }
    test::expectVertexCountsOfTheBuffers(*m);
    EXPECT_FLOAT_EQ(m->getTargets()[0].Weight, c.BaseWeight);
    const core::aabbox3d<float>& box = m->getBoundingBox();
    EXPECT_EQ(box.MinEdge.X, -2.0f);
    EXPECT_EQ(box.MaxEdge.Y, 1.0f);
    EXPECT_EQ(m->clone(), nullptr);
    mesh.reset();
    root->drop();
    root = nullptr;
  }
}

// Each blend of both buffers, as registration makes it in the persistent process buffers,
// written with the targets' own positions and normals for numpy to recompute
// (morph_oracle.py).
TEST_F(MorphingMeshTest, BlendsOfPositionsAndNormalsEqualNumpySums) {
  const struct {
    const char* Name;
    uint32_t Method;
    float W1, W2;
    uint32_t Normals;     // which of base, a, b have normals (bits 0, 1, 2)
    float After1, After2;  // weights of a re-morph (NaN: none)
  } cases[] = {
      {"normalised", 0, 0.25f, 0.5f, 7, NAN, NAN},
      {"relative", 1, 0.25f, 0.5f, 7, NAN, NAN},
      {"base_skipped", 0, 0.5f, 0.4999995f, 7, NAN, NAN},
      {"exact_one_and_zero", 0, 1.0f, 0.0f, 7, NAN, NAN},
      {"relative_negative_a_without_normals", 1, -0.75f, 1.0f, 5, NAN, NAN},
      // Then the base is skipped and a, which sets the output, has no normals: the output
      // normals are zeros, not those of the blend before.
      {"first_without_normals", 0, 0.25f, 0.5f, 5, 0.5f, 0.5f},
      {"no_output_normals", 0, 0.25f, 0.5f, 6, NAN, NAN},
      {"remorph", 0, 0.25f, 0.5f, 7, 0.0f, 0.75f},
  };
  const std::string table = data.file("morphs.txt");
  std::ofstream out(table);
  char text[32];
  auto put = [&](const std::vector<float>& values) {
    for (float x : values) {
      std::snprintf(text, sizeof(text), " %.9g", x);
      out << text;
    }
  };
  int lines = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    kestrtest::SAssetScene::SMorph morph;
    morph.Method = c.Method;
    morph.Weights[0] = c.W1;
    morph.Weights[1] = c.W2;
    morph.Normals = c.Normals;
    CMorphingMesh* m = open(morph);
    ASSERT_NE(m, nullptr);
    m->init(driver(), false);
    ASSERT_EQ(m->getProcessBufferMask(), 3u);
    const int rounds = std::isnan(c.After1) ? 1 : 2;
    for (int round = 0; round < rounds; ++round) {
      if (round == 1) {
        m->getTargets()[1].Weight = c.After1;
        m->getTargets()[2].Weight = c.After2;
        m->setRemorphMask(~0u);
      }
      for (uint32_t i = 0; i < 2; ++i) {
        m->onPrepareBufferForRendering(EPBS_REGISTRATION, driver(), i);
        const intrusive_ptr<scene::CMeshBuffer> base = m->getTargets()[0].Mesh->getMeshBuffer(i);
        const unsigned int first = base->PrimitiveStream.VertexStart;
        const unsigned int v = base->PrimitiveStream.VertexEnd - first;
        out << c.Name << (round ? "_after" : "") << " " << c.Method << " 2";
        put({m->getTargets()[1].Weight, m->getTargets()[2].Weight});
        out << " " << v;
        for (size_t t = 0; t < 3; ++t) {
          const scene::CMeshBuffer& from = *m->getTargets()[t].Mesh->getMeshBuffer(i);
          const std::vector<float> normals = streamValues(from, video::EVA_NORMAL, first, v);
          EXPECT_EQ(!normals.empty(), ((c.Normals >> t) & 1) != 0) << t;
          out << " " << (normals.empty() ? 0 : 1);
          put(streamValues(from, video::EVA_POSITION, first, v));
          put(normals);
        }
        const scene::CMeshBuffer& output = *m->getMeshBuffer(i);
        const std::vector<float> normals = streamValues(output, video::EVA_NORMAL, first, v);
        EXPECT_EQ(!normals.empty(), (c.Normals & 1) != 0);
        out << " " << (normals.empty() ? 0 : 1);
        put(streamValues(output, video::EVA_POSITION, first, v));
        put(normals);
        out << "\n";
        ++lines;
      }
    }
    EXPECT_EQ(m->getRemorphMask(), ~3u);
    mesh.reset();
    root->drop();
    root = nullptr;
  }
  out.close();
  EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/engine/collada/morph_oracle.py '" +
                                     table + "' " + std::to_string(lines)));
}

TEST_F(MorphingMeshTest, ABaseWeightOfAMillionthIsSkipped) {
  kestrtest::SAssetScene::SMorph morph;
  morph.Weights[0] = 0.5f;
  morph.Weights[1] = 0.4999995f;  // base weight 5e-7
  CMorphingMesh* m = open(morph);
  ASSERT_NE(m, nullptr);
  m->init(driver(), false);
  m->morph(0);
  const intrusive_ptr<scene::CMeshBuffer> base = m->getTargets()[0].Mesh->getMeshBuffer(0);
  expectNear(positions(*m->getMeshBuffer(0)), expected(*base, {0.0f, 0.5f, 0.4999995f}));
}

TEST_F(MorphingMeshTest, PersistentBuffersBlendAgainWhenAWeightChangesOrTheRemorphMaskIsSet) {
  CMorphingMesh* m = open(kestrtest::SAssetScene::SMorph());
  ASSERT_NE(m, nullptr);
  m->init(driver(), false);
  const intrusive_ptr<scene::CMeshBuffer> base0 = m->getTargets()[0].Mesh->getMeshBuffer(0);
  const intrusive_ptr<scene::CMeshBuffer> base1 = m->getTargets()[0].Mesh->getMeshBuffer(1);
  auto registerBuffer = [&](uint32_t i) { m->onPrepareBufferForRendering(EPBS_REGISTRATION, driver(), i); };
  registerBuffer(0);
  registerBuffer(1);
  expectNear(positions(*m->getMeshBuffer(1)), expected(*base1, {0.25f, 0.25f, 0.5f}));
  EXPECT_EQ(m->getRemorphMask(), ~3u);
  // Unchanged weights: no buffer is due again.
  registerBuffer(1);
  EXPECT_EQ(m->getRemorphMask(), ~3u);

  // A weight written as a plain float, as an animation track writes it, with no mask set:
  // the next registration blends that buffer and leaves the others due.
  m->getTargets()[1].Weight = 0.0f;
  registerBuffer(1);
  expectNear(positions(*m->getMeshBuffer(1)), expected(*base1, {0.5f, 0.0f, 0.5f}));
  EXPECT_EQ(m->getRemorphMask(), ~2u);
  registerBuffer(0);
  expectNear(positions(*m->getMeshBuffer(0)), expected(*base0, {0.5f, 0.0f, 0.5f}));
  EXPECT_EQ(m->getRemorphMask(), ~3u);

  // The user's own mask still blends again with unchanged weights.
  m->setRemorphMask(~0u);
  registerBuffer(1);
  EXPECT_EQ(m->getRemorphMask(), ~2u);
  registerBuffer(0);

  // A NaN weight is one change, not one on every frame.
  m->getTargets()[2].Weight = std::nanf("");
  registerBuffer(1);
  EXPECT_EQ(m->getRemorphMask(), ~2u);
  registerBuffer(0);
  registerBuffer(1);
  EXPECT_EQ(m->getRemorphMask(), ~3u);
}

TEST_F(MorphingMeshTest, ATargetThatIsNoMeshAddsNothingAndNoContributorGivesZeros) {
  kestrtest::SAssetScene::SMorph morph;
  morph.FirstTarget = 9;  // names no geometry
  CMorphingMesh* m = open(morph);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->getTargets()[1].Mesh, nullptr);
  m->init(driver(), false);
  m->morph(0);
  const intrusive_ptr<scene::CMeshBuffer> base = m->getTargets()[0].Mesh->getMeshBuffer(0);
  expectNear(positions(*m->getMeshBuffer(0)), expected(*base, {0.25f, 0.0f, 0.5f}));
  m->morph(1);
  EXPECT_EQ(logs.count("cannot be read"), 1);
  // Base weight 0, the null target the only other weight: zeros.
  m->getTargets()[1].Weight = 1.0f;
  m->getTargets()[2].Weight = 0.0f;
  m->morph(0);
  expectNear(positions(*m->getMeshBuffer(0)), expected(*base, {0.0f, 0.0f, 0.0f}));
}

TEST_F(MorphingMeshTest, ATargetShorterThanTheBaseRangeAddsNothingToThatBuffer) {
  CMorphingMesh* m = open(kestrtest::SAssetScene::SMorph());
  ASSERT_NE(m, nullptr);
  // Target b's buffer 1 (vertices 4 to 7) keeps its positions in a buffer of five vertices.
  const intrusive_ptr<scene::CMeshBuffer> shortened = m->getTargets()[2].Mesh->getMeshBuffer(1);
  video::SVertexStream* position = shortened->VertexStreams->getStream(video::EVA_POSITION);
  ASSERT_NE(position, shortened->VertexStreams->getStreamsEnd());
  const intrusive_ptr<video::IBuffer> whole = position->Buffer;
  const unsigned int bytes = 5 * position->Stride;
  unsigned char* copy = new unsigned char[bytes];
  std::memset(copy, 0x7f, bytes);
  position->Buffer = driver()->createBuffer(video::EBT_VERTEX, video::EBU_STATIC, bytes, copy, true);
  m->init(driver(), false);
  m->morph(1);
  m->morph(0);
  position->Buffer = whole;
  const intrusive_ptr<scene::CMeshBuffer> base1 = m->getTargets()[0].Mesh->getMeshBuffer(1);
  const intrusive_ptr<scene::CMeshBuffer> base0 = m->getTargets()[0].Mesh->getMeshBuffer(0);
  expectNear(positions(*m->getMeshBuffer(1)), expected(*base1, {0.25f, 0.25f, 0.0f}));
  expectNear(positions(*m->getMeshBuffer(0)), expected(*base0, {0.25f, 0.25f, 0.5f}));
  EXPECT_EQ(logs.count("target 2 buffer 1 cannot be read"), 1);
}

TEST_F(MorphingMeshTest, AMorphOverItselfEndsAfterAFewLevelsAndOneOverNothingHasNoBuffers) {
  for (const char* source : {"#morph_q", "#nothing"}) {
    SCOPED_TRACE(source);
    logs.clear();
    kestrtest::SAssetScene::SMorph morph;
    morph.Source = source;
    CMorphingMesh* m = open(morph);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getMeshBufferCount(), 0u);
    m->init(driver(), false);
    m->morph(0);
    EXPECT_EQ(m->onPrepareBufferForRendering(EPBS_REGISTRATION, driver(), 0), uint32_t(EPBR_SKIP));
    EXPECT_EQ(logs.count("too long"), source[1] == 'm' ? 1 : 0);
    EXPECT_GE(logs.count("names no mesh"), 1);
    mesh.reset();
    root->drop();
    root = nullptr;
  }
}

TEST_F(MorphingMeshTest, ABufferWhoseRangePassesTheBasePositionsTakesNoProcessBufferAndIsNotDrawn) {
  kestrtest::SAssetScene::SMorph morph;
  morph.BaseLastVertex1 = 600000000;
  CMorphingMesh* m = open(morph);
  ASSERT_NE(m, nullptr);
  m->init(driver(), false);
  EXPECT_EQ(m->getProcessBufferMask(), 1u);
  EXPECT_EQ(m->onPrepareBufferForRendering(EPBS_REGISTRATION, driver(), 1), uint32_t(EPBR_SKIP));
  EXPECT_EQ(m->onPrepareBufferForRendering(EPBS_RENDERING, driver(), 1), uint32_t(EPBR_SKIP));
  EXPECT_EQ(logs.count("cannot be read"), 1);
}

TEST_F(MorphingMeshTest, AControllerInstanceBecomesAMeshNodeOverTheListedMorphingMesh) {
  kestrtest::SAssetScene scene;
  scene.Morph.Enabled = true;
  data.write("morph.bdae", kestrtest::assetSceneBytes(scene));
  data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
  db.reset(new CColladaDatabase("morph.bdae"));
  root = db->constructScene(driver());
  ASSERT_NE(root, nullptr);
  scene::ISceneNode* inner = root->getSceneNodeFromName("inner");
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->getChildCount(), 1u);
  scene::ISceneNode* node = inner->getChildren().front();
  ASSERT_EQ(node->getType(), ESNT_COLLADA_MESH);
  EXPECT_EQ(node->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(node->getRenderingLayer(), 3);
  mesh = static_cast<CMeshSceneNode*>(node)->getColladaMesh();
  ASSERT_EQ(mesh->getType(), EMT_MORPHING);
  EXPECT_EQ(root->getMorphingMesh("morph_q"), mesh.get());
  // Built with a true flag: no persistent process buffers; the materials in place.
  CMorphingMesh* m = static_cast<CMorphingMesh*>(mesh.get());
  EXPECT_EQ(m->getProcessBufferMask(), 0u);
  EXPECT_NE(m->getMaterial(0), nullptr);
  EXPECT_EQ(m->getTargets()[0].Mesh->getMaterial(0), m->getMaterial(0));
  // The root goes first; the mesh held here must not report to it afterwards.
  root->drop();
  root = nullptr;
  mesh.reset();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
