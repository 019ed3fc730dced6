// Whole frames through drawAll on Mesa, read back with glReadPixels: a sky box, a solid mesh
// node and two blended mesh nodes and a light, frame after frame of the device's run loop
// with a moving camera. Triangles must land where glm projects them, the blended nodes
// composite far to near over the solid scene, and the sky box stays centred on the camera.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstring>

#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CSkyBoxSceneNode.h"
#include "support/scene/CTestMesh.h"
#include "video/EMaterialTypes.h"
#include "video/ERenderStates.h"
#include "video/EShaderParameterTypes.h"
#include "video/driver/C2DDriver.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;
using kestrtest::engineView;
using kestrtest::TintFragment;
using kestrtest::TintVertex;

// The sky box's faces: the texture alone, no vertex colour.
const char* const SkyVertex =
    "attribute vec3 position;\n"
    "attribute vec2 texcoord;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec2 vUV;\n"
    "void main() { vUV = texcoord; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
const char* const SkyFragment =
    "precision mediump float;\n"
    "uniform sampler2D texture;\n"
    "varying vec2 vUV;\n"
    "void main() { gl_FragColor = texture2D(texture, vUV); }\n";

// The built-in effects, as the effect file would give them: the sky box's type draws
// through the sky program, the 2D types through the textured and colour programs.
intrusive_ptr<CMaterialRenderer> g_sky, g_textured, g_untextured;
int g_effectsFile;

collada::CColladaDatabase* openEffects(const char*, collada::CColladaFactory*) {
  return reinterpret_cast<collada::CColladaDatabase*>(&g_effectsFile);
}
void closeEffects(collada::CColladaDatabase*) {}
intrusive_ptr<CMaterialRenderer> constructEffect(collada::CColladaDatabase*, IVideoDriver*, const char* name,
                                                 scene::ISceneNode*) {
  const char* const* names = getStringsInternal(static_cast<E_MATERIAL_TYPE*>(nullptr));
  if (std::strcmp(name, names[EMT_UNLIT_TEXTURED_NO_DEPTH]) == 0) return g_sky;
  if (std::strcmp(name, names[C2DDriver::UntexturedMaterialType]) == 0) return g_untextured;
  return g_textured;
}

const uint32_t SkyColours[6] = {rgba(200, 0, 0, 255),   rgba(0, 200, 0, 255),   rgba(0, 0, 200, 255),
                                rgba(200, 200, 0, 255), rgba(0, 200, 200, 255), rgba(200, 0, 200, 255)};
enum { TOP, BOTTOM, PLUS_X, MINUS_X, MINUS_Z, PLUS_Z };

struct SRGBA {
  float r, g, b, a;
};
SRGBA channels(uint32_t c) {
  return {float(c & 255), float((c >> 8) & 255), float((c >> 16) & 255), float(c >> 24)};
}

class SceneDrawGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    detail::renderpass::SRenderState noDepth;
    noDepth.DepthTestEnable = 0;
    noDepth.DepthMask = 0;
    detail::renderpass::SRenderState blend2D = noDepth;
    blend2D.BlendEnable = 1;
    blend2D.BlendFactorSrc = EBF_SRC_ALPHA;
    blend2D.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
    intrusive_ptr<CMaterial> sky = material(program("sky", SkyVertex, SkyFragment), noDepth, nullptr, "sky");
    intrusive_ptr<CMaterial> textured =
        material(program("textured2d", TexturedVertex, TexturedFragment), blend2D, nullptr, "textured2d");
    intrusive_ptr<CMaterial> colour =
        material(program("colour2d", ColourVertex, ColourFragment), blend2D, nullptr, "colour2d");
    ASSERT_TRUE(sky && textured && colour);
    g_sky = sky->Renderer;
    g_textured = textured->Renderer;
    g_untextured = colour->Renderer;
    detail::SColladaDatabaseHooks& effects = detail::colladaDatabaseHooks();
    effects.open = &openEffects;
    effects.close = &closeEffects;
    effects.constructEffect = &constructEffect;
    m_drawer = new C2DDriver(driver());
    m_device->set2DDriver(m_drawer);
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    for (intrusive_ptr<ITexture>& t : faces) t = nullptr;
    if (m_device) m_device->set2DDriver(nullptr);
    if (m_drawer) m_drawer->drop();
    m_drawer = nullptr;
    g_sky = g_textured = g_untextured = nullptr;
    GLDriverFixture::TearDown();
    detail::resetColladaDatabaseHooks();
  }

  intrusive_ptr<ITexture> texture1x1(uint32_t colour, const char* name) {
    STextureDesc desc;
    desc.PixelFormat = EPF_R8G8B8A8;
    desc.Width = 1;
    desc.Height = 1;
    intrusive_ptr<ITexture> t = driver()->createTexture(name, desc);
    if (!t) return t;
    t->setMinFilter(ETFT_NEAREST);
    t->setMagFilter(ETFT_NEAREST);
    void* p = t->map(EBMA_WRITE, ETCMF_POSITIVE_X, 0);
    if (p) std::memcpy(p, &colour, 4);
    t->unmap();
    return t;
  }
  scene::CSkyBoxSceneNode* addSky() {
    for (int i = 0; i < 6; ++i) faces[i] = texture1x1(SkyColours[i], ("face" + std::to_string(i)).c_str());
    scene::CSkyBoxSceneNode* node = new scene::CSkyBoxSceneNode(driver(), faces[TOP], faces[BOTTOM], faces[PLUS_X],
                                                                faces[MINUS_X], faces[MINUS_Z], faces[PLUS_Z], -1);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    EXPECT_EQ(node->getMaterial(0)->Renderer, g_sky);
    return node;
  }

  // A mesh of one buffer of triangles in a driver buffer, drawn with a tint.
  intrusive_ptr<kestrtest::CTestMesh> tinted(const std::vector<float>& positions, uint32_t tint,
                                             const detail::renderpass::SRenderState& state) {
    intrusive_ptr<CMaterial> m = material(program("tint", TintVertex, TintFragment), state);
    if (!m) return nullptr;
    kestrtest::setTint(*m, tint);
    return kestrtest::positionsMesh(driver(), positions, m);
  }
  scene::CMeshSceneNode* addMesh(const intrusive_ptr<scene::IMesh>& mesh, const vector3df& position) {
    scene::CMeshSceneNode* node = new scene::CMeshSceneNode(mesh, -1, position, core::quaternion(), vector3df(1, 1, 1));
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    return node;
  }

  // One frame of the run loop: events and tasks, animation, the scene, the present.
  std::vector<uint8_t> frame() {
    EXPECT_TRUE(kestrtest::runAndDrawFrame(m_device, smgr, driver(), 3));
    return readScreen();
  }

  // Where glm puts a world point on the screen, in pixels from the top left.
  glm::vec2 project(const glm::mat4& viewProjection, const glm::vec3& p) const {
    return kestrtest::projectToScreen(viewProjection, p, Width, Height);
  }

  scene::CSceneManager* smgr = nullptr;
  C2DDriver* m_drawer = nullptr;
  intrusive_ptr<ITexture> faces[6];
};

// The signed distance of a pixel centre from each edge of a screen triangle, smallest one:
// above 1 the pixel lies inside by more than a pixel, below -1 outside.
float insideBy(const glm::vec2 t[3], float x, float y) {
  const float area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x);
  float worst = 1e9f;
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 a = t[i], b = t[(i + 1) % 3];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    worst = std::min(worst, (area > 0 ? cross : -cross) / glm::length(b - a));
  }
  return worst;
}

