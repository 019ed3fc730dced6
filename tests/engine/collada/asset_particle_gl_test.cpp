// Particle nodes built from writer-made emitter records and drawn by the scene manager on
// Mesa, read back with glReadPixels: each live particle of a newer and of a classic
// billboard emitter covers the square that glm projects around its position with the
// camera's matrices; a newer and a classic emitter that spread, move, spin and colour
// their particles, run for a fixed number of fixed steps from the fixed seed, leave the
// footprints and colours that the numpy models and bake project with the camera's
// matrices (particle_screen_oracle.py); two translucent emitters blend the far colour
// under the near one; a crossed-quads emitter draws its 24-vertex copies.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/nodes/CParticleSystemSceneNode.h"
#include "collada/nodes/CStrovaNewParticleSystemSceneNode.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/scene/SceneGLHelpers.h"
#include "ps/PParameterRegistry.h"
#include "support/OracleJson.h"
#include "support/ParticleEmitterRecords.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;
using kestrtest::SEmitterRecord;
namespace ce = kestrtest::classic_emitter;
namespace ne = kestrtest::newer_emitter;

const uint32_t Red = rgba(255, 0, 0, 255), Green = rgba(0, 255, 0, 255), Black = rgba(0, 0, 0, 255);

// A still emitter: particles born where the node stands, never moving, living long.
SEmitterRecord stillNewer(const char* id, int32_t max, float size) {
  SEmitterRecord e = kestrtest::newerBillboard(id, max);
  e.Sizes = {0, 0, 0};
  e.Floats[ne::Life] = 1000;
  e.Floats[ne::BirthRate] = 50;
  e.Bytes[ne::StartAngleType] = 1;  // start at the spin phase, 0: unturned
  for (uint32_t k : {0u, 4u, 8u}) {
    e.Floats[ne::TargetSize + k] = size;
    e.Floats[ne::SizeScale + k] = 1;
  }
  return e;
}
SEmitterRecord stillClassic(const char* id, int32_t max, float size) {
  SEmitterRecord e = kestrtest::classicBillboard(id, max);
  e.Sizes = {0, 0, 0};
  e.Floats[ce::Life] = 1000;
  e.Floats[ce::BirthRate] = 50;
  e.Floats[ce::TargetSize] = size;
  return e;
}

