// The debug node drawn by the game's scene manager on Mesa and read back: a triangle, a
// line and a box in white come out tinted red by the built-in "Unlit Non Textured"
// material's "Diffuse Color" (here a renderer of that name with such a uniform); items
// stay until cleared.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "SceneGLFixture.h"
#include "game/render/DebugSceneNode.h"

namespace strova {
namespace video {
namespace test {
namespace {

const char* const TintedFragment =
    "precision mediump float;\n"
    "uniform vec4 diffusecolor;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = vColor * diffusecolor; }\n";

void asDiffuseColour(SShaderParameterDef& parameter) { parameter.Type = EPST_DIFFUSE_COLOR; }

class DebugNodeGLTest : public SceneGLFixture {
 protected:
  void SetUp() override {
    SceneGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The built-in type 0 found under its name, with a diffuse colour to tint by.
    ASSERT_TRUE(material(program("tinted", ColourVertex, TintedFragment), detail::renderpass::SRenderState(),
                         asDiffuseColour, "Unlit Non Textured"));
  }
  // Where glm puts a world point (top row first).
  glm::vec2 project(const core::vector3df& p) const {
    glm::mat4 view = glm::lookAtRH(glm::vec3(0, 0, 0), glm::vec3(0, 0, 100), glm::vec3(0, 1, 0));
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    const glm::vec4 clip =
        glm::perspectiveLH_ZO(1.2f, float(W) / H, 1.0f, 5000.0f) * view * glm::vec4(p.X, p.Y, p.Z, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1) * 0.5f * W, (1 - ndc.y) * 0.5f * H);
  }
  // Red (with the tint's 0.8 alpha) somewhere within two pixels of the point.
  bool redNear(const std::vector<uint8_t>& screen, const core::vector3df& p) const {
    const glm::vec2 at = project(p);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = int(at.x) + dx, y = int(at.y) + dy;
        if (x < 0 || y < 0 || x >= W || y >= H) continue;
        if (near(pixel(screen, W, x, y), rgba(255, 0, 0, 204), 2)) return true;
      }
    return false;
  }
  int lit(const std::vector<uint8_t>& screen) const {
    int count = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) count += (pixel(screen, W, x, y) & 0xFFFFFFu) != 0;
    return count;
  }
};

TEST_F(DebugNodeGLTest, ATriangleALineAndABoxComeOutRedAndStayUntilCleared) {
  camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
  DebugSceneNode* debug = add(new DebugSceneNode());
  EXPECT_EQ(debug->getType(), scene::ESNT_ANY);
  const SColor white(255, 255, 255, 255);
  debug->AddRenderLine(core::vector3df(-40, -20, 100), core::vector3df(-10, -20, 100), white);
  debug->AddRenderBox(core::aabbox3df(10, 10, 95, 30, 25, 105), white);
  debug->AddRenderTriangle(core::triangle3df(core::vector3df(-30, 10, 100), core::vector3df(-15, 30, 100),
                                             core::vector3df(-5, 10, 100)),
                           white);
  std::vector<uint8_t> screen = frame();
  EXPECT_TRUE(redNear(screen, core::vector3df(-25, -20, 100))) << "the line";
  EXPECT_TRUE(redNear(screen, core::vector3df(10, 10, 95))) << "a box corner";
  EXPECT_TRUE(redNear(screen, core::vector3df(-17.5f, 10, 100))) << "the triangle's lower edge";
  const int drawn = lit(screen);
  EXPECT_GT(drawn, 50);
  // Still there a frame later; gone once cleared, the material still set.
  EXPECT_EQ(lit(frame()), drawn);
  debug->ClearAllRenderItems();
  EXPECT_TRUE(debug->m_lines.empty() && debug->m_boxes.empty() && debug->m_triangles.empty());
  EXPECT_EQ(lit(frame()), 0);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
