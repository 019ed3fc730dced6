// Camera, coronas and billboard nodes built straight from writer-made records and drawn by
// the scene manager on Mesa, read back with glReadPixels: the corona lies over a nearer
// solid quad (its draw runs with depth "Always") and the billboard's quad keeps facing the
// camera as the camera moves round it, where glm projects its turned corners.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstring>

#include "collada/nodes/CBillboardSceneNode.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CCoronasSceneNode.h"
#include "collada/file/SceneRecords.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/scene/SceneGLHelpers.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "support/AssetNodeRecords.h"
#include "support/scene/CTestMesh.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;
using kestrtest::TintFragment;
using kestrtest::TintVertex;

const uint32_t Red = rgba(255, 0, 0, 255), Blue = rgba(0, 0, 255, 255), White = rgba(255, 255, 255, 255),
               Black = rgba(0, 0, 0, 255);

class AssetNodesGLTest : public AssetGLFixture {
 protected:
  void SetUp() override {
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    driver()->setClearColor(SColor(0, 0, 0, 255));
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    db.reset();
    AssetGLFixture::TearDown();
  }

  collada::CColladaDatabase& open(const kestrtest::SAssetNodeRecords& records) {
    m_data.write("nodes.bdae", kestrtest::assetNodeRecordBytes(records));
    db.reset(new collada::CColladaDatabase("nodes.bdae"));
    EXPECT_NE(nullptr, db->getResFile());
    return *db;
  }

  // A solid one-colour material, or a blended one.
  intrusive_ptr<CMaterial> tint(uint32_t colour, bool blended) {
    detail::renderpass::SRenderState state;
    if (blended) {
      state.BlendEnable = 1;
      state.BlendFactorSrc = EBF_SRC_ALPHA;
      state.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
      state.DepthMask = 0;
    }
    intrusive_ptr<CMaterial> m = material(program("tint", TintVertex, TintFragment), state);
    if (!m) return m;
    kestrtest::setTint(*m, colour);
    return m;
  }
  // A mesh node of one two-triangle quad (x, y in [x0, x1] x [y0, y1] at depth z) under parent.
  scene::CMeshSceneNode* addQuad(scene::ISceneNode* parent, float x0, float y0, float x1, float y1, float z,
                                 uint32_t colour) {
    const std::vector<float> positions = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y0, z, x1, y1, z, x0, y1, z};
    intrusive_ptr<kestrtest::CTestMesh> mesh = kestrtest::positionsMesh(driver(), positions, tint(colour, false));
    scene::CMeshSceneNode* node =
        new scene::CMeshSceneNode(mesh, -1, vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1));
    parent->addChild(node);
    node->drop();
    return node;
  }
  collada::CCameraSceneNode* addCamera(collada::CColladaDatabase& d) {
    collada::CCameraSceneNode* camera = dynamic_cast<collada::CCameraSceneNode*>(
        collada::CColladaDatabase::DefaultFactory.createCameraNode(d, d.getCamera(0)));
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    return camera;
  }

  // Where a world point lands on the screen through the camera's own matrices, in pixels
  // from the top left.
  glm::vec2 project(const scene::ICameraSceneNode* camera, const glm::vec3& p) const {
    const glm::mat4 vp =
        glm::make_mat4(camera->getProjectionMatrix().pointer()) * glm::make_mat4(camera->getViewMatrix().pointer());
    return kestrtest::projectToScreen(vp, p, Width, Height);
  }

  std::unique_ptr<collada::CColladaDatabase> db;
};

// The signed distance of a pixel centre inside a convex screen polygon (negative outside).
float insideBy(const glm::vec2* poly, int count, float x, float y) {
  float area = 0;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % count];
    area += a.x * b.y - b.x * a.y;
  }
  float worst = 1e9f;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % count];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    worst = std::min(worst, (area > 0 ? cross : -cross) / glm::length(b - a));
  }
  return worst;
}