class AssetParticleGLTest : public AssetGLFixture {
 protected:
  void SetUp() override {
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    driver()->setClearColor(SColor(0, 0, 0, 255));
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    collada::CParticleSystemSceneNode::deleteSharedBuffer();
    collada::CStrovaNewParticleSystemSceneNode::deleteSharedBuffer();
    db.reset();
    AssetGLFixture::TearDown();
  }
  collada::CColladaDatabase& open(kestrtest::SParticleAssetRecords& records) {
    // Looks down its own -z axis from the origin: 90 degrees across, aspect 2.
    records.Nodes.Cameras.push_back({"cam", false, 90, 2, 1, 100, ""});
    m_data.write("fx.bdae", kestrtest::particleAssetBytes(records));
    db.reset(new collada::CColladaDatabase("fx.bdae"));
    EXPECT_NE(nullptr, db->getResFile());
    camera = dynamic_cast<collada::CCameraSceneNode*>(
        collada::CColladaDatabase::DefaultFactory.createCameraNode(*db, db->getCamera(0)));
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
    return *db;
  }
  intrusive_ptr<CMaterial> tint(uint32_t colour, bool blended) {
    detail::renderpass::SRenderState state;
    if (blended) {
      state.BlendEnable = 1;
      state.BlendFactorSrc = EBF_SRC_ALPHA;
      state.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
      state.DepthMask = 0;
    }
    intrusive_ptr<CMaterial> m = material(program("tint", kestrtest::TintVertex, kestrtest::TintFragment), state);
    if (m) kestrtest::setTint(*m, colour);
    return m;
  }
  // Starts the node with the material at position and puts it in the scene.
  collada::IParticleSystemSceneNode* place(scene::ISceneNode* made, const intrusive_ptr<CMaterial>& m,
                                           const vector3df& position) {
    collada::IParticleSystemSceneNode* node = dynamic_cast<collada::IParticleSystemSceneNode*>(made);
    EXPECT_NE(node, nullptr);
    node->getMaterials().push_back(m);
    node->init();
    node->setPosition(position);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    return node;
  }
  glm::vec2 project(const glm::vec3& p) const {
    const glm::mat4 vp =
        glm::make_mat4(camera->getProjectionMatrix().pointer()) * glm::make_mat4(camera->getViewMatrix().pointer());
    return kestrtest::projectToScreen(vp, p, Width, Height);
  }
  // The screen square of a camera-facing quad of side `size` around p (the camera looks
  // down -z unturned, so its axes are x and y).
  void square(const glm::vec3& p, float size, glm::vec2& low, glm::vec2& high) const {
    const glm::vec2 a = project(p + glm::vec3(-size / 2, -size / 2, 0));
    const glm::vec2 b = project(p + glm::vec3(size / 2, size / 2, 0));
    low = glm::min(a, b);
    high = glm::max(a, b);
  }
  // Every pixel a pixel inside a square has the colour, every pixel a pixel outside all
  // squares the background.
  void expectSquares(const std::vector<uint8_t>& screen, const std::vector<std::pair<glm::vec2, glm::vec2>>& squares,
                     const std::vector<uint32_t>& colours) {
    int inside = 0, outside = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const float cx = x + 0.5f, cy = y + 0.5f;
        int in = -1;
        bool nearEdge = false;
        for (size_t s = 0; s < squares.size(); ++s) {
          const glm::vec2 lo = squares[s].first, hi = squares[s].second;
          const float by = std::min(std::min(cx - lo.x, hi.x - cx), std::min(cy - lo.y, hi.y - cy));
          if (by > 1) in = static_cast<int>(s);
          if (std::fabs(by) <= 1) nearEdge = true;
        }
        const uint32_t p = pixel(screen, Width, x, y);
        if (in >= 0) {
          ++inside;
          EXPECT_TRUE(near(colours[in], p, 2)) << x << "," << y << " " << std::hex << p;
        } else if (!nearEdge) {
          ++outside;
          EXPECT_TRUE(near(Black, p, 1)) << x << "," << y << " " << std::hex << p;
        }
      }
    EXPECT_GT(inside, 20);
    EXPECT_GT(outside, 200);
    if (::testing::Test::HasFailure()) {
      for (const auto& q : squares) std::printf("square %g %g - %g %g\n", q.first.x, q.first.y, q.second.x, q.second.y);
      for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
          const uint32_t p = pixel(screen, Width, x, y);
          std::printf("%c", p == Black ? '.' : (p & 255) > 100 ? 'R' : 'G');
        }
        std::printf("\n");
      }
    }
  }

  std::unique_ptr<collada::CColladaDatabase> db;
  collada::CCameraSceneNode* camera = nullptr;
};

TEST_F(AssetParticleGLTest, EachParticleCoversTheSquareItsQuadProjectsTo) {
  kestrtest::SParticleAssetRecords r;
  r.Newer.push_back(stillNewer("smoke", 1, 1.0f));
  r.Classic.push_back(stillClassic("sparks", 1, 1.5f));
  collada::CColladaDatabase& d = open(r);
  collada::CColladaFactory& f = collada::CColladaDatabase::DefaultFactory;
  collada::IParticleSystemSceneNode* smoke =
      place(f.createStrovaNewParticleSystem(d, driver(), d.getSNPSEmitter(0), res::vector(), nullptr),
            tint(Red, false), vector3df(-1.5f, 0.2f, -4));
  collada::IParticleSystemSceneNode* sparks =
      place(f.createParticleSystem(d, driver(), d.getEmitter(0), res::vector(), nullptr), tint(Green, false),
            vector3df(1.5f, -0.3f, -5));
  frame();
  const std::vector<uint8_t> screen = frame();
  ASSERT_EQ(smoke->getParticleCount(), 1u);
  ASSERT_EQ(sparks->getParticleCount(), 1u);
  const vector3df a = static_cast<collada::CStrovaNewParticleSystemSceneNode*>(smoke)->getParticleSystem()->Particles[0].Position;
  const vector3df b = static_cast<collada::CParticleSystemSceneNode*>(sparks)->getParticleSystem()->Particles[0].Position;
  EXPECT_EQ(a, vector3df(-1.5f, 0.2f, -4));  // born where the node stands
  std::vector<std::pair<glm::vec2, glm::vec2>> squares(2);
  square(glm::vec3(a.X, a.Y, a.Z), 1.0f, squares[0].first, squares[0].second);
  square(glm::vec3(b.X, b.Y, b.Z), 1.5f, squares[1].first, squares[1].second);
  expectSquares(screen, squares, {Red, Green});
}

