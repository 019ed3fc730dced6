// The circle, straight, spline, rotation, texture and deletion animators, pass by pass
// against glm, and their attribute round trips.
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/spline.hpp>

#include "SceneManagerFixture.h"
#include "SceneTestNodes.h"
#include "engine/video/material/RendererFixture.h"
#include "io/CAttributes.h"
#include "scene/animators/CSceneNodeAnimatorDelete.h"
#include "scene/animators/CSceneNodeAnimatorFlyCircle.h"
#include "scene/animators/CSceneNodeAnimatorFlyStraight.h"
#include "scene/animators/CSceneNodeAnimatorFollowSpline.h"
#include "scene/animators/CSceneNodeAnimatorRotation.h"
#include "scene/animators/CSceneNodeAnimatorTexture.h"
#include "video/material/CMaterial.h"

using boost::intrusive_ptr;
using strova::core::quaternion;
using strova::core::vector3df;
using namespace strova::scene;

namespace {

glm::vec3 toGlm(const vector3df& v) { return glm::vec3(v.X, v.Y, v.Z); }

void expectNear(const vector3df& got, const glm::vec3& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.X, want.x, tolerance) << what;
  EXPECT_NEAR(got.Y, want.y, tolerance) << what;
  EXPECT_NEAR(got.Z, want.z, tolerance) << what;
}

// Wraps a new animator or clone so that the returned pointer holds the only reference. The pointer
// has to take its own reference before the drop, which would otherwise destroy the object.
template <typename T>
intrusive_ptr<T> own(T* animator) {
  intrusive_ptr<T> p(animator);
  animator->drop();  // created with one reference
  return p;
}

}  // namespace

// Recomputes the circle in glm: v is across the axis and the helper, u across the axis and v, and
// the angle is the time since the start times the speed. Direction (0, 2, 0) gives v = (0, 0, -1)
// and u = (-1, 0, 0), so the node starts at (1, 2, 3) - (5, 0, 0) = (-4, 2, 3).
TEST(Animators, TheFlyCircleRunsOnTheCircleAcrossItsAxis) {
  struct SCase {
    vector3df direction;
    glm::vec3 helper;  // the vector the plane's v axis is taken against
  };
  // A helper parallel to the axis would make the cross product vanish. None of these directions
  // has unit length, so the animator has to normalise them itself.
  const SCase cases[] = {{vector3df(0, 2, 0), glm::vec3(50, 0, 0)},
                         {vector3df(1, 0, 1), glm::vec3(0, 50, 0)},
                         {vector3df(0.3f, -0.5f, 0.8f), glm::vec3(50, 0, 0)}};
  for (const SCase& c : cases) {
    const vector3df centre(1, 2, 3);
    intrusive_ptr<CSceneNodeAnimatorFlyCircle> circle =
        own(new CSceneNodeAnimatorFlyCircle(500, centre, 5.0f, 0.002f, c.direction));
    EXPECT_EQ(circle->getType(), ESNAT_FLY_CIRCLE);
    const glm::vec3 axis = glm::normalize(toGlm(c.direction));
    const glm::vec3 v = glm::normalize(glm::cross(axis, c.helper));
    const glm::vec3 u = glm::normalize(glm::cross(axis, v));
    scenetest::TestNode node;
    intrusive_ptr<ISceneNodeAnimator> clone = own(circle->createClone());
    // 500 is the start, angle 0; 1285 is 785 ms on, 1.57 radians or about a quarter turn; 4000 is
    // 7 radians, past one full turn.
    for (unsigned int time : {500u, 750u, 1285u, 4000u}) {
      const float t = static_cast<float>(time - 500) * 0.002f;
      const glm::vec3 want = toGlm(centre) + 5.0f * (std::cos(t) * u + std::sin(t) * v);
      circle->animateNode(&node, time);
      expectNear(node.getPosition(), want, 2e-5f, "circle at " + std::to_string(time));
      EXPECT_NEAR(glm::dot(toGlm(node.getPosition()) - toGlm(centre), axis), 0.0f, 2e-5f);
      clone->animateNode(&node, time);
      expectNear(node.getPosition(), want, 2e-5f, "clone at " + std::to_string(time));
    }
    circle->animateNode(nullptr, 600);  // ignored
  }
}

