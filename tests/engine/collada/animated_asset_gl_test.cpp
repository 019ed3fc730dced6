// A writer-made animated asset built by constructScene with its clip animator and played
// by the device's run loop on a test clock: every frame the node transforms (against glm),
// the visibility, the light colour, the material's tint and texture matrix, the morph
// weight and the skin's joint hold the values computed from the fixture's keys at the
// timeline's time; Mesa shows the animated colours and the skinned, morphed quads where
// glm puts them; the events callback gets each event once, in wrap order, with its time.
#include <sys/time.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "collada/nodes/CCameraSceneNode.h"
#include "collada/animation/CColladaAnimationTrackOffsetUV.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/nodes/CLightSceneNode.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/nodes/CRootSceneNode.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/scene/SceneGLHelpers.h"
#include "os/Timer.h"
#include "scene/ITimelineController.h"
#include "support/AnimatedAssetWriter.h"
#include "video/CLight.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
namespace keys = kestrtest::animated;

unsigned int s_wallMs = 0;
void testClock(struct timeval* now) {
  now->tv_sec = s_wallMs / 1000;
  now->tv_usec = static_cast<suseconds_t>(s_wallMs % 1000) * 1000;
}

// The key pair around clip time t and the fraction between them.
void around(int t, int& k, float& f) {
  k = t < keys::KeyTimes[1] ? 0 : 1;
  f = static_cast<float>(t - keys::KeyTimes[k]) / static_cast<float>(keys::KeyTimes[k + 1] - keys::KeyTimes[k]);
}

glm::vec3 lerp3(const float* v, int t) {
  int k;
  float f;
  around(t, k, f);
  return glm::mix(glm::vec3(v[3 * k], v[3 * k + 1], v[3 * k + 2]),
                  glm::vec3(v[3 * k + 3], v[3 * k + 4], v[3 * k + 5]), f);
}

float lerp1(const float* v, int t) {
  int k;
  float f;
  around(t, k, f);
  return (1 - f) * v[k] + f * v[k + 1];
}

// A byte channel c of n per key, as the tracks blend bytes (truncated).
int lerpByte(const uint8_t* v, int n, int c, int t) {
  int k;
  float f;
  around(t, k, f);
  return static_cast<int>((1 - f) * v[n * k + c] + f * v[n * (k + 1) + c]);
}

glm::quat slerpTop(int t) {
  int k;
  float f;
  around(t, k, f);
  const float* q = keys::TopRotation;
  return glm::slerp(glm::quat(q[4 * k + 3], q[4 * k], q[4 * k + 1], q[4 * k + 2]),
                    glm::quat(q[4 * k + 7], q[4 * k + 4], q[4 * k + 5], q[4 * k + 6]), f);
}

// The engine's node matrix: its quaternion's matrix is the transpose of glm's.
glm::mat4 nodeMatrix(const glm::vec3& position, const glm::quat& rotation) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::conjugate(rotation));
}

// The signed distance of a pixel centre inside a convex screen quad (negative outside).
float insideBy(const glm::vec2* poly, float x, float y) {
  float area = 0;
  for (int i = 0; i < 4; ++i) area += poly[i].x * poly[(i + 1) % 4].y - poly[(i + 1) % 4].x * poly[i].y;
  float worst = 1e9f;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = poly[i], b = poly[(i + 1) % 4];
    const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    worst = std::min(worst, (area > 0 ? cross : -cross) / glm::length(b - a));
  }
  return worst;
}

struct SEventSeen {
  std::string Name;
  int Time;
  int Frame;
};

struct SEventLog {
  std::vector<SEventSeen> Seen;
  int Frame = 0;
};

void onEvent(const collada::STriggeredEvent& event, void* data) {
  SEventLog* log = static_cast<SEventLog*>(data);
  log->Seen.push_back(SEventSeen{event.name ? event.name : "", event.time, log->Frame});
}

class AnimatedAssetGLTest : public AssetGLFixture {
 protected:
  void writeData() override {
    m_data.write("Lit.vsh", std::string(kestrtest::AnimatedLitVertex));
    m_data.write("AnimTextured.vsh", std::string(kestrtest::AnimatedTexturedVertex));
    m_data.write("AnimTextured.fsh", std::string(kestrtest::AnimatedTexturedFragment));
    m_data.write("anim.bdae", kestrtest::animatedAssetBytes(asset));
    m_data.write("tex.tga", kestrtest::solidTga(asset.Scene.TextureColour));
  }
  void SetUp() override {
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::setWallClock(&testClock);
    s_wallMs = 7000000;
    os::Timer::tick();
    os::Timer::setTime(0);
  }
  void TearDown() override {
    os::Timer::setWallClock(nullptr);
    AssetGLFixture::TearDown();
  }
  // One frame of the run loop at wall time ms after the start: events and tasks, the
  // timer's tick, animation by the timer's time, the scene, read back when asked.
  std::vector<uint8_t> frameAt(unsigned int ms, bool read) {
    s_wallMs = 7000000 + ms;
    m_device->run();
    os::Timer::tick();
    smgr->update(-123456.0f, false);
    driver()->beginScene();
    driver()->clearBuffers(3);
    smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    driver()->endScene();
    return read ? readScreen() : std::vector<uint8_t>();
  }