// A wider screen, so that each particle covers enough pixels to tell its quad.
class AssetParticleNumpyGLTest : public AssetParticleGLTest {
 protected:
  AssetParticleNumpyGLTest() {
    m_screenWidth = 192;
    m_screenHeight = 96;
  }
  // The system's parameters by kind and name ("f:Life"; f float, i 32-bit integer,
  // v three floats, s a scale slot's float), under the model oracle's names.
  template <typename P>
  static void parameters(kestrtest::OracleJson& json, ps::IParticleSystem<P>& system,
                         std::initializer_list<const char*> names) {
    for (const char* entry : names) {
      const char kind = entry[0];
      const char* name = entry + 2;
      const void* at = system.getParameter(name);
      ASSERT_NE(at, nullptr) << name;
      const float* f = static_cast<const float*>(at);
      switch (kind) {
        case 'i': json.integer(name, *static_cast<const int32_t*>(at)); break;
        case 'f': json.number(name, *f); break;
        case 's': json.number(name, static_cast<const ps::SScaleSlot*>(at)->Value); break;
        default: json.numbers(name, {f[0], f[1], f[2]}); break;
      }
    }
  }
  // What the screen oracle needs of a node after its last update: the world, the bake's
  // settings, the library's count and generator state.
  template <typename P>
  void bakeAndState(kestrtest::OracleJson& json, collada::IParticleSystemSceneNode* node, ps::IParticleSystem<P>& s,
                    const std::vector<double>& times, const std::vector<double>& tint) {
    const float* world = node->getAbsoluteTransformation().pointer();
    json.numbers("world", std::vector<double>(world, world + 16));
    const float* view = static_cast<const float*>(s.getParameter("ViewMatrix"));
    json.numbers("bakeView", std::vector<double>(view, view + 16));
    json.integer("lock0", s.LockAxisFlags[0]);
    json.integer("lock1", s.LockAxisFlags[1]);
    json.integer("localAxes", s.LocalAxes);
    json.integer("align", s.AlignToVelocity);
    json.numbers("axes", {s.LockAxes[0].X, s.LockAxes[0].Y, s.LockAxes[0].Z, s.LockAxes[1].X, s.LockAxes[1].Y,
                          s.LockAxes[1].Z});
    json.numbers("times", times);
    json.numbers("tint", tint);
    json.integer("count", static_cast<long>(s.Particles.size()));
    json.integer("state", s.getPRand().getState());
  }
};

// The fragment colour is the tint times the particle's vertex colour.
const char* const ColourVertex =
    "attribute vec3 position;\n"
    "attribute vec4 color;\n"
    "uniform mat4 modelviewprojection;\n"
    "varying vec4 vColor;\n"
    "void main() { vColor = color; gl_Position = modelviewprojection * vec4(position, 1.0); }\n";
const char* const ColourFragment =
    "precision mediump float;\n"
    "uniform vec4 tint;\n"
    "varying vec4 vColor;\n"
    "void main() { gl_FragColor = tint * vColor; }\n";