TEST_F(SceneDrawGLTest, MeshesSkyAndLightDrawnByDrawAllEachFrameLandWhereGlmProjectsThem) {
  addSky();
  const uint32_t Solid = rgba(255, 128, 0, 255);
  const std::vector<float> triangle = {-2, -2, 0, 2, -2, 0, 0, 2, 0};
  scene::CMeshSceneNode* solid = addMesh(tinted(triangle, Solid, detail::renderpass::SRenderState()),
                                         vector3df(-2.5f, 0, 0));
  detail::renderpass::SRenderState blend;
  blend.BlendEnable = 1;
  blend.BlendFactorSrc = EBF_SRC_ALPHA;
  blend.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
  blend.DepthMask = 0;
  const std::vector<float> square = {0, -1.5f, 0, 3, -1.5f, 0, 3, 1.5f, 0, 0, -1.5f, 0, 3, 1.5f, 0, 0, 1.5f, 0};
  const uint32_t Near = rgba(0, 0, 255, 128), Far = rgba(0, 255, 0, 128);
  // Filed near first: the transparent pass must turn them round.
  addMesh(tinted(square, Near, blend), vector3df(0.5f, 0, 1));
  addMesh(tinted(square, Far, blend), vector3df(0.5f, 0, 3));
  scene::CLightSceneNode* light =
      new scene::CLightSceneNode(-1, vector3df(0, 5, 0), SColorf(1, 1, 1), 100.0f);
  smgr->getRootSceneNode()->addChild(light);
  light->drop();
  scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, -5), vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  ASSERT_FLOAT_EQ(camera->getAspectRatio(), float(Width) / Height);

  const glm::vec3 eyes[3] = {{0, 0, -5}, {0.6f, 0.3f, -5.5f}, {-0.4f, -0.2f, -4.5f}};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    const glm::vec3 eye = eyes[f];
    camera->setPosition(vector3df(eye.x, eye.y, eye.z));
    camera->setTarget(vector3df(eye.x, eye.y, eye.z + 5));
    const std::vector<uint8_t> screen = frame();
    ASSERT_EQ(driver()->getDynamicLightCount(), 1);
    EXPECT_EQ(driver()->getDynamicLight(0), light->getLight());

    const glm::mat4 viewProjection =
        glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(),
                              camera->getFarValue()) *
        engineView(eye, eye + glm::vec3(0, 0, 5));
    const glm::vec3 at(solid->getPosition().X, 0, 0);
    glm::vec2 solidTriangle[3];
    for (int i = 0; i < 3; ++i)
      solidTriangle[i] = project(viewProjection, at + glm::vec3(triangle[3 * i], triangle[3 * i + 1], 0));
    // The far square at z = 3 is covered by the near one at z = 1 where both lie; the
    // near square's own corners bound the region where both composite.
    glm::vec2 nearTriangles[2][3], farTriangles[2][3];
    for (int i = 0; i < 6; ++i) {
      const glm::vec3 corner(square[3 * i] + 0.5f, square[3 * i + 1], 0);
      nearTriangles[i / 3][i % 3] = project(viewProjection, corner + glm::vec3(0, 0, 1));
      farTriangles[i / 3][i % 3] = project(viewProjection, corner + glm::vec3(0, 0, 3));
    }

    // The sky: +z straight ahead, the x = +10 and x = -10 faces to the sides, whatever the
    // camera's position (the box is centred on it). Its faces meet the screen where glm
    // puts the box's vertical edges at x = +-10 relative to the eye.
    const float plusEdge = project(viewProjection, eye + glm::vec3(10, 0, 10)).x;
    const float minusEdge = project(viewProjection, eye + glm::vec3(-10, 0, 10)).x;
    const float leftEdge = std::min(plusEdge, minusEdge), rightEdge = std::max(plusEdge, minusEdge);
    const uint32_t leftFace = plusEdge < minusEdge ? SkyColours[PLUS_X] : SkyColours[MINUS_X];
    const uint32_t rightFace = plusEdge < minusEdge ? SkyColours[MINUS_X] : SkyColours[PLUS_X];
    ASSERT_GT(leftEdge, 2);
    ASSERT_LT(rightEdge, Width - 2);
    // Far (green) over the sky, then near (blue) over that, each at alpha 128.
    const SRGBA sky = channels(SkyColours[PLUS_Z]);
    const float a = 128 / 255.f;
    const SRGBA farOver = {sky.r * (1 - a), 255 * a + sky.g * (1 - a), sky.b * (1 - a), 0};
    const SRGBA both = {farOver.r * (1 - a), farOver.g * (1 - a), 255 * a + farOver.b * (1 - a), 0};

    int solidPixels = 0, blendedPixels = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const float cx = x + 0.5f, cy = y + 0.5f;
        const uint32_t p = pixel(screen, Width, x, y);
        const float inSolid = insideBy(solidTriangle, cx, cy);
        const float inNear = std::max(insideBy(nearTriangles[0], cx, cy), insideBy(nearTriangles[1], cx, cy));
        const float inFar = std::max(insideBy(farTriangles[0], cx, cy), insideBy(farTriangles[1], cx, cy));
        if (inSolid > 1) {
          ++solidPixels;
          EXPECT_TRUE(near(Solid, p, 1)) << x << "," << y << " " << std::hex << p;
        } else if (inNear > 1 && inFar > 1) {
          ++blendedPixels;
          const uint32_t expected =
              rgba(uint32_t(std::lround(both.r)), uint32_t(std::lround(both.g)), uint32_t(std::lround(both.b)), 0) |
              (p & 0xff000000u);
          EXPECT_TRUE(near(expected, p, 2)) << x << "," << y << " " << std::hex << p << " " << expected;
        } else if (inSolid < -1 && inNear < -1 && inFar < -1) {
          const uint32_t face = cx > rightEdge + 1   ? rightFace
                                : cx < leftEdge - 1  ? leftFace
                                : cx > leftEdge + 1 && cx < rightEdge - 1 ? SkyColours[PLUS_Z]
                                                                           : 0;
          if (face) {
            EXPECT_TRUE(near(face, p, 1)) << x << "," << y << " " << std::hex << p;
          }
        }
      }
    }
    EXPECT_GT(solidPixels, 30);
    EXPECT_GT(blendedPixels, 10);
  }
}

TEST_F(SceneDrawGLTest, AnOrthographicCameraShowsTheFaceItLooksAtAsA2DImage) {
  addSky();
  scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, 0), vector3df(5, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  camera->setProjectionMatrix(camera->getProjectionMatrix(), true);
  driver()->setClearColor(SColor(0, 0, 0, 255));
  const std::vector<uint8_t> screen = frame();
  // Looking along +x picks face 0 (z = -10, the fifth texture), drawn over the target
  // from x = -1: the last column keeps the clear colour.
  for (int y = 0; y < Height; ++y) {
    EXPECT_TRUE(near(SkyColours[MINUS_Z], pixel(screen, Width, 0, y), 1)) << y << " " << std::hex << pixel(screen, Width, 0, y);
    EXPECT_TRUE(near(SkyColours[MINUS_Z], pixel(screen, Width, Width - 2, y), 1)) << y;
    EXPECT_EQ(rgba(0, 0, 0, 255), pixel(screen, Width, Width - 1, y)) << y;
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
