// One writer-made asset scene holding everything at once: nested nodes, a geometry of two
// groups with two materials (one textured, one lit by a light the material names by URL),
// a camera aimed at a target node, the light, a billboard and a corona. Built by
// constructScene, its own camera made active and drawn frame by frame through the device's
// run loop on Mesa while the camera moves; glReadPixels is read where glm projects things.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

#include "collada/nodes/CBillboardSceneNode.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CCoronasSceneNode.h"
#include "collada/nodes/CLightSceneNode.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/effects/EffectRenderers.h"
#include "collada/database/ColladaNodeTypes.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "scene/CSceneManager.h"
#include "support/AssetSceneWriter.h"
#include "support/BdaeWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "video/CLight.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;

// The vertex colour scaled by the light's diffuse colour.
const char* const LitVertex =
    "attribute highp vec3 position;\n"
    "attribute lowp vec4 color;\n"
    "uniform highp mat4 modelviewprojection;\n"
    "uniform mediump vec4 lightcolor;\n"
    "varying lowp vec4 vColor;\n"
    "void main(void) {\n"
    "  vColor = vec4(color.rgb * lightcolor.rgb, 1.0);\n"
    "  gl_Position = modelviewprojection * vec4(position, 1.0);\n"
    "}\n";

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

class AssetStagedSceneGLTest : public AssetGLFixture {
 protected:
  void writeData() override {
    m_data.write("Lit.vsh", std::string(LitVertex));
    written.Staging = true;
    m_data.write("scene.bdae", kestrtest::assetSceneBytes(written));
    m_data.write("tex.tga", kestrtest::solidTga(written.TextureColour));
  }
  static glm::mat4 view(const glm::vec3& eye, const glm::vec3& target) { return kestrtest::engineView(eye, target); }
  glm::vec2 project(const glm::mat4& viewProjection, const glm::vec3& p) const {
    return kestrtest::projectToScreen(viewProjection, p, Width, Height);
  }
  uint32_t at(const std::vector<uint8_t>& screen, const glm::vec2& p) const {
    return pixel(screen, Width, static_cast<int>(p.x), static_cast<int>(p.y));
  }

  kestrtest::SAssetScene written;
};