TEST_F(AssetParticleNumpyGLTest, SpreadMovingSpinningParticlesMatchTheNumpyModelsOnScreen) {
  kestrtest::SParticleAssetRecords r;
  // Newer: born in a flat box, sent up in a cone, jittered, of varied sizes, starting
  // turned at a varied phase and spinning at varied rates.
  SEmitterRecord smoke = kestrtest::newerBillboard("smoke", 14);
  smoke.Sizes = {0.8f, 0.2f, 0.4f};
  smoke.Floats[ne::BirthRate] = 40;
  smoke.Floats[ne::Life] = 100;
  smoke.Floats[ne::LifeVariation] = 10;
  for (uint32_t k : {0u, 4u, 8u}) {
    smoke.Floats[ne::TargetSize + k] = 0.6f;
    smoke.Floats[ne::SizeVariation + k] = 0.1f;
    smoke.Floats[ne::SizeScale + k] = 1;
  }
  smoke.Floats[ne::Speed] = 1.2f;
  smoke.Floats[ne::SpeedVariation] = 0.3f;
  smoke.Floats[ne::SpeedScale] = 1;
  smoke.Floats[ne::Direction + 4] = 1;
  smoke.Floats[ne::DirectionVariation] = 0.4f;
  smoke.Floats[ne::DirectionVariation + 8] = 0.2f;
  smoke.Floats[ne::MotionRandom] = 0.3f;
  smoke.Floats[ne::MotionRandomScale] = 1;
  smoke.Bytes[ne::StartAngleType] = 1;
  smoke.Floats[ne::SpinPhase] = 30;
  smoke.Floats[ne::SpinPhaseVariation] = 20;
  smoke.Floats[ne::SpinTime] = 120;
  smoke.Floats[ne::SpinVariation] = 40;
  smoke.Floats[ne::SpinScale] = 1;
  smoke.Floats[ne::SpinAxis] = 1;
  smoke.Floats[ne::SpinAxisVariation] = 1;
  r.Newer.push_back(smoke);
  // Classic: born in a box, sent up turned at random, of varied sizes, spinning.
  SEmitterRecord sparks = kestrtest::classicBillboard("sparks", 12);
  sparks.Sizes = {0.6f, 0.3f, 0.3f};
  sparks.Floats[ce::BirthRate] = 35;
  sparks.Floats[ce::Life] = 100;
  sparks.Floats[ce::TargetSize] = 0.55f;
  sparks.Floats[ce::SizeVariation] = 0.4f;
  sparks.Floats[ce::Speed] = 1.5f;
  sparks.Floats[ce::SpeedVariation] = 0.3f;
  sparks.Ints[ce::DirectionType] = 1;
  sparks.Direction = {0, 1, 0, 0.15f};
  sparks.Floats[ce::SpinTime] = 2;
  sparks.Floats[ce::SpinPhase] = 0.4f;
  sparks.Floats[ce::SpinPhaseVariation] = 0.5f;
  sparks.Ints[ce::SpinAxisType] = 1;
  sparks.SpinAxis = {-1, 0.2f, 0, 0};
  r.Classic.push_back(sparks);
  collada::CColladaDatabase& d = open(r);
  collada::CColladaFactory& f = collada::CColladaDatabase::DefaultFactory;
  const boost::intrusive_ptr<IShader> shader = program("colour", ColourVertex, ColourFragment);
  intrusive_ptr<CMaterial> white = material(shader), green = material(shader);
  ASSERT_TRUE(white && green);
  kestrtest::setTint(*white, rgba(255, 255, 255, 255));
  kestrtest::setTint(*green, rgba(0, 255, 0, 255));
  auto* newer = static_cast<collada::CStrovaNewParticleSystemSceneNode*>(
      place(f.createStrovaNewParticleSystem(d, driver(), d.getSNPSEmitter(0), res::vector(), nullptr), white,
            vector3df(-1.6f, -1.4f, -3.5f)));
  auto* classic = static_cast<collada::CParticleSystemSceneNode*>(
      place(f.createParticleSystem(d, driver(), d.getEmitter(0), res::vector(), nullptr), green,
            vector3df(1.6f, -1.4f, -3.5f)));
  // Random colours, a parameter the record does not carry.
  newer->getParticleSystem()->setParameter("RandomColor", int32_t(1));

  // The scene manager's clock advances 16 ms a frame: the systems update at these times.
  std::vector<double> times;
  std::vector<uint8_t> screen;
  for (unsigned ms = 16; ms <= 16 * 28; ms += 16) {
    times.push_back(static_cast<float>(ms) / 1000.0f);
    screen = frame();
  }
  ps::IParticleSystem<ps::SNPSParticle>& ns = *newer->getParticleSystem();
  ps::IParticleSystem<ps::SParticle>& cs = *classic->getParticleSystem();
  EXPECT_EQ(ns.Particles.size(), 14u);
  EXPECT_EQ(cs.Particles.size(), 12u);

  kestrtest::OracleJson json;
  json.begin("screen");
  json.integer("width", m_screenWidth);
  json.integer("height", m_screenHeight);
  const glm::mat4 vp =
      glm::make_mat4(camera->getProjectionMatrix().pointer()) * glm::make_mat4(camera->getViewMatrix().pointer());
  const float* m = glm::value_ptr(vp);
  json.numbers("vp", std::vector<double>(m, m + 16));
  json.numbers("background", {0, 0, 0});
  json.end();
  json.begin("emitters");
  json.integer("kind", 0);
  parameters(json, ns,
             {"i:MaxParticles", "i:MaxParticlesVariation", "f:BirthRate", "f:BirthRateVariation", "f:Life",
              "f:LifeVariation", "i:TextureSubDiviseH", "i:TextureSubDiviseV", "i:TextureSubDiviseRandomPick",
              "i:FlipU", "i:FlipV", "i:RandomColor", "v:TargetSize", "v:SizeVariation", "v:SizeScale",
              "f:MotionRandomVariation", "v:Direction", "v:DirectionVariation", "f:Speed", "f:SpeedVariation",
              "f:MotionRandom", "i:StartAngleType", "i:SpinKeepAlignedToMotion", "f:SpinVariation", "f:SpinTime",
              "s:SpinScale", "f:SpinPhaseVariation", "f:SpinPhase", "v:SpinAxis", "v:SpinAxisVariation",
              "i:SpinAxisInLocalSpace", "s:SpeedScale", "s:MotionRandomScale", "f:Width", "f:Height",
              "f:RadiusLength"});
  // The model oracle names the view rotation "view".
  const float* rot = static_cast<const float*>(ns.getParameter("ViewRotMatrix"));
  json.numbers("view", std::vector<double>(rot, rot + 16));
  bakeAndState(json, newer, ns, times, {1, 1, 1, 1});
  json.end();
  json.begin("emitters");
  json.integer("kind", 1);
  parameters(json, cs,
             {"i:MaxParticles", "f:BirthRate", "f:Life", "f:LifeVariation", "f:TargetSize", "f:SizeVariation",
              "f:SizeGrowthTime", "f:SizeFadeTime", "f:Speed", "f:SpeedVariation", "v:Direction",
              "f:DirectionVariation", "f:SpinTime", "f:SpinVariation", "f:SpinPhase", "f:SpinPhaseVariation",
              "i:SpinAxisType", "v:SpinAxis", "f:SpinAxisVariation", "f:Width", "f:Height", "f:RadiusLength"});
  bakeAndState(json, classic, cs, times, {0, 1, 0, 1});
  json.end();
  json.row("pixels", std::vector<double>(screen.begin(), screen.end()));
  EXPECT_TRUE(json.check("particle_screen_oracle.py", "screen.json"));
}

