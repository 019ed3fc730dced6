// Billboards, cubes and text labels drawn by drawAll on Mesa, frame after frame of the
// device's run loop with a moving camera, read back with glReadPixels: the cube of the
// default node factory and a billboard land where glm projects them, the billboard turned
// to the camera in every frame with its top colour up; a text node's label sits centred
// on the point glm projects its position to.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GL2DFixture.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "io/IFileSystem.h"
#include "scene/nodes/CBillboardSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CDefaultSceneNodeFactory.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CTextSceneNode.h"
#include "scene/mesh/IMesh.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;
using kestrtest::engineView;

// The signed distance of a pixel centre from the nearest edge of a screen triangle:
// above 1 the pixel lies inside by more than a pixel, below -1 outside by more.
float insideBy(const glm::vec2 t[3], float x, float y) {
  const float area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
  if (area == 0) return -1e9f;
  float worst = 1e9f;
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 a = t[i], b = t[(i + 1) % 3];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    worst = std::min(worst, (area > 0 ? cross : -cross) / glm::length(b - a));
  }
  return worst;
}

// The largest of insideBy over a set of triangles: how far a pixel lies inside their union.
float insideAny(const std::vector<std::array<glm::vec2, 3>>& triangles, float x, float y) {
  float best = -1e9f;
  for (const std::array<glm::vec2, 3>& t : triangles) best = std::max(best, insideBy(t.data(), x, y));
  return best;
}

class BillboardDrawGLTest : public GL2DFixture {
 protected:
  void SetUp() override {
    GL2DFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    colour = material(program("colour", ColourVertex, ColourFragment));
    ASSERT_TRUE(colour);
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    driver()->setClearColor(SColor(0, 0, 0, 255));
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    colour = nullptr;
    GL2DFixture::TearDown();
  }

  scene::CCameraSceneNode* addCamera() {
    scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, -6), vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    return camera;
  }

  // One frame of the run loop: events and tasks, animation, the scene, the present.
  std::vector<uint8_t> frame() {
    EXPECT_TRUE(kestrtest::runAndDrawFrame(m_device, smgr, driver(), 3));
    return readScreen();
  }

  glm::mat4 viewProjection(const scene::CCameraSceneNode* camera, const glm::vec3& eye, const glm::vec3& target) {
    return glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(),
                                 camera->getFarValue()) *
           engineView(eye, target);
  }
  // Where glm puts a world point on the screen, in pixels from the top left.
  static glm::vec2 project(const glm::mat4& viewProjection, const glm::vec3& p) {
    return kestrtest::projectToScreen(viewProjection, p, Width, Height);
  }

  scene::CSceneManager* smgr = nullptr;
  intrusive_ptr<CMaterial> colour;
};