  kestrtest::SAnimatedAsset asset;
  collada::CMorphingMesh* morph = nullptr;
};

TEST_F(AnimatedAssetGLTest, ConstructedWithItsAnimatorTheAssetPlaysItsClipOnTheRunLoop) {
  collada::CColladaDatabase db("anim.bdae");
  ASSERT_TRUE(db.getResFile());
  scene::ISceneNode* built = db.constructScene(driver(), true);
  ASSERT_NE(built, nullptr);
  collada::CRootSceneNode* root = static_cast<collada::CRootSceneNode*>(built);
  smgr->getRootSceneNode()->addChild(root);
  root->drop();

  ASSERT_EQ(root->getAnimators().size(), 1u);
  collada::CSceneNodeAnimator* animator = dynamic_cast<collada::CSceneNodeAnimator*>(root->getAnimators().front());
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->getTargetCount(), 8);
  EXPECT_NE(animator->getEventsManager(), nullptr);
  SEventLog events;
  animator->setEventsCallback(&onEvent, &events);
  const scene::ITimelineController* timeline = animator->getTimelineCtrl();
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(timeline->getCurrentClipIndex(), 0);
  EXPECT_STREQ(timeline->getClipName(0), "Loop");

  collada::CCameraSceneNode* camera = dynamic_cast<collada::CCameraSceneNode*>(root->getSceneNodeFromUID("cam"));
  ASSERT_NE(camera, nullptr);
  smgr->setActiveCamera(camera);
  scene::ISceneNode* top = root->getSceneNodeFromUID("top");
  scene::ISceneNode* inner = root->getSceneNodeFromUID("inner");
  scene::ISceneNode* lonely = root->getSceneNodeFromUID("lonely");
  scene::ISceneNode* bone1 = root->getSceneNodeFromUID("bone1");
  collada::CLightSceneNode* sun = dynamic_cast<collada::CLightSceneNode*>(root->getSceneNodeFromUID("sun"));
  ASSERT_TRUE(top && inner && lonely && bone1 && sun);
  morph = static_cast<collada::CMorphingMesh*>(root->getMorphingMesh("morph_q"));
  ASSERT_NE(morph, nullptr);
  const intrusive_ptr<CMaterial> textured = root->hasMaterial("mat_tex");
  ASSERT_TRUE(textured);
  const uint16_t tintId = textured->Renderer->getParameterID("Tint");
  const uint16_t matrixId = textured->Renderer->getParameterID("TexMatrix");
  ASSERT_NE(tintId, 0xffff);
  ASSERT_NE(matrixId, 0xffff);

  const uint8_t* texture = asset.Scene.TextureColour;
  const int Step = 120;
  for (int frame = 0; frame <= 17; ++frame) {
    SCOPED_TRACE(frame);
    events.Frame = frame;
    const bool read = frame == 3 || frame == 8 || frame == 13;
    const std::vector<uint8_t> screen = frameAt(static_cast<unsigned int>(frame * Step), read);

    // The clip time: the wall time since the first frame, wrapped past 1000 ms (single
    // precision seconds may put it one millisecond lower).
    const int wall = frame * Step;
    const int exact = wall == 0 ? 0 : (wall - 1) % keys::ClipEnd + 1;
    const int t = timeline->getTime();
    EXPECT_LE(t, exact);
    EXPECT_GE(t, exact - 1);

    // Nodes: "top" moves and turns, "inner" follows it; "lonely" shows from 400 ms.
    const glm::vec3 p = lerp3(keys::TopPosition, t);
    const glm::quat q = slerpTop(t);
    const core::vector3df& got = top->getPosition();
    EXPECT_NEAR(got.X, p.x, 1e-4);
    EXPECT_NEAR(got.Y, p.y, 1e-4);
    EXPECT_NEAR(got.Z, p.z, 1e-4);
    const glm::mat4 innerWorld = nodeMatrix(p, q) * glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, 0.25f, 0)) *
                                 glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.25f, 0));
    const glm::mat4 innerGot = glm::make_mat4(inner->getAbsoluteTransformation().pointer());
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(innerGot[c][r], innerWorld[c][r], 1e-4) << c << "," << r;
    EXPECT_EQ(lonely->isVisible(), t >= keys::KeyTimes[1]);

    // The light's colour, the material's tint and texture matrix.
    const SColorf& light = sun->getLight()->DiffuseColor;
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR((&light.r)[c] * 255.0f, lerpByte(keys::SunColour, 3, c, t), 1.01f) << c;
    SColor tint;
    ASSERT_TRUE(textured->getParameterCvt(tintId, 0u, tint));
    const int wantTint[4] = {lerpByte(keys::Tint, 4, 0, t), lerpByte(keys::Tint, 4, 1, t),
                             lerpByte(keys::Tint, 4, 2, t), lerpByte(keys::Tint, 4, 3, t)};
    EXPECT_NEAR(tint.getRed(), wantTint[0], 1);
    EXPECT_NEAR(tint.getGreen(), wantTint[1], 1);
    EXPECT_NEAR(tint.getBlue(), wantTint[2], 1);
    core::CMatrix4<float> matrix;
    ASSERT_TRUE(textured->getParameter(matrixId, 0u, matrix));
    const float transform[5] = {lerp1(keys::TexOffsetU, t), 0, lerp1(keys::TexRotation, t), 1, 1};
    const core::CMatrix4<float> wantMatrix = collada::animation_track::CTextureTransformEx::buildMatrix(transform);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(matrix[i], wantMatrix[i], 1e-4) << i;

    // The morph weight of target index 0 and the joint of the quads' group 1.
    const float w0 = lerp1(keys::MorphWeight, t);
    EXPECT_NEAR(morph->getTargets()[1].Weight, w0, 1e-5);
    const glm::vec3 b = lerp3(keys::Bone1Position, t);
    EXPECT_NEAR(bone1->getPosition().X, b.x, 1e-5);
    EXPECT_NEAR(bone1->getPosition().Y, b.y, 1e-5);

    if (read) {
      // The morph blends the quads ("quads_a" twice them, "quads_b" raised by 0.5, second
      // weight 0.5); group 0 stays with joint 0 at the origin, group 1 follows joint 1.
      // Inside each part (a margin of a pixel) the group's animated colour shows: the
      // textured group times the tint, the lit group in the light's green.
      const float w1 = asset.Scene.Morph.Weights[1];
      const glm::mat4 vp = glm::make_mat4(camera->getProjectionMatrix().pointer()) *
                           glm::make_mat4(camera->getViewMatrix().pointer());
      auto screenQuad = [&](float x0, float x1, float y0, float y1, const glm::vec3& joint, glm::vec2* out) {
        const glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i) {
          const glm::vec3 world = glm::vec3(corners[i] * (1 + w0), 0) + glm::vec3(0, 0.5f * w1, 0) + joint;
          out[i] = kestrtest::projectToScreen(vp, world, Width, Height);
        }
      };
      // Clear of the corona (at the textured group's edge) and the billboard (right of the lit one).
      glm::vec2 texturedPart[4], litPart[4];
      screenQuad(-1.8f, -0.5f, 0.2f, 1.0f, glm::vec3(0), texturedPart);
      screenQuad(0.25f, 1.2f, -1.0f, 1.0f, b, litPart);
      const uint32_t wantColour[2] = {
          rgba(texture[0] * wantTint[0] / 255, texture[1] * wantTint[1] / 255, texture[2] * wantTint[2] / 255, 255),
          rgba(0, lerpByte(keys::SunColour, 3, 1, t), 0, 255)};
      const glm::vec2* parts[2] = {texturedPart, litPart};
      for (int g = 0; g < 2; ++g) {
        int inside = 0;
        for (int y = 0; y < Height; ++y)
          for (int x = 0; x < Width; ++x) {
            if (insideBy(parts[g], x + 0.5f, y + 0.5f) <= 1) continue;
            ++inside;
            const uint32_t got = pixel(screen, Width, x, y);
            EXPECT_TRUE(near(got, wantColour[g], 3)) << g << " " << x << "," << y << " " << std::hex << got << " "
                                                     << wantColour[g];
          }
        EXPECT_GT(inside, 12) << g;
      }
    }
  }

  // Events: each key once per pass, in the order the time passed them, the wrapped part
  // first; each event's time is how long before the frame's time its key was passed.
  struct SWant {
    const char* Name;
    int Frame;
    int Key;
    bool Wrapped;
  } want[] = {{"start", 1, 20, false},  {"late", 8, 950, false}, {"later", 8, 950, false},
              {"last", 9, 990, true},   {"start", 9, 20, false}, {"late", 17, 950, true},
              {"later", 17, 950, true}, {"last", 17, 990, true}, {"start", 17, 20, false}};
  ASSERT_EQ(events.Seen.size(), sizeof(want) / sizeof(want[0]));
  for (size_t i = 0; i < events.Seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events.Seen[i].Name, want[i].Name);
    EXPECT_EQ(events.Seen[i].Frame, want[i].Frame);
    const int wall = want[i].Frame * Step;
    const int clip = (wall - 1) % keys::ClipEnd + 1;
    const int time = want[i].Wrapped ? keys::ClipEnd + clip - want[i].Key : clip - want[i].Key;
    EXPECT_NEAR(events.Seen[i].Time, time, 1);
  }
  root->remove();
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