TEST_F(AssetParticleGLTest, TwoTranslucentEmittersBlendTheFarColourUnderTheNearOne) {
  kestrtest::SParticleAssetRecords r;
  r.Newer.push_back(stillNewer("near", 1, 2.0f));
  r.Newer.push_back(stillNewer("far", 1, 4.0f));
  collada::CColladaDatabase& d = open(r);
  collada::CColladaFactory& f = collada::CColladaDatabase::DefaultFactory;
  // Added near first: the transparent pass must still draw the far one first.
  place(f.createStrovaNewParticleSystem(d, driver(), d.getSNPSEmitter(0), res::vector(), nullptr),
        tint(rgba(255, 0, 0, 128), true), vector3df(0, 0, -3));
  place(f.createStrovaNewParticleSystem(d, driver(), d.getSNPSEmitter(1), res::vector(), nullptr),
        tint(rgba(0, 255, 0, 128), true), vector3df(0, 0, -6));
  frame();
  const std::vector<uint8_t> screen = frame();
  // Far green at 1/2 over black, then near red at 1/2 over that.
  // (The framebuffer's alpha blends too; only the colour is compared.)
  const uint32_t centre = pixel(screen, Width, Width / 2, Height / 2) | 0xff000000u;
  EXPECT_TRUE(near(rgba(128, 64, 0, 255), centre, 3)) << std::hex << centre;
}

TEST_F(AssetParticleGLTest, ACrossedQuadsEmitterDrawsItsMeshAtEachParticle) {
  kestrtest::SParticleAssetRecords r;
  SEmitterRecord e = stillClassic("cross", 1, 1.0f);
  e.SettingsWords[ce::ShapeKind] = 2;
  // Moving (slowly) along +z: the mesh's alignment to its motion leaves it unturned.
  e.Floats[ce::Speed] = 1e-3f;
  e.Ints[ce::DirectionType] = 1;
  e.Direction = {0, 0, 1, 0};
  r.Classic.push_back(e);
  collada::CColladaDatabase& d = open(r);
  collada::IParticleSystemSceneNode* node =
      place(collada::CColladaDatabase::DefaultFactory.createParticleSystem(d, driver(), d.getEmitter(0), res::vector(),
                                                                             nullptr),
            tint(Red, false), vector3df(0, 0, -3));
  frame();
  const std::vector<uint8_t> screen = frame();
  ASSERT_EQ(node->getParticleCount(), 1u);
  // Seen along its z axis from straight ahead, the z = 0 square shows whole (the other two
  // are edge-on).
  const vector3df at = static_cast<collada::CParticleSystemSceneNode*>(node)->getParticleSystem()->Particles[0].Position;
  std::vector<std::pair<glm::vec2, glm::vec2>> squares(1);
  square(glm::vec3(at.X, at.Y, at.Z), 1.0f, squares[0].first, squares[0].second);
  expectSquares(screen, squares, {Red});
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