TEST_F(BillboardDrawGLTest, ACubeAndABillboardFacingTheMovingCameraLandWhereGlmProjectsThem) {
  // The factory's cube, white, turned and scaled on the left.
  scene::CDefaultSceneNodeFactory factory(smgr, nullptr, nullptr);
  scene::CMeshSceneNode* cube =
      static_cast<scene::CMeshSceneNode*>(factory.addSceneNode("cube", smgr->getRootSceneNode()));
  ASSERT_TRUE(cube);
  ASSERT_EQ(cube->getType(), scene::makeSceneNodeType('m', 'e', 's', 'h'));
  cube->getMesh()->setMaterial(0, colour, nullptr);
  const glm::quat turn = glm::angleAxis(0.6f, glm::normalize(glm::vec3(0.3f, 1, 0.2f)));
  cube->setPosition(vector3df(-1.6f, 0, 0));
  cube->setRotation(core::quaternion(turn.x, turn.y, turn.z, turn.w));
  cube->setScale(vector3df(1.8f, 1.8f, 1.8f));
  // The engine turns by the conjugate of glm's quaternion.
  const glm::mat4 cubeWorld = glm::translate(glm::mat4(1), glm::vec3(-1.6f, 0, 0)) *
                              glm::mat4_cast(glm::conjugate(turn)) * glm::scale(glm::mat4(1), glm::vec3(1.8f));

  // A billboard on the right, red on top and blue below.
  const SColor Top(255, 0, 0, 255), Bottom(0, 0, 255, 255);
  const glm::vec3 at(1.8f, 0.2f, 0.5f);
  const float width = 1.8f, height = 2.4f;
  scene::CBillboardSceneNode* billboard = new scene::CBillboardSceneNode(
      driver(), -1, vector3df(at.x, at.y, at.z), core::dimension2d<float>(width, height), Top, Bottom);
  billboard->setMaterial(colour);
  smgr->getRootSceneNode()->addChild(billboard);
  billboard->drop();

  scene::CCameraSceneNode* camera = addCamera();
  const glm::vec3 eyes[4] = {{0, 0, -3.5f}, {1.5f, 1.2f, -3}, {-1.8f, -0.9f, -2.7f}, {0.6f, 2.1f, -1.8f}};
  const glm::vec3 target(0, 0, 0.2f);
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f);
    camera->setPosition(vector3df(eyes[f].x, eyes[f].y, eyes[f].z));
    camera->setTarget(vector3df(target.x, target.y, target.z));
    const std::vector<uint8_t> screen = frame();
    const glm::mat4 vp = viewProjection(camera, eyes[f], target);

    // The cube's twelve triangles on the screen.
    std::vector<std::array<glm::vec2, 3>> cubeTriangles;
    for (int face = 0; face < 6; ++face) {
      const int axis = face % 3;
      const float side = face < 3 ? 0.5f : -0.5f;
      glm::vec2 corners[4];
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int c = 0; c < 4; ++c) {
        glm::vec3 p(0);
        p[axis] = side;
        p[u] = 0.5f * signs[c][0];
        p[v] = 0.5f * signs[c][1];
        corners[c] = project(vp, glm::vec3(cubeWorld * glm::vec4(p, 1)));
      }
      cubeTriangles.push_back({corners[0], corners[1], corners[2]});
      cubeTriangles.push_back({corners[0], corners[2], corners[3]});
    }
    // The billboard: a rectangle about its position along the camera's right and up axes.
    const glm::mat4 v = engineView(eyes[f], target);
    const glm::vec3 right(v[0][0], v[1][0], v[2][0]), up(v[0][1], v[1][1], v[2][1]);
    const glm::vec3 r = right * (width / 2), h = up * (height / 2);
    const glm::vec2 lowerLeft = project(vp, at - r - h), lowerRight = project(vp, at + r - h);
    const glm::vec2 upperRight = project(vp, at + r + h), upperLeft = project(vp, at - r + h);
    const std::vector<std::array<glm::vec2, 3>> quad = {{lowerLeft, lowerRight, upperRight},
                                                        {lowerLeft, upperRight, upperLeft}};
    const float topY = std::min(upperLeft.y, upperRight.y), bottomY = std::max(lowerLeft.y, lowerRight.y);
    ASSERT_LT(bottomY - topY, Height);

    int cubePixels = 0, upperPixels = 0, lowerPixels = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const float cx = x + 0.5f, cy = y + 0.5f;
        const uint32_t p = pixel(screen, Width, x, y);
        const float inCube = insideAny(cubeTriangles, cx, cy), inQuad = insideAny(quad, cx, cy);
        const int red = p & 255, blue = (p >> 16) & 255;
        if (inCube > 1) {
          ++cubePixels;
          EXPECT_TRUE(near(rgba(255, 255, 255, 255), p | 0xff000000u, 1)) << x << "," << y << " " << std::hex << p;
        } else if (inQuad > 1) {
          // Only red and blue, mixed from top to bottom.
          EXPECT_EQ((p >> 8) & 255, 0u) << x << "," << y;
          EXPECT_NEAR(red + blue, 255, 2) << x << "," << y;
          if (cy < topY + 0.3f * (bottomY - topY)) {
            ++upperPixels;
            EXPECT_GT(red, blue) << x << "," << y;
          } else if (cy > bottomY - 0.3f * (bottomY - topY)) {
            ++lowerPixels;
            EXPECT_GT(blue, red) << x << "," << y;
          }
        } else if (inCube < -1 && inQuad < -1) {
          EXPECT_EQ(p & 0xffffffu, 0u) << x << "," << y << " " << std::hex << p;
        }
      }
    }
    EXPECT_GT(cubePixels, 40);
    EXPECT_GT(upperPixels, 5);
    EXPECT_GT(lowerPixels, 5);
  }
}