TEST(Animators, TheFlyCircleLoadsFromTimeZeroAndRepairsADirectionOfNothing) {
  strova::io::CAttributes saved;
  intrusive_ptr<CSceneNodeAnimatorFlyCircle> circle =
      own(new CSceneNodeAnimatorFlyCircle(900, vector3df(0, 0, 0), 2.0f, 0.001f, vector3df(0, 0, 3)));
  circle->serializeAttributes(&saved, nullptr);
  EXPECT_EQ(saved.getVector3d("Direction"), vector3df(0, 0, 1));
  EXPECT_FLOAT_EQ(saved.getFloat("Radius"), 2.0f);
  saved.setAttribute("Direction", vector3df(0, 0.0000005f, 0));
  circle->deserializeAttributes(&saved, nullptr);
  strova::io::CAttributes again;
  circle->serializeAttributes(&again, nullptr);
  EXPECT_EQ(again.getVector3d("Direction"), vector3df(0, 1, 0));
  // Restarted at 0: at time 0 the node is radius along u = (0, 1, 0) x ((0, 1, 0) x (50, 0, 0)).
  scenetest::TestNode node;
  // The start time of 900 does not survive loading. Time 0 is now angle 0 and the node stands at
  // (-2, 0, 0); counted from 900 the angle would be another.
  circle->animateNode(&node, 0);
  const glm::vec3 v = glm::normalize(glm::cross(glm::vec3(0, 1, 0), glm::vec3(50, 0, 0)));
  expectNear(node.getPosition(), 2.0f * glm::normalize(glm::cross(glm::vec3(0, 1, 0), v)), 1e-6f, "start");
}

TEST(Animators, TheFlyStraightEndsExactlyOnItsEndAndLoopsBackToItsStart) {
  const vector3df start(1, 2, 3), end(-3, 6, 11);
  intrusive_ptr<CSceneNodeAnimatorFlyStraight> once = own(new CSceneNodeAnimatorFlyStraight(start, end, 800, false, 200));
  intrusive_ptr<CSceneNodeAnimatorFlyStraight> loop = own(new CSceneNodeAnimatorFlyStraight(start, end, 800, true, 200));
  scenetest::TestNode node;
  // 100 ms of 800 is 0.125 of the way, (0.5, 2.5, 4). The looping animator is asked 1600 ms later,
  // two whole ways, and must agree.
  for (unsigned int time : {200u, 300u, 650u, 999u}) {
    const glm::vec3 want = glm::mix(toGlm(start), toGlm(end), static_cast<float>(time - 200) / 800.0f);
    once->animateNode(&node, time);
    expectNear(node.getPosition(), want, 1e-5f, "once at " + std::to_string(time));
    loop->animateNode(&node, time + 1600);
    expectNear(node.getPosition(), want, 1e-5f, "loop at " + std::to_string(time));
  }
  // At exactly 800 ms the two part: played once, the node sits on the end and stays there;
  // looping, the time wraps to 0 and the node is back at the start. Both are compared exactly,
  // with no tolerance for rounding.
  once->animateNode(&node, 1000);
  EXPECT_EQ(node.getPosition(), end);
  once->animateNode(&node, 90000);
  EXPECT_EQ(node.getPosition(), end);
  loop->animateNode(&node, 1000);
  EXPECT_EQ(node.getPosition(), start);
  // A way of no time sits at its end, looping or not.
  for (bool looping : {false, true}) {
    intrusive_ptr<CSceneNodeAnimatorFlyStraight> instant =
        own(new CSceneNodeAnimatorFlyStraight(start, end, 0, looping, 200));
    for (unsigned int time : {200u, 201u, 5000u}) {
      // Moved away first, so that a pass which leaves the node alone cannot go unnoticed.
      node.setPosition(vector3df(0, 0, 0));
      instant->animateNode(&node, time);
      EXPECT_EQ(node.getPosition(), end) << looping << " " << time;
    }
  }
  // Saved and loaded: the same way, from the same start time.
  strova::io::CAttributes saved;
  once->serializeAttributes(&saved, nullptr);
  EXPECT_EQ(saved.getInt("TimeForWay"), 800);
  // Loading replaces the points and the duration, but the start time stays the 200 given here: at
  // 600 the node is 400 of 800 ms along, half way, at (-1, 4, 7). From a start of 0 it would be at
  // three quarters.
  intrusive_ptr<CSceneNodeAnimatorFlyStraight> loaded =
      own(new CSceneNodeAnimatorFlyStraight(vector3df(0, 0, 0), vector3df(0, 0, 0), 1, true, 200));
  loaded->deserializeAttributes(&saved, nullptr);
  loaded->animateNode(&node, 600);
  expectNear(node.getPosition(), glm::mix(toGlm(start), toGlm(end), 0.5f), 1e-5f, "loaded");
}

