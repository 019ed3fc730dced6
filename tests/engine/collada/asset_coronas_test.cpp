// Coronas nodes built from writer-made records: their fields, the vertex layout the buffer
// reads in place, the size rule, the three attributes, registration unless blocked, the
// four vertices rebuilt each draw (checked against glm) and the draw over everything with
// the depth function "Always" and the previous one restored.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdio>

#include "AssetNodeFixture.h"
#include "collada/nodes/CCoronasSceneNode.h"
#include "io/CAttributes.h"
#include "scene/CCameraSceneNode.h"
#include "support/EngineLogCapture.h"

#include <cstring>

namespace strova {
namespace collada {
namespace test {
namespace {

using core::vector3df;

// One corona, 1.5 wide and 0.5 high. Only the speed and the base angle vary between tests, because
// they alone decide the angle at a given distance.
kestrtest::SAssetNodeRecords coronasRecords(float speed = 0.5f, float base = 0.25f) {
  kestrtest::SAssetNodeRecords r;
  r.Coronas.push_back({"glow", "Glow", 1.5f, 0.5f, speed, base, 7, 8, 1});
  return r;
}

// Builds coronas through the database's factory and cameras whose matrices have reached the
// driver, which is where the quad's corners are computed from.
class AssetCoronasTest : public AssetNodeTest {
 protected:
  CCoronasSceneNode* addCoronas(const kestrtest::SAssetNodeRecords& records, const vector3df& position) {
    CColladaDatabase& d = open(records);
    CCoronasSceneNode* node = dynamic_cast<CCoronasSceneNode*>(
        CColladaDatabase::DefaultFactory.createCoronas(d, driver, d.getCoronas(0), nullptr));
    smgr->getRootSceneNode()->addChild(node);
    // The tree keeps the node from here on; the returned pointer is good until the node is
    // removed.
    node->drop();
    node->setPosition(position);
    // Brought up to date here because the registration and the draw tests work with the node's
    // absolute position.
    node->updateAbsolutePosition(false);
    return node;
  }
  scene::CCameraSceneNode* addCamera(const vector3df& position, const vector3df& target) {
    scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, position, target, false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    // The order matters: the absolute position comes first, then the registration with the view
    // matrix, and last the render that hands the matrices to the driver.
    camera->updateAbsolutePosition(false);
    camera->onRegisterSceneNode();
    camera->render(nullptr);  // the driver's view and projection
    return camera;
  }
};

TEST_F(AssetCoronasTest, TheRecordGivesNameSizeAndAnglesAndTheBufferReadsTheNodesOwnVertices) {
  CCoronasSceneNode* node = addCoronas(coronasRecords(), vector3df(0, 0, 0));
  EXPECT_STREQ(node->getName(), "Glow");
  EXPECT_EQ(node->getID(), -1);
  EXPECT_EQ(node->getType(), scene::makeSceneNodeType('c', 'r', 'n', 's'));
  EXPECT_FLOAT_EQ(node->getSize().Width, 1.5f);
  EXPECT_FLOAT_EQ(node->getSize().Height, 0.5f);
  EXPECT_FLOAT_EQ(node->getRotationSpeed(), 0.5f);
  EXPECT_FLOAT_EQ(node->getBaseAngle(), 0.25f);
  EXPECT_EQ(node->getCoronaMaterial(), nullptr);
  EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(vector3df(-1, -1, -1), vector3df(1, 1, 1)));
  // The order is that of a triangle strip: right bottom, right top, left bottom, left top, with v
  // growing downward.
  const float uv[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    const CCoronasSceneNode::SVertex& v = node->getVertices()[i];
    EXPECT_EQ(v.TexCoord[0], uv[i][0]);
    EXPECT_EQ(v.TexCoord[1], uv[i][1]);
    // Positions and normals stay zero until a draw with a camera fills them in; the test without a
    // camera relies on this.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(v.Position[c], 0);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(v.Normal[c], 0);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(v.Color[c], 255);
  }
  const video::CVertexStreams& streams = *node->getVertexStreams();
  EXPECT_EQ(streams.getVertexCount(), 4u);
  EXPECT_EQ(streams.getTexCoordSetCount(), 1);
  // The mask has one bit for each attribute, so an additional stream would show up here as well as
  // a missing one.
  const unsigned int mask = (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0) | (1u << video::EVA_NORMAL) |
                            (1u << video::EVA_COLOR0);
  EXPECT_EQ(streams.getAttributeMask(), mask);
  const struct {
    video::E_VERTEX_ATTRIBUTE Attribute;
    unsigned int Offset;
  } layout[] = {{video::EVA_POSITION, 0}, {video::EVA_TEXCOORD0, 12}, {video::EVA_NORMAL, 20}, {video::EVA_COLOR0, 32}};
  // The offsets follow from the sizes: 12 bytes of position, 8 of texture coordinates, 12 of
  // normal and 4 of colour make a stride of 36, and four vertices make 144 bytes.
  for (const auto& l : layout) {
    const video::SVertexStream* s = streams.getStream(l.Attribute);
    // A missing attribute is reported by the end pointer, not by null.
    ASSERT_NE(s, streams.getStreamsEnd());
    EXPECT_EQ(s->Offset, l.Offset);
    EXPECT_EQ(s->Stride, 36);
    ASSERT_TRUE(s->Buffer);
    // The buffer points straight at the node's array and doesn't own it. Rewritten vertices are
    // therefore seen without a copy, and the buffer must not free them.
    EXPECT_EQ(s->Buffer->getData(), static_cast<const void*>(node->getVertices()));
    EXPECT_EQ(s->Buffer->getSize(), 144u);
    EXPECT_EQ(s->Buffer->getUsage(), video::EBU_PROCESS);
    EXPECT_EQ(s->Buffer->getFlags() & video::IBuffer::EF_OWNS_DATA, 0);
  }
}

TEST_F(AssetCoronasTest, SetSizeTurnsAZeroWidthOrHeightIntoOne) {
  CCoronasSceneNode* node = addCoronas(coronasRecords(), vector3df(0, 0, 0));
  const struct {
    float W, H, ExpectedW, ExpectedH;
  } cases[] = {{0, 5, 1, 5}, {3, 0, 3, 1}, {0, 0, 1, 1}, {-2, 0.5f, -2, 0.5f}};
  // Width and height are judged separately, and only an exact zero is replaced: (0, 5) becomes (1,
  // 5), while the negative width -2 stays.
  for (const auto& c : cases) {
    node->setSize(core::dimension2d<float>(c.W, c.H));
    EXPECT_EQ(node->getSize().Width, c.ExpectedW);
    EXPECT_EQ(node->getSize().Height, c.ExpectedH);
  }
}

TEST_F(AssetCoronasTest, AttributesAreOnlyWidthHeightAndTheVertexColour) {
  CCoronasSceneNode* node = addCoronas(coronasRecords(), vector3df(0, 0, 0));
  io::CAttributes* out = new io::CAttributes(nullptr);
  node->serializeAttributes(out, nullptr);
  // The count is asserted first because the lines below read the attributes by index.
  ASSERT_EQ(out->getAttributeCount(), 3u);
  EXPECT_STREQ(out->getAttributeName(0), "Width");
  EXPECT_STREQ(out->getAttributeName(1), "Height");
  EXPECT_STREQ(out->getAttributeName(2), "VColor");
  EXPECT_FLOAT_EQ(out->getFloat("Width"), 1.5f);
  EXPECT_EQ(out->getColor("VColor"), video::SColor(255, 255, 255, 255));
  out->drop();

  io::CAttributes* in = new io::CAttributes(nullptr);
  // The zero width shows that reading goes through the same rule as setSize: it arrives as 1,
  // while the height 4 is kept.
  in->addFloat("Width", 0, false);
  in->addFloat("Height", 4, false);
  in->addColor("VColor", video::SColor(10, 20, 30, 40), false);
  in->addString("Name", "renamed", false);
  node->deserializeAttributes(in, nullptr);
  in->drop();
  EXPECT_STREQ(node->getName(), "Glow");  // the node's own attributes are not read
  EXPECT_EQ(node->getSize().Width, 1);
  EXPECT_EQ(node->getSize().Height, 4);
  // The single colour attribute is written to all four vertices.
  for (int i = 0; i < 4; ++i) {
    const uint8_t* c = node->getVertices()[i].Color;
    EXPECT_EQ(c[0], 10);
    EXPECT_EQ(c[1], 20);
    EXPECT_EQ(c[2], 30);
    EXPECT_EQ(c[3], 40);
  }
}

// The blocking test is a plain function pointer and can't carry state of its own, so the line it
// receives and the answer it gives go through these two globals.
core::line3d<float> g_line;
bool g_blocked = false;
bool blockingTest(const core::line3d<float>& line) {
  g_line = line;
  return g_blocked;
}

TEST_F(AssetCoronasTest, ItRegistersInTheAutomaticPassWithRenderDataOneUnlessTheBlockingTestSaysBlocked) {
  CCoronasSceneNode* node = addCoronas(coronasRecords(), vector3df(1, 2, 30));
  EXPECT_FALSE(node->isBlocked());  // no test
  EXPECT_TRUE(node->onRegisterSceneNode());
  ASSERT_EQ(smgr->Entries.size(), 1u);
  const CRegistrationSceneManager::SEntry& e = smgr->Entries[0];
  EXPECT_EQ(e.Node, node);
  EXPECT_EQ(e.Material, nullptr);
  // The value 1 is only a marker for "draw". It is never a real address, and render() merely needs
  // it not to be null.
  EXPECT_EQ(e.RenderData, reinterpret_cast<void*>(1));
  EXPECT_EQ(e.Pass, scene::ERP_AUTOMATIC);
  EXPECT_EQ(e.Position, nullptr);
  EXPECT_EQ(e.Key, 2147483647);

  node->setBlockingTest(&blockingTest);
  addCamera(vector3df(0, 0, -5), vector3df(0, 0, 0));
  // Cleared after addCamera, so that neither the first round nor the camera's own registration
  // counts in the final size.
  smgr->Entries.clear();
  // The blocked round comes first; if it added an entry, the count after the loop would be 2.
  for (bool blocked : {true, false}) {
    g_blocked = blocked;
    EXPECT_EQ(node->isBlocked(), blocked);
    // The line runs from the node's absolute position to the active camera's.
    EXPECT_EQ(g_line.start, vector3df(1, 2, 30));
    EXPECT_EQ(g_line.end, vector3df(0, 0, -5));
    // A blocked node adds no entry but still returns true.
    EXPECT_TRUE(node->onRegisterSceneNode());
  }
  EXPECT_EQ(smgr->Entries.size(), 1u);  // only the unblocked round
}

// The four corners by glm: the screen's axes and the node's screen place brought back
// through the inverse view and projection, turned about the view direction.
struct SExpectedCorona {
  // In the order of the node's vertices, so the two can be compared index by index.
  glm::vec3 Corners[4];
  glm::vec3 Normal;
  float Angle;
};
SExpectedCorona expectCorona(const glm::mat4& P, const glm::mat4& V, const glm::vec3& eye, const glm::vec3& target,
                             const glm::vec3& at, float width, float height, float base, float speed) {
  // The w component is dropped without a divide. The division by depth therefore has to be written
  // out where the screen place is computed.
  auto apply = [](const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1)); };
  const glm::mat4 PI = glm::inverse(P), VI = glm::inverse(V);
  // Undoes the projection first and then the view, the reverse of the order in which they were
  // applied.
  auto back = [&](const glm::vec3& p) { return apply(VI, apply(PI, p)); };
  SExpectedCorona out;
  // The unit vector from the target back to the eye. It serves as the axis of the turn, as the
  // normal, and as the step by which the centre is moved.
  const glm::vec3 d = glm::normalize(eye - target);
  const glm::vec3 o = back(glm::vec3(0));
  // Only the direction of the screen axis is kept; its length becomes twice the width. A width of
  // 1.5 thus puts the sides 3 units from the centre.
  const glm::vec3 right = glm::normalize(back(glm::vec3(1, 0, 0)) - o) * (2 * width);
  const glm::vec3 up = glm::normalize(back(glm::vec3(0, 1, 0)) - o) * (2 * height);
  const glm::vec3 cp = apply(P, apply(V, at));
  // Dividing by cp.z gives the node's place on the screen. That place, doubled and with depth 0,
  // is brought back to world space and moved one unit along the view direction.
  const glm::vec3 centre = back(glm::vec3(2 * cp.x / cp.z, 2 * cp.y / cp.z, 0)) - d;
  // Every 50 units of distance add pi times the speed. In the first case 0.25 + 50 / 50 * pi * 0.5
  // is about 1.8208.
  out.Angle = base + glm::length(at - eye) / 50 * glm::pi<float>() * speed;
  // Turning by a negative angle about -d equals turning by its absolute value about d, so the sign
  // of the angle doesn't change the sense of the turn.
  const glm::quat turn = glm::angleAxis(out.Angle, out.Angle < 0 ? -d : d);
  const glm::vec3 r3 = turn * right, u3 = turn * up;
  out.Corners[0] = centre + r3 - u3;
  out.Corners[1] = centre + r3 + u3;
  out.Corners[2] = centre - r3 - u3;
  out.Corners[3] = centre - r3 + u3;
  out.Normal = d;
  return out;
}

TEST_F(AssetCoronasTest, EachDrawRebuildsTheQuadWhereGlmPutsItAndLogsTheAngle) {
  const struct {
    float Speed, Base;
    glm::vec3 Eye, Target, At;
  } cases[] = {
      {0.5f, 0.25f, {0, 0, -5}, {0, 0, 0}, {0, 0, 45}},        // 50 units: base + pi/2
      {0.5f, 0.25f, {3, 1, -5}, {2, 1.5f, 10}, {-4, 2, 30}},   // off centre
      {-1.0f, 0.1f, {0, 2, 0}, {10, 0, 20}, {12, 1, 25}},      // a negative angle turns about -d
      {0, -0.5f, {1, 1, 1}, {-5, 0, 3}, {-20, -3, 9}},
  };
  for (const auto& c : cases) {
    // Only the speed is traced, so the two cases with 0.5 show the same label.
    SCOPED_TRACE(c.Speed);
    CCoronasSceneNode* node =
        addCoronas(coronasRecords(c.Speed, c.Base), vector3df(c.At.x, c.At.y, c.At.z));
    scene::CCameraSceneNode* camera =
        addCamera(vector3df(c.Eye.x, c.Eye.y, c.Eye.z), vector3df(c.Target.x, c.Target.y, c.Target.z));
    // Messages from the set-up are thrown away, so the count below covers just this one render.
    logs.clear();
    node->render(nullptr);  // vertices only: nothing is drawn without render data
    EXPECT_TRUE(driver->draws.empty());
    // Read back from the driver, so the expectation uses the very matrices that were current when
    // the vertices were built.
    const SExpectedCorona expected =
        expectCorona(toGlm(driver->getTransform(video::ETS_PROJECTION)), toGlm(driver->getTransform(video::ETS_VIEW)),
                     c.Eye, c.Target, c.At, 1.5f, 0.5f, c.Base, c.Speed);
    for (int i = 0; i < 4; ++i) {
      const CCoronasSceneNode::SVertex& v = node->getVertices()[i];
      for (int k = 0; k < 3; ++k) {
        // The tolerance grows with the coordinate, since the way through two inverse matrices
        // loses precision in proportion to its size.
        EXPECT_NEAR(v.Position[k], expected.Corners[i][k], 2e-4f * (1 + std::fabs(expected.Corners[i][k])))
            << i << " " << k;
        EXPECT_NEAR(v.Normal[k], expected.Normal[k], 1e-6f);
      }
    }
    char text[64];
    // The log holds the angle as six decimals and a line break, so the expected text is formatted
    // in the same way and must occur exactly once.
    std::snprintf(text, sizeof(text), "%f\n", expected.Angle);
    EXPECT_EQ(logs.count(text), 1) << text << logs.all();
    // Node and camera both go before the next round, which sets up its own pair.
    node->remove();
    camera->remove();
  }
}

TEST_F(AssetCoronasTest, TheDrawRunsWithDepthAlwaysAndPutsTheDriversDepthFunctionBack) {
  CCoronasSceneNode* node = addCoronas(coronasRecords(), vector3df(0, 0, 20));
  addCamera(vector3df(0, 0, 0), vector3df(0, 0, 1));
  // A value other than "Always", so that a draw that failed to restore it would be noticed.
  driver->setDepthFunc(video::ECF_GREATER);
  node->render(reinterpret_cast<void*>(1));
  ASSERT_EQ(driver->draws.size(), 1u);
  ASSERT_EQ(driver->DepthAtDraw.size(), 1u);
  // Recorded by the driver during the draw itself; after render() only the restored function could
  // be seen.
  EXPECT_EQ(driver->DepthAtDraw[0], video::ECF_ALWAYS);
  EXPECT_EQ(driver->getDepthFunc(), video::ECF_GREATER);
  const kestrtest::CRecordingVideoDriver::SDraw& draw = driver->draws[0];
  // The vertices are already in world space, so another world transformation would move them
  // twice.
  EXPECT_TRUE(draw.world.isIdentity());
  // No material: drawn with technique 0xFF and none.
  EXPECT_EQ(draw.material, nullptr);
  EXPECT_EQ(draw.technique, 0xFF);
  // Four vertices in a strip give the two triangles of the quad without an index buffer.
  EXPECT_EQ(draw.primitives.PrimitiveType, video::EPT_TRIANGLE_STRIP);
  EXPECT_EQ(draw.primitives.IndexType, video::EIT_NONE);
  EXPECT_EQ(draw.primitives.IndexBuffer, nullptr);
  EXPECT_EQ(draw.primitives.VertexStart, 0u);
  EXPECT_EQ(draw.primitives.VertexEnd, 4u);
  EXPECT_EQ(draw.primitives.IndexCount, 4u);
  EXPECT_EQ(draw.vertexCount, 4u);
  // The bytes drawn are the node's vertices as they were rewritten for this draw.
  ASSERT_EQ(draw.vertexBytes.size(), 144u);
  EXPECT_EQ(0, std::memcmp(draw.vertexBytes.data(), node->getVertices(), 144));
}

TEST_F(AssetCoronasTest, WithoutACameraNothingIsBuiltOrDrawn) {
  CCoronasSceneNode* node = addCoronas(coronasRecords(), vector3df(0, 0, 20));
  // The render data isn't null, so the missing camera is the only reason why nothing is drawn.
  node->render(reinterpret_cast<void*>(1));
  EXPECT_TRUE(driver->draws.empty());
  // The position still has its value from construction, so the vertices weren't touched either.
  EXPECT_EQ(node->getVertices()[0].Position[0], 0);
}

TEST_F(AssetCoronasTest, TheExplicitFormTakesSizeMaterialAndColourAsGiven) {
  // The node is made directly, without a database, a record or a tree: id 7, no material, and a
  // width of zero on purpose.
  CCoronasSceneNode* node = new CCoronasSceneNode(driver, 7, vector3df(1, 2, 3), nullptr,
                                                  core::dimension2d<float>(0, 2), video::SColor(1, 2, 3, 4));
  EXPECT_EQ(node->getID(), 7);
  EXPECT_EQ(node->getPosition(), vector3df(1, 2, 3));
  EXPECT_EQ(node->getSize().Width, 0);  // unchanged: only setSize applies the rule
  EXPECT_EQ(node->getVertices()[3].Color[3], 4);
  // The last vertex has the texture corner (0, 0), as in the node built from a record.
  EXPECT_EQ(node->getVertices()[3].TexCoord[0], 0);
  EXPECT_EQ(node->getRoot(), nullptr);
  // Never added to a tree, so the test drops the only reference.
  node->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