// The bounding box of the pixels whose colour is not the clear colour.
struct SLitBox {
  int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
  bool empty() const { return Right < 0; }
  float centreX() const { return (Left + Right + 1) * 0.5f; }
  float centreY() const { return (Top + Bottom + 1) * 0.5f; }
};
SLitBox litBox(const std::vector<uint8_t>& screen, int width, int height) {
  SLitBox box;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (screen[(y * width + x) * 4] || screen[(y * width + x) * 4 + 1] || screen[(y * width + x) * 4 + 2]) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

TEST_F(BillboardDrawGLTest, ATextLabelIsCentredOnThePointGlmProjectsItTo) {
  gui::IGUIEnvironment* gui =
      gui::createGUIEnvironment(intrusive_ptr<io::IFileSystem>(m_device->getFileSystem()), driver(), nullptr);
  ASSERT_TRUE(gui);
  gui::IGUIFont* font = gui->getBuiltInFont();
  ASSERT_TRUE(font);
  const wchar_t* const Text = L"Lap";
  const core::dimension2d<int> size = font->getDimension(Text);
  ASSERT_GT(size.Width, 4);
  ASSERT_LT(size.Width, Width / 2);

  const SColor Yellow(255, 255, 0, 255);
  scene::CTextSceneNode* label = new scene::CTextSceneNode(-1, font, smgr->getSceneCollisionManager(),
                                                           vector3df(0.4f, -0.3f, 1.5f), Text, Yellow);
  smgr->getRootSceneNode()->addChild(label);
  label->drop();
  scene::CCameraSceneNode* camera = addCamera();
  const glm::vec3 eyes[3] = {{0, 0, -6}, {-1.5f, 0.8f, -5}, {1.2f, -0.6f, -4}};
  const glm::vec3 target(0, 0, 1);
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    camera->setPosition(vector3df(eyes[f].x, eyes[f].y, eyes[f].z));
    camera->setTarget(vector3df(target.x, target.y, target.z));
    const std::vector<uint8_t> screen = frame();
    const glm::vec3 window = glm::projectZO(glm::vec3(0.4f, -0.3f, 1.5f), engineView(eyes[f], target),
                                            glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(),
                                                                  camera->getNearValue(), camera->getFarValue()),
                                            glm::vec4(0, 0, Width, Height));
    const glm::vec2 point(window.x, Height - window.y);

    // The same text drawn by the font itself, centred on a one-pixel rectangle at glm's
    // point: where its lit pixels lie about that point is where the label's must lie.
    const int px = static_cast<int>(std::floor(point.x)), py = static_cast<int>(std::floor(point.y));
    const std::vector<uint8_t> reference = frame2D(true, [&] {
      font->draw(Text, core::rect<int>(px, py, px + 1, py + 1), Yellow, true, true, nullptr);
    });
    const SLitBox drawn = litBox(screen, Width, Height), expected = litBox(reference, Width, Height);
    ASSERT_FALSE(drawn.empty());
    ASSERT_FALSE(expected.empty());
    EXPECT_NEAR(drawn.centreX(), expected.centreX() - px + point.x, 1.0f);
    EXPECT_NEAR(drawn.centreY(), expected.centreY() - py + point.y, 1.0f);
    EXPECT_EQ(drawn.Right - drawn.Left, expected.Right - expected.Left);
    EXPECT_EQ(drawn.Bottom - drawn.Top, expected.Bottom - expected.Top);
    // Nothing but the text colour is drawn.
    for (int y = drawn.Top; y <= drawn.Bottom; ++y)
      for (int x = drawn.Left; x <= drawn.Right; ++x) EXPECT_EQ((pixel(screen, Width, x, y) >> 16) & 255, 0u);
  }
  gui->drop();
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
