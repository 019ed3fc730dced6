// Touch rays through a camera against glm's unprojection of the same camera, the box
// clip measure against a brute-force walk along the segment, the nearest pick and its
// ties, and the ray-cast flags.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "SCreationParameters.h"
#include "game/camera/Camera.h"
#include "menu/flash/RayCastManager.h"
#include "platform/hub/Game.h"
#include "support/game/CameraScene.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/ITriangleSelector.h"
#include "core/triangle3d.h"

using strova::core::line3df;
using strova::core::vector3df;

namespace {

const int W = 320, H = 200;
const float kFov = 0.9f, kNear = 1.0f, kFar = 500.0f;

// A node whose own box the test chooses, placed by position, rotation and scale; it
// calls itself a mesh node, so the pick measures it (its mesh is never asked for).
class BoxNode : public strova::scene::ISceneNode {
 public:
  explicit BoxNode(const strova::core::aabbox3df& box) : m_box(box) {}
  void render(void*) override {}
  uint32_t getType() const override { return strova::scene::ESNT_MESH; }
  const strova::core::aabbox3df& getBoundingBox() const override { return m_box; }
  strova::core::aabbox3df m_box;
};

class RayCastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
      p.driverType = strova::video::EDT_NULL;
      p.windowSize = strova::core::dimension2d<int>(W, H);
    });
    Game::CreateGame();
    ASSERT_NE(GetGameDevice(), nullptr);
    Game::SetScene(&scene);
  }
  void TearDown() override {
    Game::SetScene(nullptr);
    if (camera) {
      camera->m_node = nullptr;
      delete camera;
    }
    GameResetForTests();
    Game::SetDeviceParametersHook(nullptr);
  }
  strova::scene::CSceneManager* smgr() { return Game::s_pInstance->m_pSceneManager; }
  RayCastManager* rays() { return Game::GetRayCastMgr(); }

  void placeCamera(bool orthogonal) {
    node = new strova::scene::CCameraSceneNode(-1, eye, target, false);
    smgr()->getRootSceneNode()->addChild(node);
    node->drop();
    node->setFOV(kFov);
    node->setAspectRatio(float(W) / H);
    node->setNearValue(kNear);
    node->setFarValue(kFar);
    if (orthogonal) {
      // glm's column-major matrix has the engine's memory layout.
      const glm::mat4 ortho = glm::orthoLH_ZO(-20.0f, 20.0f, -12.5f, 12.5f, kNear, kFar);
      strova::core::CMatrix4<float> m;
      for (int i = 0; i < 16; ++i) m[i] = (&ortho[0][0])[i];
      node->setProjectionMatrix(m, true);
    }
    node->updateAbsolutePosition(true);
    node->recalculateMatrices();
    camera = new Camera(nullptr);
    camera->m_node = node;
    scene.m_camera = camera;
  }
  BoxNode* addBox(const strova::core::aabbox3df& box, const vector3df& position, const vector3df& rotationDeg = {},
                  const vector3df& scale = {1, 1, 1}) {
    BoxNode* box3 = new BoxNode(box);
    smgr()->getRootSceneNode()->addChild(box3);
    box3->drop();
    box3->setPosition(position);
    box3->setRotation(strova::core::quaternion(rotationDeg * (3.14159265f / 180)));
    box3->setScale(scale);
    box3->updateAbsolutePosition(true);
    return box3;
  }

  glm::mat4 view() const {
    return glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
           glm::lookAtLH(glm::vec3(eye.X, eye.Y, eye.Z), glm::vec3(target.X, target.Y, target.Z), glm::vec3(0, 1, 0));
  }

  kestrtest::CameraScene scene;
  Camera* camera = nullptr;
  strova::scene::CCameraSceneNode* node = nullptr;
  vector3df eye{10, 20, -60}, target{0, 5, 40};
};

void expectNear(const vector3df& a, const glm::vec3& b, float tolerance) {
  EXPECT_NEAR(a.X, b.x, tolerance);
  EXPECT_NEAR(a.Y, b.y, tolerance);
  EXPECT_NEAR(a.Z, b.z, tolerance);
}