TEST_F(AssetNodesGLTest, ACoronaLiesOverANearerSolidQuadAndTheDepthFunctionComesBack) {
  kestrtest::SAssetNodeRecords r;
  // Looks down its own -z axis: 90 degrees across, aspect 2.
  r.Cameras.push_back({"cam", false, 90, 2, 1, 100, ""});
  r.Coronas.push_back({"glow", "Glow", 0.2f, 0.15f, 0, 0, 0, 0, 0});
  collada::CColladaDatabase& d = open(r);
  collada::CCameraSceneNode* camera = addCamera(d);
  // A red wall 1.5 units ahead over the whole view, the corona far behind it.
  addQuad(smgr->getRootSceneNode(), -20, -20, 20, 20, -1.5f, Red);
  collada::CCoronasSceneNode* glow = dynamic_cast<collada::CCoronasSceneNode*>(
      collada::CColladaDatabase::DefaultFactory.createCoronas(d, driver(), d.getCoronas(0), nullptr));
  glow->setMaterial(tint(White, true));
  glow->setPosition(vector3df(1, 0.5f, -10));
  smgr->getRootSceneNode()->addChild(glow);
  glow->drop();
  driver()->setDepthFunc(ECF_LEQUAL);

  const std::vector<uint8_t> screen = frame();
  EXPECT_EQ(driver()->getDepthFunc(), ECF_LEQUAL);
  // The corners the node wrote for this draw, through the camera.
  glm::vec2 corners[4];
  const int order[4] = {0, 1, 3, 2};  // strip order to polygon order
  for (int i = 0; i < 4; ++i) {
    const float* p = glow->getVertices()[order[i]].Position;
    corners[i] = project(camera, glm::vec3(p[0], p[1], p[2]));
  }
  int inside = 0, outside = 0;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      const float by = insideBy(corners, 4, x + 0.5f, y + 0.5f);
      const uint32_t p = pixel(screen, Width, x, y);
      if (by > 1) {
        ++inside;
        EXPECT_TRUE(near(White, p, 1)) << x << "," << y << " " << std::hex << p;
      } else if (by < -1) {
        ++outside;
        EXPECT_TRUE(near(Red, p, 1)) << x << "," << y << " " << std::hex << p;
      }
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_GT(outside, 200);
  // Right of the centre and above it, where the node is.
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  EXPECT_GT(centre.x, Width / 2.0f);
  EXPECT_LT(centre.y, Height / 2.0f);
}

TEST_F(AssetNodesGLTest, ABillboardQuadTurnsToFaceTheCameraAsTheCameraMovesRoundIt) {
  kestrtest::SAssetNodeRecords r;
  r.Cameras.push_back({"cam", false, 60, 2, 1, 100, "#pivot"});
  // Free turn, toward the camera: the node's +z turns to the camera, +y stays up.
  r.Nodes.push_back({"bb", "Billboard", {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, true, 0, 0, {0, 0, 1}, {0, 1, 0}});
  collada::CColladaDatabase& d = open(r);
  collada::CCameraSceneNode* camera = addCamera(d);
  scene::ISceneNode* pivot = new scene::CEmptySceneNode(-1);
  smgr->getRootSceneNode()->addChild(pivot);
  pivot->drop();
  pivot->setPosition(vector3df(0, 0, 0));
  camera->setTargetNode(pivot);
  const res::Record record = d.getVisualScene(0).list(collada::rec::visualscene::Nodes, collada::rec::NodeSize)[0];
  collada::CBillboardSceneNode* billboard =
      dynamic_cast<collada::CBillboardSceneNode*>(collada::CColladaDatabase::DefaultFactory.createBillboard(d, record));
  pivot->addChild(billboard);
  billboard->drop();
  // A quad 2 wide and 1.5 high in the node's own x-y plane.
  addQuad(billboard, -1, -0.75f, 1, 0.75f, 0, Blue);

  const glm::vec3 eyes[] = {{0, 0, 6}, {5, 0, 3.3f}, {-4.2f, 1.5f, 4.2f}, {0.5f, 0, -6}};
  for (const glm::vec3& eye : eyes) {
    SCOPED_TRACE(::testing::Message() << eye.x << "," << eye.y << "," << eye.z);
    camera->setPosition(vector3df(eye.x, eye.y, eye.z));
    frame();  // the camera's view follows at registration; the turn reads it next frame
    const std::vector<uint8_t> screen = frame();
    const glm::mat4 world = glm::make_mat4(billboard->getAbsoluteTransformation().pointer());
    // The quad's normal points at the camera.
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec3(world[2])), glm::normalize(eye)), 1, 1e-4);
    const glm::vec3 local[4] = {{-1, -0.75f, 0}, {1, -0.75f, 0}, {1, 0.75f, 0}, {-1, 0.75f, 0}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = project(camera, glm::vec3(world * glm::vec4(local[i], 1)));
    // Facing the camera, it shows its full width whatever the angle: 2 units at the eye's
    // distance.
    const float width = glm::distance(corners[0], corners[1]);
    const float expectedWidth = 2 / (glm::length(eye) * std::tan(camera->getFOV() / 2) * camera->getAspectRatio()) *
                                Width / 2;
    EXPECT_NEAR(width, expectedWidth, 0.5f);
    int inside = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const float by = insideBy(corners, 4, x + 0.5f, y + 0.5f);
        const uint32_t p = pixel(screen, Width, x, y);
        if (by > 1) {
          ++inside;
          EXPECT_TRUE(near(Blue, p, 1)) << x << "," << y << " " << std::hex << p;
        } else if (by < -1) {
          EXPECT_TRUE(near(Black, p, 1)) << x << "," << y << " " << std::hex << p;
        }
      }
    }
    EXPECT_GT(inside, 20);
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
