// The sky box drawn by the game's scene manager on Mesa and read back: a cube of six flat
// colours around the camera shows the face glm predicts for each pixel, does not change
// when the camera moves, draws unrotated and unscaled whatever its node says, and lies
// behind a mesh drawn after it even though that mesh is farther away.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "SceneGLFixture.h"
#include "game/render/SkyBoxSceneNode.h"
#include "game/render/FirstPassStates.h"
#include "scene/nodes/CMeshSceneNode.h"

namespace strova {
namespace video {
namespace test {
namespace {

// +x red, -x green, +y blue, -y yellow, +z cyan, -z magenta.
const uint32_t kFaces[6] = {rgba(255, 0, 0, 255),   rgba(0, 255, 0, 255),   rgba(0, 0, 255, 255),
                            rgba(255, 255, 0, 255), rgba(0, 255, 255, 255), rgba(255, 0, 255, 255)};

class SkyBoxGLTest : public SceneGLFixture {
 protected:
  SkyBoxSceneNode* sky(const core::quaternion& rotation = core::quaternion(),
                       const core::vector3df& scale = core::vector3df(1, 1, 1)) {
    return add(new SkyBoxSceneNode(cube(10, kFaces, colourMaterial()), -1, core::vector3df(0, 0, 0), rotation, scale));
  }
  // The face glm's inverse view-projection puts under a pixel, or -1 near an edge.
  static int face(const core::vector3df& eye, const core::vector3df& target, int x, int y) {
    glm::mat4 view = glm::lookAtRH(glm::vec3(eye.X, eye.Y, eye.Z), glm::vec3(target.X, target.Y, target.Z),
                                   glm::vec3(0, 1, 0));
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    const glm::mat4 projection = glm::perspectiveLH_ZO(1.2f, float(W) / H, 1.0f, 5000.0f);
    const glm::vec2 ndc((x + 0.5f) / W * 2 - 1, 1 - (y + 0.5f) / H * 2);
    const glm::vec4 far = glm::inverse(projection * view) * glm::vec4(ndc, 0.9f, 1);
    const glm::vec3 d = glm::vec3(far) / far.w - glm::vec3(eye.X, eye.Y, eye.Z);
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (std::fabs(d[k]) > std::fabs(d[axis])) axis = k;
    for (int k = 0; k < 3; ++k)
      if (k != axis && std::fabs(d[k]) > 0.9f * std::fabs(d[axis])) return -1;
    return 2 * axis + (d[axis] < 0 ? 1 : 0);
  }
  void expectFaces(const std::vector<uint8_t>& screen, const core::vector3df& eye, const core::vector3df& target) {
    int checked = 0;
    for (int y = 2; y < H; y += 9)
      for (int x = 2; x < W; x += 9) {
        const int f = face(eye, target, x, y);
        if (f < 0) continue;
        ++checked;
        ASSERT_TRUE(near(pixel(screen, W, x, y), kFaces[f], 2))
            << x << "," << y << " face " << f << " got " << std::hex << pixel(screen, W, x, y);
      }
    EXPECT_GT(checked, 100);
  }
};

TEST_F(SkyBoxGLTest, TurningShowsTheFacesGlmPredictsAndMovingChangesNothing) {
  SkyBoxSceneNode* node = sky();
  EXPECT_EQ(node->getType(), scene::ESNT_SKY_BOX);
  EXPECT_FALSE(GetFirstPassState(node->getMaterial(0).get(), EFPS_DEPTH_TEST));
  const struct {
    core::vector3df eye, target;
  } views[] = {
      {{0, 0, 0}, {0, 0, 100}},        // +z
      {{0, 0, 0}, {100, 30, 40}},      // towards +x, a little up
      {{0, 0, 0}, {-70, -60, -100}},   // down and back
  };
  for (const auto& v : views) {
    camera(v.eye, v.target);
    const std::vector<uint8_t> screen = frame();
    expectFaces(screen, v.eye, v.target);
    // Far from the cube's centre, the same direction: the same picture.
    const core::vector3df offset(3000, -200, 1500);
    camera(v.eye + offset, v.target + offset);
    EXPECT_EQ(frame(), screen);
  }
}

TEST_F(SkyBoxGLTest, ARotatedOrScaledNodeStillDrawsUnrotated) {
  const core::vector3df eye(0, 0, 0), target(100, 30, 40);
  camera(eye, target);
  SkyBoxSceneNode* node = sky();
  const std::vector<uint8_t> plain = frame();
  node->setRotation(core::quaternion(core::vector3df(0.3f, 0.9f, 0.1f)));
  node->setScale(core::vector3df(3, 0.5f, 2));
  node->setPosition(core::vector3df(40, 0, 0));
  node->updateAbsolutePosition(false);
  m_smgr->notifyVisibilityChanged();
  EXPECT_EQ(frame(), plain);
}

TEST_F(SkyBoxGLTest, AMeshDrawnLaterCoversTheSkyEvenFarBehindIt) {
  camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
  sky();
  // Two hundred units away, well outside the ten-unit cube, in the solid pass.
  add(new scene::CMeshSceneNode(square(60, 200, rgba(255, 255, 255, 255), colourMaterial(true)), -1,
                                core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)));
  const std::vector<uint8_t> screen = frame();
  EXPECT_EQ(pixel(screen, W, W / 2, H / 2), rgba(255, 255, 255, 255));
  const int corner = face(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), 2, 2);
  ASSERT_GE(corner, 0);
  EXPECT_TRUE(near(pixel(screen, W, 2, 2), kFaces[corner], 2)) << "the sky around the square";
  // Without a camera the sky draws nothing at all.
  m_smgr->setActiveCamera(nullptr);
  SkyBoxSceneNode* alone = sky();
  alone->render(nullptr);
  EXPECT_EQ(alone->getRenderCount(), 0);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