TEST(Animators, TheSplineFollowsGlmHermiteOnAClosedPath) {
  const std::vector<vector3df> points = {vector3df(0, 0, 0), vector3df(10, 0, 0), vector3df(10, 5, 10),
                                         vector3df(-4, 2, 6)};
  const float tightness = 0.5f;
  intrusive_ptr<CSceneNodeAnimatorFollowSpline> spline =
      own(new CSceneNodeAnimatorFollowSpline(100, points, 2.0f, tightness));
  scenetest::TestNode node;
  // Speed 2 is points per second: the whole part of dt picks the segment and its fraction the
  // place in it. At time 648, 548 ms after the start, dt is 1.096: segment 1 at 0.096. The 4000 ms
  // go round the four points twice.
  for (unsigned int time = 100; time < 100 + 4000; time += 137) {
    const float dt = static_cast<float>(time - 100) * 2.0f * 0.001f;
    const int i = static_cast<int>(std::floor(dt)) % 4;
    const float s = dt - std::floor(dt);
    // k runs from -1 to 5; adding 4 first keeps the remainder from going negative for the point
    // before the first.
    auto P = [&](int k) { return toGlm(points[(k + 4) % 4]); };
    // Each tangent is the tightness times the span between the point's two neighbours; at point 0
    // that is 0.5 * ((10, 0, 0) - (-4, 2, 6)) = (7, -1, -3).
    const glm::vec3 want = glm::hermite(P(i), tightness * (P(i + 1) - P(i - 1)), P(i + 1),
                                        tightness * (P(i + 2) - P(i)), s);
    spline->animateNode(&node, time);
    expectNear(node.getPosition(), want, 1e-4f, "spline at " + std::to_string(time));
  }
  // Two points: p0 -> p1 -> p0 with the neighbours wrapped.
  intrusive_ptr<CSceneNodeAnimatorFollowSpline> two =
      own(new CSceneNodeAnimatorFollowSpline(0, {vector3df(0, 0, 0), vector3df(4, 0, 0)}, 1.0f, 0.5f));
  two->animateNode(&node, 1000);
  EXPECT_EQ(node.getPosition(), vector3df(4, 0, 0));
  two->animateNode(&node, 2000);
  EXPECT_EQ(node.getPosition(), vector3df(0, 0, 0));
  // With two points, the neighbours on either side of a point are one and the same, so both
  // tangents are zero and half way is the middle, (2, 0, 0).
  two->animateNode(&node, 500);
  expectNear(node.getPosition(), glm::hermite(glm::vec3(0), glm::vec3(0), glm::vec3(4, 0, 0), glm::vec3(0), 0.5f),
             1e-6f, "two points");
  intrusive_ptr<CSceneNodeAnimatorFollowSpline> one =
      own(new CSceneNodeAnimatorFollowSpline(0, {vector3df(7, 8, 9)}, 1.0f, 0.5f));
  one->animateNode(&node, 12345);
  EXPECT_EQ(node.getPosition(), vector3df(7, 8, 9));
}

TEST(Animators, NumberedPointsWithTheEditorSlot) {
  const std::vector<vector3df> three = {vector3df(1, 0, 0), vector3df(0, 2, 0), vector3df(0, 0, 3)};
  intrusive_ptr<CSceneNodeAnimatorFollowSpline> spline = own(new CSceneNodeAnimatorFollowSpline(0, three, 1, 0.5f));
  strova::io::SAttributeReadWriteOptions editor;
  editor.Flags = 2;
  strova::io::CAttributes saved;
  spline->serializeAttributes(&saved, &editor);
  EXPECT_TRUE(saved.existsAttribute("Point1"));
  EXPECT_EQ(saved.getVector3d("Point3"), vector3df(0, 0, 3));
  EXPECT_EQ(saved.getVector3d("Point4"), vector3df(0, 0, 0));
  EXPECT_FALSE(saved.existsAttribute("Point5"));
  // Read with the same options, the extra slot Point4 is left off and three points return. Without
  // them nothing tells it from a real point at the origin, so four come back.
  spline->deserializeAttributes(&saved, &editor);
  EXPECT_EQ(spline->getPoints(), three);
  spline->deserializeAttributes(&saved, nullptr);
  EXPECT_EQ(spline->getPoints().size(), 4u);
  // Ten points or more keep distinct names; a gap ends the list.
  std::vector<vector3df> many;
  for (int i = 1; i <= 12; ++i) many.push_back(vector3df(static_cast<float>(i), 0, 0));
  intrusive_ptr<CSceneNodeAnimatorFollowSpline> long_ = own(new CSceneNodeAnimatorFollowSpline(0, many, 1, 0.5f));
  strova::io::CAttributes manySaved;
  long_->serializeAttributes(&manySaved, nullptr);
  EXPECT_EQ(manySaved.getVector3d("Point12"), vector3df(12, 0, 0));
  long_->deserializeAttributes(&manySaved, nullptr);
  EXPECT_EQ(long_->getPoints(), many);
  strova::io::CAttributes gap;
  gap.addFloat("Speed", 1, false);
  gap.addVector3d("Point1", vector3df(1, 1, 1), false);
  gap.addVector3d("Point3", vector3df(3, 3, 3), false);
  // Reading counts up from Point1 and stops at the missing Point2, so Point3 is not reached. The
  // 12 old points are gone too: loading replaces the list.
  long_->deserializeAttributes(&gap, nullptr);
  EXPECT_EQ(long_->getPoints().size(), 1u);
}