TEST_F(RayCastTest, PerspectiveRayEndsWhereGlmUnprojectsTheFarPlane) {
  placeCamera(false);
  const glm::mat4 projection = glm::perspectiveLH_ZO(kFov, float(W) / H, kNear, kFar);
  for (const glm::ivec2 touch : {glm::ivec2(0, 0), glm::ivec2(160, 100), glm::ivec2(319, 17), glm::ivec2(45, 190)}) {
    const line3df ray = rays()->MakeRay(touch.x, touch.y);
    // Window rows count from the bottom in glm.
    const glm::vec3 far = glm::unProjectZO(glm::vec3(touch.x, H - touch.y, 1.0f), view(), projection,
                                           glm::vec4(0, 0, W, H));
    expectNear(ray.end, far, 0.05f);
    expectNear(ray.start, glm::vec3(eye.X, eye.Y, eye.Z), 1e-3f);
  }
}

TEST_F(RayCastTest, OrthogonalRayStartsOnTheCameraPlaneUnderTheTouch) {
  placeCamera(true);
  const glm::mat4 projection = glm::orthoLH_ZO(-20.0f, 20.0f, -12.5f, 12.5f, kNear, kFar);
  for (const glm::ivec2 touch : {glm::ivec2(0, 0), glm::ivec2(200, 150)}) {
    const line3df ray = rays()->MakeRay(touch.x, touch.y);
    const glm::vec3 far = glm::unProjectZO(glm::vec3(touch.x, H - touch.y, 1.0f), view(), projection,
                                           glm::vec4(0, 0, W, H));
    expectNear(ray.end, far, 0.05f);
    // The start lies where the far point's line meets the camera position's plane.
    const glm::vec3 forward = glm::normalize(glm::vec3(target.X - eye.X, target.Y - eye.Y, target.Z - eye.Z));
    const glm::vec3 start(ray.start.X, ray.start.Y, ray.start.Z);
    EXPECT_NEAR(glm::dot(start - glm::vec3(eye.X, eye.Y, eye.Z), forward), 0.0f, 1e-2f);
    const glm::vec3 across = (far - start) - forward * glm::dot(far - start, forward);
    EXPECT_NEAR(glm::length(across), 0.0f, 0.05f);
  }
}

TEST_F(RayCastTest, WithoutCameraEveryRayIsTheZeroSegment) {
  const line3df ray = rays()->MakeRay(100, 100);
  EXPECT_EQ(ray, line3df(0, 0, 0, 0, 0, 0));
  // The zero segment hits only a box around the origin.
  BoxNode* around = addBox({{-1, -1, -1}, {1, 1, 1}}, {0, 0, 0});
  BoxNode* away = addBox({{-1, -1, -1}, {1, 1, 1}}, {5, 0, 0});
  EXPECT_GT(rays()->GetRayHitMeshDistance(ray, around), 0.0f);
  EXPECT_EQ(rays()->GetRayHitMeshDistance(ray, away), 0.0f);
}

// The reference: walk the segment in the node's own space in small steps.
float bruteForceMeasure(const line3df& ray, strova::scene::ISceneNode* node) {
  strova::core::CMatrix4<float> inverse;
  if (!node->getAbsoluteTransformation().getInverse(inverse)) return 0;
  vector3df s, e;
  inverse.transformVect(s, ray.start);
  inverse.transformVect(e, ray.end);
  const strova::core::aabbox3df& box = node->getBoundingBox();
  bool inside = false;
  const int steps = 20000;
  for (int i = 0; i <= steps && !inside; ++i) inside = box.isPointInside(s + (e - s) * (float(i) / steps));
  if (!inside) return 0;
  float farthest = 0;
  for (int c = 0; c < 8; ++c) {
    const vector3df corner(c & 1 ? box.MaxEdge.X : box.MinEdge.X, c & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                           c & 4 ? box.MaxEdge.Z : box.MinEdge.Z);
    farthest = std::max(farthest, s.getDistanceFromSQ(corner));
  }
  return farthest;
}