TEST_F(AssetStagedSceneGLTest, TheWholeSceneDrawsThroughItsOwnCameraAsTheCameraMoves) {
  collada::CColladaDatabase db("scene.bdae");
  ASSERT_TRUE(db.getResFile());
  collada::CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  smgr->getRootSceneNode()->addChild(root);
  root->drop();
  collada::CCameraSceneNode* camera = dynamic_cast<collada::CCameraSceneNode*>(root->getSceneNodeFromUID("cam"));
  ASSERT_NE(camera, nullptr);
  scene::ISceneNode* eye = root->getSceneNodeFromUID("eye");
  ASSERT_NE(eye, nullptr);
  ASSERT_EQ(camera->getParent(), eye);
  ASSERT_EQ(camera->getTargetNode(), root->getSceneNodeFromUID("focus"));
  smgr->setActiveCamera(camera);
  collada::CBillboardSceneNode* board =
      dynamic_cast<collada::CBillboardSceneNode*>(root->getSceneNodeFromUID("board"));
  ASSERT_NE(board, nullptr);
  collada::CCoronasSceneNode* glow = dynamic_cast<collada::CCoronasSceneNode*>(
      root->getSceneNodeFromUID("flare")->getSceneNodeFromType(collada::CCoronasSceneNode::Type));
  ASSERT_NE(glow, nullptr);

  // The light named "#sun" by material "mat_col" is the constructed light's own.
  scene::ISceneNode* meshNode = root->getSceneNodeFromUID("inner")->getSceneNodeFromType(collada::ESNT_COLLADA_MESH);
  ASSERT_NE(meshNode, nullptr);
  const intrusive_ptr<CMaterial> lit = meshNode->getMaterial(1);
  ASSERT_TRUE(lit);
  collada::CLightSceneNode* sun = dynamic_cast<collada::CLightSceneNode*>(root->getSceneNodeFromUID("sun"));
  ASSERT_NE(sun, nullptr);
  const uint16_t sunId = lit->Renderer->getParameterID("Sun");
  ASSERT_NE(sunId, 0xffff);
  intrusive_ptr<CLight> bound;
  ASSERT_TRUE(lit->getParameter(sunId, 0u, bound));
  EXPECT_EQ(bound, sun->getLight());

  const uint8_t* t = written.TextureColour;
  const float k = written.LightIntensity / 255.0f;
  // The lit group's vertices are green: the light's green times 255.
  const int litGreen = static_cast<int>(std::lround(255 * std::min(1.0f, written.LightColour[1] * k)));
  const uint32_t Textured = rgba(t[0], t[1], t[2], 255), Lit = rgba(0, litGreen, 0, 255),
                 Clear = rgba(0, 0, 64, 255), White = rgba(255, 255, 255, 255);
  // Horizontal 90 degrees at aspect 2, as the vertical angle.
  EXPECT_NEAR(camera->getFOV(), 2 * std::atan(std::tan(glm::radians(45.0f)) / 2), 1e-6);

  const glm::vec3 eyes[] = {{0, 0, -5}, {-0.4f, 0.4f, -5}, {0.2f, -0.35f, -4.6f}};
  const glm::vec3 boardAt(written.BoardPosition[0], written.BoardPosition[1], written.BoardPosition[2]);
  glm::vec3 lastNormal(0);
  for (const glm::vec3& e : eyes) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    eye->setPosition(core::vector3df(e.x, e.y, e.z));
    frame();  // the camera aims at its target at registration; the billboard reads it next frame
    const std::vector<uint8_t> screen = frame();
    EXPECT_EQ(driver()->getDepthFunc(), ECF_LEQUAL);

    // The camera's own matrices are glm's for its place, target and angles.
    const glm::mat4 projection = glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(),
                                                       camera->getNearValue(), camera->getFarValue());
    const glm::mat4 v = view(e, glm::vec3(0));
    const glm::mat4 cameraView = glm::make_mat4(camera->getViewMatrix().pointer());
    const glm::mat4 cameraProjection = glm::make_mat4(camera->getProjectionMatrix().pointer());
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(cameraView[c][r], v[c][r], 1e-4) << c << "," << r;
        EXPECT_NEAR(cameraProjection[c][r], projection[c][r], 1e-4) << c << "," << r;
      }
    const glm::mat4 vp = projection * v;

    // The two groups (the textured one, the one the light tints) and the clear gap between.
    EXPECT_TRUE(near(at(screen, project(vp, {-1.8f, 0.8f, 0})), Textured, 1))
        << std::hex << at(screen, project(vp, {-1.8f, 0.8f, 0}));
    EXPECT_TRUE(near(at(screen, project(vp, {1.125f, 0, 0})), Lit, 1))
        << std::hex << at(screen, project(vp, {1.125f, 0, 0}));
    EXPECT_TRUE(near(at(screen, project(vp, {0, 0, 0})), Clear, 1)) << std::hex << at(screen, project(vp, {0, 0, 0}));

    // The corona lies behind the textured quad yet is drawn over it, where its own corners
    // say, and the quad shows round it.
    glm::vec2 corona[4];
    const int order[4] = {0, 1, 3, 2};  // strip order to polygon order
    for (int i = 0; i < 4; ++i) {
      const float* p = glow->getVertices()[order[i]].Position;
      corona[i] = project(vp, glm::vec3(p[0], p[1], p[2]));
    }
    const glm::vec2 quad[4] = {project(vp, {-2, -1, 0}), project(vp, {-0.25f, -1, 0}), project(vp, {-0.25f, 1, 0}),
                               project(vp, {-2, 1, 0})};
    for (const glm::vec2& c : corona) EXPECT_GT(insideBy(quad, 4, c.x, c.y), 1.0f) << c.x << "," << c.y;
    int inside = 0, around = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        const uint32_t p = pixel(screen, Width, x, y);
        const float by = insideBy(corona, 4, x + 0.5f, y + 0.5f);
        if (by > 1) {
          ++inside;
          EXPECT_TRUE(near(White, p, 1)) << x << "," << y << " " << std::hex << p;
        } else if (by < -1 && insideBy(quad, 4, x + 0.5f, y + 0.5f) > 1) {
          ++around;
          EXPECT_TRUE(near(Textured, p, 1)) << x << "," << y << " " << std::hex << p;
        }
      }
    }
    EXPECT_GT(inside, 4);
    EXPECT_GT(around, 20);

    // The billboard's card faces the camera and shows its full width.
    const glm::mat4 world = glm::make_mat4(board->getAbsoluteTransformation().pointer());
    const glm::vec3 normal = glm::normalize(glm::vec3(world[2]));
    EXPECT_NEAR(glm::dot(normal, glm::normalize(e - boardAt)), 1, 1e-4);
    EXPECT_EQ(board->getAbsolutePosition(), core::vector3df(boardAt.x, boardAt.y, boardAt.z));
    EXPECT_GT(glm::distance(normal, lastNormal), 0.05f);
    lastNormal = normal;
    const glm::vec3 local[4] = {{-0.75f, -0.75f, 0}, {0.75f, -0.75f, 0}, {0.75f, 0.75f, 0}, {-0.75f, 0.75f, 0}};
    glm::vec2 card[4];
    for (int i = 0; i < 4; ++i) card[i] = project(vp, glm::vec3(world * glm::vec4(local[i], 1)));
    int onCard = 0;
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        if (insideBy(card, 4, x + 0.5f, y + 0.5f) <= 1) continue;
        ++onCard;
        const uint32_t p = pixel(screen, Width, x, y);
        EXPECT_TRUE(near(Textured, p, 1)) << x << "," << y << " " << std::hex << p;
      }
    }
    EXPECT_GT(onCard, 6);
    // Just past the card's side, on its own row: nothing drawn there.
    const glm::vec2 beside = project(vp, glm::vec3(world * glm::vec4(1.1f, 0, 0, 1)));
    if (beside.x >= 0 && beside.x < Width) {
      EXPECT_TRUE(near(Clear, at(screen, beside), 1)) << std::hex << at(screen, beside);
    }
  }
  root->remove();
}