TEST(Animators, TheRotationTurnsByItsStepsAndStaysOfUnitLength) {
  const glm::vec3 axis = glm::normalize(glm::vec3(1, 2, 0.5f));
  const float step = glm::radians(3.0f);  // per 10 ms
  const glm::quat perStep = glm::angleAxis(step, axis);
  intrusive_ptr<CSceneNodeAnimatorRotation> rotation = own(new CSceneNodeAnimatorRotation(
      1000, quaternion(perStep.x, perStep.y, perStep.z, perStep.w)));
  scenetest::TestNode node;
  // glm's constructor takes w first, so (1, 0, 0, 0) is no turn at all; the engine's takes w last,
  // hence the order of the arguments above.
  glm::quat want(1, 0, 0, 0);
  unsigned int last = 1000;
  // 25 ms is 2.5 steps, 7.5 degrees, so part steps have to count. The repeated 1025 must turn
  // nothing, and the 51000 ms before the last pass are 15300 degrees, 42.5 turns, in one go.
  for (unsigned int time : {1000u, 1025u, 1025u, 1100u, 1733u, 9000u, 60000u}) {
    if (time != last) want = glm::angleAxis(step * static_cast<float>(time - last) / 10.0f, axis) * want;
    last = time;
    rotation->animateNode(&node, time);
    const quaternion& got = node.getRotation();
    // q and -q are the same rotation; the sign of the dot product lines the two up before they are
    // compared by component.
    const float sign = (got.W * want.w + got.X * want.x + got.Y * want.y + got.Z * want.z) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(got.X, sign * want.x, 1e-4f) << time;
    EXPECT_NEAR(got.Y, sign * want.y, 1e-4f) << time;
    EXPECT_NEAR(got.Z, sign * want.z, 1e-4f) << time;
    EXPECT_NEAR(got.W, sign * want.w, 1e-4f) << time;
    EXPECT_NEAR(got.dotProduct(got), 1.0f, 1e-5f) << time;
  }
  strova::io::CAttributes saved;
  rotation->serializeAttributes(&saved, nullptr);
  // What is saved is the turn per 10 ms, untouched by the passes run.
  EXPECT_NEAR(saved.getQuaternion("Rotation").W, perStep.w, 1e-7f);
}

namespace {

class TexturedNode : public scenetest::TestNode {
 public:
  intrusive_ptr<strova::video::CMaterial> getMaterial(unsigned int index) const override {
    return index == 0 ? Material : nullptr;
  }
  intrusive_ptr<strova::video::CMaterial> Material;
};

class TextureAnimator : public strova::video::test::RendererFixture {
 protected:
  intrusive_ptr<strova::video::ITexture> texture(const char* name) {
    strova::video::STextureDesc desc;
    desc.PixelFormat = strova::video::EPF_R8G8B8A8;
    return new strova::video::test::RecordingTexture(name, m_driver.get(), desc);
  }
  // The texture the node's material shows.
  strova::video::ITexture* shown(TexturedNode& node) {
    // t lets go of its reference on return, so the pointer is good only while something else, such
    // as the test's own list, holds the texture. Parameter 1 is Map in the renderer made below.
    intrusive_ptr<strova::video::ITexture> t;
    node.Material->getParameter(1, 0u, t);
    return t.get();
  }
};

}  // namespace