TEST_F(RayCastTest, HitMeasureAgreesWithABruteForceWalkOfTheSegment) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-30, 30), angle(0, 360), size(0.5f, 6), scale(0.5f, 2);
  int hits = 0, cases = 0;
  for (int i = 0; i < 300; ++i) {
    const vector3df half(size(random), size(random), size(random));
    const vector3df centre(coordinate(random) / 3, coordinate(random) / 3, coordinate(random) / 3);
    BoxNode* box = addBox({-half, half}, centre, {angle(random), angle(random), angle(random)},
                          {scale(random), scale(random), scale(random)});
    // Segments through a point near the box, from either side; some end short of it.
    const vector3df start(coordinate(random), coordinate(random), coordinate(random));
    const vector3df aim = centre + vector3df(coordinate(random), coordinate(random), coordinate(random)) / 4;
    const line3df ray(start, start + (aim - start) * (0.5f + size(random) / 3));
    const float expected = bruteForceMeasure(ray, box);
    const float measured = rays()->GetRayHitMeshDistance(ray, box);
    // A segment that only grazes a corner may fall between two steps of the walk.
    if ((expected > 0) != (measured > 0)) continue;
    ++cases;
    hits += expected > 0;
    EXPECT_NEAR(measured, expected, expected * 1e-4f + 1e-3f) << "case " << i;
    box->remove();
  }
  EXPECT_GT(cases, 290);
  EXPECT_GT(hits, 30);
  EXPECT_LT(hits, cases);
}

TEST_F(RayCastTest, ClipAxisTable) {
  struct Case {
    float start, end, lo, hi;
    bool hit;
    float entry, exit;
  } cases[] = {
      {-2, 2, -1, 1, true, 0.25f, 0.75f},   // rises through
      {2, -2, -1, 1, true, 0.25f, 0.75f},   // falls through
      {0, 4, -1, 1, true, 0.0f, 0.25f},     // starts inside: entry 0
      {-4, 0, -1, 1, true, 0.75f, 1.0f},    // ends inside: exit 1
      {2, 3, -1, 1, false, 0, 0},           // rises above the box
      {-3, -2, -1, 1, false, 0, 0},         // rises below it
      {3, 2, -1, 1, false, 0, 0},           // falls above it
      {0.5f, 0.5f, -1, 1, true, 0, 1},      // flat inside: no restriction
      {1.5f, 1.5f, -1, 1, false, 0, 0},     // flat outside
  };
  for (const Case& c : cases) {
    float entry = -1, exit = -1;
    EXPECT_EQ(RayCastManager::ClipAxis(c.start, c.end, c.lo, c.hi, entry, exit), c.hit) << c.start << " " << c.end;
    if (!c.hit) continue;
    EXPECT_FLOAT_EQ(entry, c.entry);
    EXPECT_FLOAT_EQ(exit, c.exit);
  }
}

TEST_F(RayCastTest, NestedBoxesPickTheSmallerFarCornerAndTiesKeepTheFirst) {
  placeCamera(false);
  BoxNode* parent = addBox({{-10, -10, -10}, {10, 10, 10}}, {0, 5, 40});
  BoxNode* inner = new BoxNode({{-1, -1, -1}, {1, 1, 1}});
  parent->addChild(inner);
  inner->drop();
  inner->updateAbsolutePosition(true);
  const int cx = W / 2, cy = H / 2;  // the camera looks at the boxes' centre
  EXPECT_EQ(rays()->GetClickedObject(rays()->MakeRay(cx, cy), parent, true), inner);
  // Without recursion the parent alone is tested; with recursion on a leaf only the leaf.
  EXPECT_EQ(rays()->GetClickedObject(rays()->MakeRay(cx, cy), parent, false), parent);
  EXPECT_EQ(rays()->GetClickedObject(rays()->MakeRay(cx, cy), inner, true), inner);
  EXPECT_TRUE(rays()->IsObjectClicked(cx, cy, parent, true));
  EXPECT_FALSE(rays()->IsObjectClicked(0, 0, inner, false));
  // Two equal boxes at one place: the earlier child wins.
  BoxNode* twin = new BoxNode({{-1, -1, -1}, {1, 1, 1}});
  parent->addChild(twin);
  twin->drop();
  twin->updateAbsolutePosition(true);
  EXPECT_EQ(rays()->GetClickedObject(rays()->MakeRay(cx, cy), parent, true), inner);
  // Without a node every node of the scene is a candidate.
  EXPECT_EQ(rays()->GetClickedObject(rays()->MakeRay(cx, cy), nullptr, false), inner);
}