// Values from a file reach a GL material only where they may: a matrix within 1e-6 of the
// identity is skipped (the parameter keeps what it held), one further off is set; a
// "float3" value does not feed a "float4" uniform (one line says so), a "float4" value
// passes the table for a "float3" one; a light URL that is empty or a lone '#' asks the root for nothing.
TEST_F(AssetStagedSceneGLTest, FileValuesAreCheckedAgainstTheGLMaterialsParameters) {
  const char* const vertex =
      "attribute highp vec3 position;\n"
      "uniform highp mat4 xform;\n"
      "uniform mediump vec4 tintfour;\n"
      "uniform mediump vec3 tintthree;\n"
      "varying lowp vec4 vColor;\n"
      "void main(void) {\n"
      "  vColor = tintfour + vec4(tintthree, 0.0);\n"
      "  gl_Position = xform * vec4(position, 1.0);\n"
      "}\n";
  const char* const fragment =
      "precision mediump float;\nvarying lowp vec4 vColor;\nvoid main(void) { gl_FragColor = vColor; }\n";
  intrusive_ptr<CMaterial> m = material(program("values", vertex, fragment));
  ASSERT_TRUE(m);
  const uint16_t xform = m->Renderer->getParameterID("xform"), four = m->Renderer->getParameterID("tintfour"),
                 three = m->Renderer->getParameterID("tintthree");
  ASSERT_NE(xform, 0xffff);
  ASSERT_NE(four, 0xffff);
  ASSERT_NE(three, 0xffff);

  // One material of value parameters: asset type and sixteen (or four) floats each.
  const uint32_t Float3 = 6, Float4 = 7, Float4x4 = 10;
  struct SValue {
    uint32_t Type;
    std::vector<float> Values;
  };
  std::vector<float> nearIdentity(16, 0.0f), offIdentity(16, 0.0f);
  for (int i = 0; i < 4; ++i) nearIdentity[5 * i] = offIdentity[5 * i] = 1.0f;
  nearIdentity[0] = 1.0f + 9e-7f;
  nearIdentity[7] = -9e-7f;
  offIdentity[0] = 1.0f + 1e-5f;
  const SValue values[] = {{Float4x4, nearIdentity}, {Float4x4, offIdentity}, {Float3, {0.1f, 0.2f, 0.3f}},
                           {Float4, {0.4f, 0.5f, 0.6f, 0.7f}}};
  kestrtest::BdaeWriter w;
  w.setVersion("0,0,0,779");
  kestrtest::BdaeWriter::Ref materialRecord = w.addList(w.root(), 0x5c, 1, kestrtest::bdae::MaterialSize);
  w.string(materialRecord, 0x00, "values");
  w.s32(materialRecord, 0x18, -1);
  kestrtest::BdaeWriter::Ref params = w.addList(materialRecord, 0x10, 4, kestrtest::bdae::ParamSize);
  for (uint32_t i = 0; i < 4; ++i) {
    kestrtest::BdaeWriter::Ref p = params.at(i * kestrtest::bdae::ParamSize);
    w.string(p, 0x00, "v");
    w.u32(p, 0x08, values[i].Type);
    kestrtest::BdaeWriter::Ref data = w.addRecord(static_cast<uint32_t>(4 * values[i].Values.size()));
    for (size_t k = 0; k < values[i].Values.size(); ++k) w.f32(data, static_cast<uint32_t>(4 * k), values[i].Values[k]);
    w.pointer(p, 0x14, data);
  }
  m_data.write("values.bdae", w.build());
  collada::CColladaDatabase db("values.bdae");
  ASSERT_TRUE(db.getResFile());
  const res::vector records = db.getMaterial(0).list(0x10, kestrtest::bdae::ParamSize);
  ASSERT_EQ(records.size(), 4);
  auto value = [&](int i) {
    return collada::SAssetValue{records[i], "v", records[i].u32(0x08), 0x0c, 0x10, 0x14};
  };

  core::CMatrix4<float> held;
  held.setTranslation(core::vector3df(3, 4, 5));
  ASSERT_TRUE(m->setParameter(xform, 0u, held));
  EXPECT_TRUE(collada::assignParameterValue(*m, "values", xform, value(0), nullptr));
  core::CMatrix4<float> read;
  ASSERT_TRUE(m->getParameter(xform, 0u, read));
  EXPECT_EQ(read[12], 3.0f);  // skipped: still the matrix held before
  EXPECT_TRUE(collada::assignParameterValue(*m, "values", xform, value(1), nullptr));
  ASSERT_TRUE(m->getParameter(xform, 0u, read));
  EXPECT_EQ(read[12], 0.0f);
  EXPECT_FLOAT_EQ(read[0], 1.0f + 1e-5f);

  logs.clear();
  EXPECT_FALSE(collada::assignParameterValue(*m, "values", four, value(2), nullptr));
  EXPECT_EQ(1, logs.count("parameter type mismatch when setting \"values/v\": want float4, got float3")) << logs.all();
  // The other way round the table lets it through: no mismatch line.
  logs.clear();
  collada::assignParameterValue(*m, "values", three, value(3), nullptr);
  EXPECT_EQ(0, logs.count("parameter type mismatch")) << logs.all();

  // Light URLs, against the light parameter of the staged scene's lit material.
  collada::CColladaDatabase scene("scene.bdae");
  collada::CRootSceneNode* root = scene.constructScene(driver());
  ASSERT_NE(root, nullptr);
  const intrusive_ptr<CMaterial> lit = root->getSceneNodeFromUID("inner")
                                           ->getSceneNodeFromType(collada::ESNT_COLLADA_MESH)
                                           ->getMaterial(1);
  ASSERT_TRUE(lit);
  const uint16_t sun = lit->Renderer->getParameterID("Sun");
  ASSERT_NE(sun, 0xffff);
  const res::Record litParam = scene.getMaterial(1).list(0x10, kestrtest::bdae::ParamSize)[0];
  ASSERT_TRUE(litParam);
  struct SUrlCase {
    const char* Url;
    size_t Asked;
  } cases[] = {{"", 0}, {"#", 0}, {"#sun", 1}};
  for (const SUrlCase& c : cases) {
    SCOPED_TRACE(c.Url);
    kestrtest::BdaeWriter u;
    u.setVersion("0,0,0,779");
    kestrtest::BdaeWriter::Ref mr = u.addList(u.root(), 0x5c, 1, kestrtest::bdae::MaterialSize);
    u.s32(mr, 0x18, -1);
    kestrtest::BdaeWriter::Ref p = u.addList(mr, 0x10, 1, kestrtest::bdae::ParamSize);
    u.string(p, 0x00, "Sun");
    u.u32(p, 0x08, 17);
    kestrtest::BdaeWriter::Ref data = u.addRecord(4);
    u.string(data, 0, c.Url);
    u.pointer(p, 0x14, data);
    m_data.write("url.bdae", u.build());
    collada::CColladaDatabase urls("url.bdae");
    const res::Record r = urls.getMaterial(0).list(0x10, kestrtest::bdae::ParamSize)[0];
    ASSERT_TRUE(r);
    EXPECT_TRUE(collada::assignParameterValue(*lit, "mat_col", sun,
                                              collada::SAssetValue{r, "Sun", 17, 0x0c, 0x10, 0x14}, root));
    EXPECT_EQ(root->getURLToResolveCount(), c.Asked);
    root->resolveURLs();
  }
  root->drop();
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