TEST_F(TextureAnimator, FramesCycleOrHoldTheLast) {
  using namespace strova::video;
  TexturedNode node;
  node.Material = CMaterial::allocate(
      renderer("Tex", {{"A", {{shader(1, 2, 0), strova::video::detail::renderpass::SRenderState()}}}},
               {{"Value", EPST_CONSTANT, ESPVT_FLOAT, 1}, {"Map", EPST_TEXTURE, ESPVT_SAMPLER2D, 1}}, {0, 1}),
      "M", 0);
  ASSERT_TRUE(node.Material);
  std::vector<intrusive_ptr<ITexture>> textures = {texture("a"), texture("b"), texture("c")};
  intrusive_ptr<CSceneNodeAnimatorTexture> once = own(new CSceneNodeAnimatorTexture(textures, 100, false, 1000));
  intrusive_ptr<CSceneNodeAnimatorTexture> loop = own(new CSceneNodeAnimatorTexture(textures, 100, true, 1000));
  // One reference each from the list, once and loop.
  EXPECT_EQ(textures[0]->getReferenceCount(), 3);
  struct SFrame {
    unsigned int time;
    int once, loop;
  };
  // The frame is the time since 1000 divided by 100: 1299 is still frame 2; 1300 is 3, which holds
  // at 2 or wraps to 0; 99999 is 989, and 989 % 3 is 2.
  for (const SFrame& f : {SFrame{1000, 0, 0}, SFrame{1150, 1, 1}, SFrame{1299, 2, 2}, SFrame{1300, 2, 0},
                          SFrame{1450, 2, 1}, SFrame{99999, 2, 2}}) {
    // Both animators write to the same material, so each is checked before the other runs.
    once->animateNode(&node, f.time);
    EXPECT_EQ(shown(node), textures[f.once].get()) << f.time;
    loop->animateNode(&node, f.time);
    EXPECT_EQ(shown(node), textures[f.loop].get()) << f.time;
  }
  // No time per frame: the first texture, never a division by zero.
  intrusive_ptr<CSceneNodeAnimatorTexture> still = own(new CSceneNodeAnimatorTexture(textures, 0, true, 0));
  still->animateNode(&node, 500);
  EXPECT_EQ(shown(node), textures[0].get());

  // Saved with the editor slot, loaded back: numbered textures, nulls skipped.
  strova::io::CAttributes saved(m_driver.get());
  strova::io::SAttributeReadWriteOptions editor;
  editor.Flags = 2;
  loop->serializeAttributes(&saved, &editor);
  EXPECT_EQ(saved.getTexture("Texture2").get(), textures[1].get());
  EXPECT_TRUE(saved.existsAttribute("Texture4"));
  EXPECT_FALSE(saved.getTexture("Texture4"));
  intrusive_ptr<CSceneNodeAnimatorTexture> loaded =
      own(new CSceneNodeAnimatorTexture({}, 1, false, 1000));
  // Texture4 is present but null, so it is skipped even without the editor options, unlike the
  // spline's extra point, which is a valid position.
  loaded->deserializeAttributes(&saved, nullptr);
  EXPECT_EQ(loaded->getTextures().size(), 3u);
  EXPECT_EQ(saved.getInt("TimePerFrame"), 100);
  loaded->clearTextures();
  EXPECT_TRUE(loaded->getTextures().empty());
}

class DeletionAnimator : public scenetest::SceneManagerFixture {};

TEST_F(DeletionAnimator, QueuesItsNodeOnlyAfterItsTimeAndNeverInTheEditor) {
  scenetest::TestNode* node = addNode(5);
  intrusive_ptr<CSceneNodeAnimatorDelete> deletion = own(new CSceneNodeAnimatorDelete(smgr, 700));
  EXPECT_EQ(deletion->getType(), ESNAT_DELETION);
  smgr->getParameters().setAttribute("STROVA_Editor", true);
  // 701 is past the time, so the editor flag alone holds the deletion back. animateNode only
  // queues the node and clearDeletionList carries the removal out, so each check has to follow
  // that call.
  deletion->animateNode(node, 701);
  smgr->clearDeletionList();
  EXPECT_EQ(node->getParent(), smgr->getRootSceneNode());
  smgr->getParameters().setAttribute("STROVA_Editor", false);
  // 700 itself is not late enough: the time has to be exceeded.
  deletion->animateNode(node, 700);
  smgr->clearDeletionList();
  EXPECT_EQ(node->getParent(), smgr->getRootSceneNode());
  intrusive_ptr<ISceneNodeAnimator> clone = own(deletion->createClone());
  // Without this reference the removal could destroy the node before its parent is checked.
  node->grab();
  clone->animateNode(node, 701);
  smgr->clearDeletionList();
  EXPECT_EQ(node->getParent(), nullptr);
  node->drop();
  // 800 is past the time, so it is not an early return for the time that spares the null node.
  deletion->animateNode(nullptr, 800);
}