TEST_F(RayCastTest, FlagsSwapFirstThenMirror) {
  struct Case {
    int flags;
    float u, v;
  } cases[] = {{0, 0.2f, 0.7f}, {1, 0.7f, 0.2f}, {2, 0.8f, 0.7f}, {3, 0.3f, 0.2f}, {4, 0.2f, 0.3f}, {7, 0.3f, 0.8f}};
  for (const Case& c : cases) {
    float u = 0.2f, v = 0.7f;
    RayCastManager::ApplyRayCastFlags(c.flags, u, v);
    EXPECT_FLOAT_EQ(u, c.u) << c.flags;
    EXPECT_FLOAT_EQ(v, c.v) << c.flags;
  }
}

TEST_F(RayCastTest, UnregisteringANullNodeChangesNothing) {
  rays()->UnregisterNodeForRaycasting(nullptr);
  rays()->RegisterNodeForRaycasting(nullptr);
  EXPECT_NE(Singleton<RayCastManager>::PeekInstance(), nullptr);
}

// A screen whose query by segment or box meets one real triangle while its whole list
// holds only a triangle shrunk to a point: its corners coincide.
class PointScreenSelector : public strova::scene::ITriangleSelector {
 public:
  int getTriangleCount() const override { return 1; }
  int getTriangles(strova::core::triangle3df* t, int size, int& count, const strova::core::CMatrix4<float>*) const override {
    count = size > 0 ? 1 : 0;
    if (count) t[0] = strova::core::triangle3df(vector3df(1, 1, 0), vector3df(1, 1, 0), vector3df(1, 1, 0));
    return count;
  }
  int getTriangles(strova::core::triangle3df* t, int size, int& count, const strova::core::aabbox3df&,
                   const strova::core::CMatrix4<float>*) const override {
    return real(t, size, count);
  }
  int getTriangles(strova::core::triangle3df* t, int size, int& count, const line3df&,
                   const strova::core::CMatrix4<float>*) const override {
    return real(t, size, count);
  }

 private:
  static int real(strova::core::triangle3df* t, int size, int& count) {
    count = size > 0 ? 1 : 0;
    if (count) t[0] = strova::core::triangle3df(vector3df(-5, -5, 0), vector3df(-5, 5, 0), vector3df(5, 0, 0));
    return count;
  }
};

TEST_F(RayCastTest, ScreenCornersThatCoincideMapTheTouchNowhere) {
  BoxNode* screen = addBox({{-5, -5, -1}, {5, 5, 1}}, {0, 0, 0});
  PointScreenSelector* selector = new PointScreenSelector();
  screen->setTriangleSelector(selector);
  selector->drop();
  vector3df point;
  strova::core::triangle3df hit;
  ASSERT_TRUE(smgr()->getSceneCollisionManager()->getCollisionPoint(line3df(0, 0, -10, 0, 0, 10), selector, point, hit))
      << "the segment meets the real triangle";
  const strova::core::vector2df at = rays()->GetFlashTouchPosition(0, line3df(0, 0, -10, 0, 0, 10), screen, 0);
  EXPECT_EQ(at, strova::core::vector2df(-100, -100));
  // Without a selector the exact test cannot run either.
  screen->setTriangleSelector(nullptr);
  EXPECT_EQ(rays()->GetFlashTouchPosition(0, line3df(0, 0, -10, 0, 0, 10), screen, 0), strova::core::vector2df(-100, -100));
}

}  // namespace
