/*
 * Checks the frustum's culling answers against independent calculations. Random boxes and cameras
 * are compared with a glm clip-space test, and hand-placed boxes pin down each culling kind, the
 * per-frame counters, an infinite far plane and a slanted orthographic view. A second comparison
 * sets the templated isBoxCulled against a plain loop over the planes, for every plane mask. The
 * camera tests share the fixture's scene manager, whose active camera supplies the frustum that
 * isCulled uses, so a changed projection is followed by onRegisterSceneNode before the frustum is
 * read.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "CameraFixture.h"
#include "core/projectionMatrices.h"
#include "scene/SViewFrustum.h"

using namespace scenetest;
using strova::scene::E_CULLING_TYPE;
using strova::scene::SViewFrustum;

namespace {

using FrustumCullingTest = CameraFixture;

// Every corner of the box beyond one clip-space plane of vp.
bool glmAllCornersBeyondOnePlane(const glm::mat4& vp, const aabbox3df& box, bool onlyLeftRightFar) {
  // Each slot counts the corners beyond one plane. Only a count of 8 proves the box outside;
  // corners spread over different planes prove nothing, so a box near a frustum edge may be kept
  // although it is out of view.
  int beyond[6] = {0, 0, 0, 0, 0, 0};  // left, right, bottom, top, near, far
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of corner choose max or min for X, Y and Z, so 0 is MinEdge, 7 is MaxEdge
    // and 5 takes max X, min Y, max Z.
    const glm::vec4 p(corner & 1 ? box.MaxEdge.X : box.MinEdge.X, corner & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                      corner & 4 ? box.MaxEdge.Z : box.MinEdge.Z, 1.0f);
    const glm::vec4 c = vp * p;
    beyond[0] += c.x < -c.w;
    beyond[1] += c.x > c.w;
    beyond[2] += c.y < -c.w;
    beyond[3] += c.y > c.w;
    // Near is tested against 0 and not -w because the projection passed in maps depth to 0..w.
    beyond[4] += c.z < 0;
    beyond[5] += c.z > c.w;
  }
  if (onlyLeftRightFar) return beyond[0] == 8 || beyond[1] == 8 || beyond[5] == 8;
  for (int b : beyond)
    if (b == 8) return true;
  return false;
}

// The camera position and the four far corners, from the inverse view-projection.
aabbox3df glmFrustumBox(const glm::mat4& vp, const vector3df& eye) {
  const glm::mat4 inverse = glm::inverse(vp);
  // Starts as a single point at the eye, so the box spans the whole pyramid from its apex and not
  // just from the near plane.
  aabbox3df box(eye);
  for (int corner = 0; corner < 4; ++corner) {
    glm::vec4 p = inverse * glm::vec4(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, 1.0f, 1.0f);
    // The inverse projection leaves w different from 1; without this division the corners would
    // not be world positions.
    p /= p.w;
    box.addInternalPoint(p.x, p.y, p.z);
  }
  return box;
}

// Touching boxes count as overlapping, since every comparison includes equality.
bool overlaps(const aabbox3df& a, const aabbox3df& b) {
  return a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z &&
         a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z;
}

// Within tolerance of a plane or of the frustum box: either answer is right.
bool isMarginal(const SViewFrustum& f, const aabbox3df& box, const aabbox3df& frustumBox, float tolerance) {
  for (const strova::core::plane3df& p : f.Planes) {
    for (int corner = 0; corner < 8; ++corner) {
      const vector3df c(corner & 1 ? box.MaxEdge.X : box.MinEdge.X, corner & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                        corner & 4 ? box.MaxEdge.Z : box.MinEdge.Z);
      // One corner this close to a plane is enough, because rounding could put it on either side
      // and change a count of 8 to 7.
      if (std::fabs(p.getDistanceTo(c)) < tolerance) return true;
    }
  }
  // Each gap is one side of a comparison in overlaps minus the other, so the answer there flips
  // exactly where a gap passes zero.
  const float gaps[6] = {box.MaxEdge.X - frustumBox.MinEdge.X, box.MaxEdge.Y - frustumBox.MinEdge.Y,
                         box.MaxEdge.Z - frustumBox.MinEdge.Z, frustumBox.MaxEdge.X - box.MinEdge.X,
                         frustumBox.MaxEdge.Y - box.MinEdge.Y, frustumBox.MaxEdge.Z - box.MinEdge.Z};
  // The box edges get ten times the plane tolerance: with the 0.01 passed by the caller, any gap
  // under 0.1 is marginal.
  for (float gap : gaps)
    if (std::fabs(gap) < tolerance * 10) return true;
  return false;
}

TEST_F(FrustumCullingTest, RandomBoxesAndCamerasAgreeWithAGlmClipSpaceTest) {
  // A fixed seed makes the engine produce the same sequence on each run, so a failing camera and
  // box number can be found again.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coordinate(-50, 50);
  std::uniform_real_distribution<float> extent(0.1f, 10);
  std::uniform_real_distribution<float> fov(0.5f, 2.0f);
  std::uniform_real_distribution<float> aspect(0.5f, 2.0f);
  int tested = 0, culledFrustum = 0, culledThree = 0;
  for (int c = 0; c < 40; ++c) {
    const vector3df eye(coordinate(rng), coordinate(rng), coordinate(rng));
    vector3df target(coordinate(rng), coordinate(rng), coordinate(rng));
    // With extent in 0.1 to 10, near lies between 0.51 and 1.5 and far between 41 and 140, so near
    // stays below far.
    const float zNear = 0.5f + extent(rng) * 0.1f, zFar = 40 + extent(rng) * 10;
    const float fovy = fov(rng), ratio = aspect(rng);
    strova::scene::CCameraSceneNode* camera = makeActiveCamera(eye, target, fovy, ratio, zNear, zFar);
    const glm::mat4 vp = glm::perspectiveLH_ZO(fovy, ratio, zNear, zFar) * glmView(eye, target, vector3df(0, 1, 0));
    const aabbox3df frustumBox = glmFrustumBox(vp, eye);
    const SViewFrustum& f = *camera->getViewFrustum();
    for (int b = 0; b < 200; ++b) {
      const vector3df centre = eye + vector3df(coordinate(rng), coordinate(rng), coordinate(rng));
      const vector3df half(extent(rng), extent(rng), extent(rng));
      const aabbox3df box(centre - half, centre + half);
      // Skipped pairs are not counted in tested, which therefore ends below or at 40 * 200 = 8000.
      if (isMarginal(f, box, frustumBox, 1e-4f * 100)) continue;
      const bool outsideBox = !overlaps(box, frustumBox);
      // Both frustum kinds are expected to cull on the box test as well as on the planes, so
      // outsideBox alone decides when it is true.
      const bool expectedFrustum = outsideBox || glmAllCornersBeyondOnePlane(vp, box, false);
      const bool expectedThree = outsideBox || glmAllCornersBeyondOnePlane(vp, box, true);
      EXPECT_EQ(smgr->isCulled(box, strova::scene::ECT_FRUSTUM_BOX), expectedFrustum) << c << " " << b;
      EXPECT_EQ(smgr->isCulled(box, strova::scene::ECT_FRUSTUM_BOX_3), expectedThree) << c << " " << b;
      EXPECT_EQ(smgr->isCulled(box, strova::scene::ECT_BOX), outsideBox) << c << " " << b;
      ++tested;
      culledFrustum += expectedFrustum;
      culledThree += expectedThree;
    }
    camera->remove();
  }
  // Both answers occur often enough to mean something.
  EXPECT_GT(tested, 4000);
  EXPECT_GT(culledFrustum, tested / 10);
  EXPECT_LT(culledFrustum, tested * 9 / 10);
  // Three planes can never cull more than six; strictly fewer shows that some boxes were rejected
  // by bottom, top or near alone.
  EXPECT_LT(culledThree, culledFrustum);
}

TEST_F(FrustumCullingTest, EdgeCases) {
  // At the origin looking along +z with a 90 degree view: the left plane is x = -z.
  makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 0, 1), 1.5707964f, 1.0f, 1.0f, 100.0f);
  struct Case {
    const char* name;
    aabbox3df box;
    bool off, box1, frustum, sphere, three;
    // The rows expect 0 for a box outside, 1 for one inside and 2 for one that straddles. The box
    // below the bottom plane still gives 1, since that plane is not among the three.
    int three3;  // intersectsExWithoutBoxTest3
  };
  // At 90 degrees the view's half-height equals z. The box at z = 19 to 21 with y no higher than
  // -29 is thus below the bottom plane, yet it overlaps the frustum's box, which reaches y = -100
  // at the far plane. Hence only the full frustum test culls it. The sphere column is false in
  // each row, even for the boxes behind the camera and beyond the far plane.
  const Case cases[] = {
      {"inside", aabbox3df(-1, -1, 19, 1, 1, 21), false, false, false, false, false, 1},
      {"straddles the left plane", aabbox3df(-11, -1, 9, -9, 1, 11), false, false, false, false, false, 2},
      {"below the bottom plane", aabbox3df(-1, -31, 19, 1, -29, 21), false, false, true, false, false, 1},
      {"behind the camera", aabbox3df(-1, -1, -12, 1, 1, -10), false, true, true, false, true, 0},
      {"beyond the far plane", aabbox3df(-1, -1, 110, 1, 1, 112), false, true, true, false, true, 0},
  };
  const SViewFrustum& f = *smgr->getActiveCamera()->getViewFrustum();
  for (const Case& c : cases) {
    EXPECT_EQ(smgr->isCulled(c.box, strova::scene::ECT_OFF), c.off) << c.name;
    EXPECT_EQ(smgr->isCulled(c.box, strova::scene::ECT_BOX), c.box1) << c.name;
    EXPECT_EQ(smgr->isCulled(c.box, strova::scene::ECT_FRUSTUM_BOX), c.frustum) << c.name;
    EXPECT_EQ(smgr->isCulled(c.box, strova::scene::ECT_FRUSTUM_SPHERE), c.sphere) << c.name;
    EXPECT_EQ(smgr->isCulled(c.box, strova::scene::ECT_FRUSTUM_BOX_3), c.three) << c.name;
    EXPECT_EQ(f.intersectsExWithoutBoxTest3(c.box), c.three3) << c.name;
  }
  // getDistanceTo gives true distances only for unit normals, which the tolerance in isMarginal
  // relies on.
  for (const strova::core::plane3df& p : f.Planes) EXPECT_NEAR(p.Normal.getLength(), 1.0f, 1e-6);
  EXPECT_TRUE(f.BoundingBox.isPointInside(f.CameraPosition));
}

TEST_F(FrustumCullingTest, NodesCountCallsAndCulls) {
  makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 0, 1), 1.5707964f, 1.0f, 1.0f, 100.0f);
  TestNode* behind = addNode(1, nullptr, vector3df(0, 0, -20));
  smgr->getRootSceneNode()->onAnimate(0);
  struct Case {
    int type;
    bool cullingEnabled;
    bool culled;
    // Expected culling calls: none when the node's kind is off or the manager's switch is off, one
    // otherwise, whether or not the node is culled.
    int calls;
  };
  const Case cases[] = {{strova::scene::ECT_OFF, true, false, 0},
                        {strova::scene::ECT_FRUSTUM_BOX, true, true, 1},
                        {strova::scene::ECT_FRUSTUM_SPHERE, true, false, 1},
                        {strova::scene::ECT_FRUSTUM_BOX, false, false, 0}};
  for (const Case& c : cases) {
    // Clears the counters for each row, so the expected numbers are absolute and do not add up
    // over the loop.
    smgr->resetFrameStatistics();
    smgr->setCullingEnabled(c.cullingEnabled);
    behind->setAutomaticCulling(static_cast<E_CULLING_TYPE>(c.type));
    EXPECT_EQ(smgr->isCulled(behind), c.culled) << c.type;
    EXPECT_EQ(smgr->getCullingCalls(), c.calls) << c.type;
    EXPECT_EQ(smgr->getCulledCount(), c.culled ? 1 : 0) << c.type;
  }
  // The box form ignores the manager's switch.
  smgr->setCullingEnabled(false);
  EXPECT_TRUE(smgr->isCulled(behind->getTransformedBoundingBox(), strova::scene::ECT_FRUSTUM_BOX));
  smgr->setActiveCamera(nullptr);
  // Without an active camera there is no frustum to test against, and the same box that was culled
  // above is kept.
  EXPECT_FALSE(smgr->isCulled(behind->getTransformedBoundingBox(), strova::scene::ECT_FRUSTUM_BOX));
}

TEST_F(FrustumCullingTest, AnInfiniteFarPlaneRejectsNothingWhileTheOtherPlanesCull) {
  strova::scene::CCameraSceneNode* camera =
      makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 0, 1), 1.5707964f, 1.0f, 1.0f, 100.0f);
  camera->setFarToInifinity(true);
  // Registering the camera after the projection change brings its frustum up to date before the
  // checks read it.
  camera->onRegisterSceneNode();
  const SViewFrustum& f = *camera->getViewFrustum();
  for (const strova::core::plane3df& p : f.Planes) {
    // Moving the far plane to infinity can shrink its normal to zero, and normalising that would
    // divide zero by zero. Comparisons with NaN are false, so such a plane could go unnoticed in
    // the culling results.
    EXPECT_FALSE(std::isnan(p.Normal.X) || std::isnan(p.Normal.Y) || std::isnan(p.Normal.Z) || std::isnan(p.D));
  }
  // Fifty times as far away as the original far distance of 100, so a leftover far plane would
  // cull it.
  const aabbox3df ahead(-1, -1, 5000, 1, 1, 5002);
  const aabbox3df aroundOrigin(-0.5f, -0.5f, 2, 0.5f, 0.5f, 3);
  const aabbox3df behind(-1, -1, -12, 1, 1, -10);
  // The left plane is x = -z, so at the box's deepest z of 11 the view ends at x = -11, well short
  // of the box's right edge at -20.
  const aabbox3df left(-30, -1, 9, -20, 1, 11);
  for (int type : {strova::scene::ECT_BOX, strova::scene::ECT_FRUSTUM_BOX, strova::scene::ECT_FRUSTUM_BOX_3}) {
    EXPECT_FALSE(smgr->isCulled(ahead, static_cast<E_CULLING_TYPE>(type))) << type;
    EXPECT_FALSE(smgr->isCulled(aroundOrigin, static_cast<E_CULLING_TYPE>(type))) << type;
  }
  EXPECT_TRUE(smgr->isCulled(behind, strova::scene::ECT_FRUSTUM_BOX));  // the near plane
  EXPECT_TRUE(smgr->isCulled(left, strova::scene::ECT_FRUSTUM_BOX));
  EXPECT_TRUE(smgr->isCulled(left, strova::scene::ECT_FRUSTUM_BOX_3));
  EXPECT_EQ(f.intersectsExWithoutBoxTest3(ahead), 1);
}

// An orthographic volume's near face is as large as its far face: seen at a slant it
// reaches beyond the camera position and the far corners, and what stands near its
// edges is in view.
TEST_F(FrustumCullingTest, AnOrthographicViewAtASlantKeepsItsNearFaceInItsBox) {
  const vector3df eye(0, 10, 0), target(20, 0, 3);
  strova::scene::CCameraSceneNode* camera = makeActiveCamera(eye, target, 1.0f, 2.0f, 1.0f, 100.0f);
  // A volume 64 wide and 32 high, from 1 to 100 deep: the half sizes 32 and 16 and the two depths
  // return in the corner loop below.
  camera->setProjectionMatrix(strova::core::buildProjectionMatrixOrtho(64, 32, 1, 100), true);
  camera->onRegisterSceneNode();
  const SViewFrustum& f = *camera->getViewFrustum();
  // The view's axes: forward, right (up x forward) and the screen's up.
  vector3df forward = target - eye;
  forward.normalize();
  vector3df right = vector3df(0, 1, 0).crossProduct(forward);
  right.normalize();
  const vector3df up = forward.crossProduct(right);
  for (int corner = 0; corner < 8; ++corner) {
    // Bit 4 of corner picks the far or near face, bit 1 the right or left side and bit 2 the top
    // or bottom.
    const float along = corner & 4 ? 100.0f : 1.0f;
    const float x = corner & 1 ? 32.0f : -32.0f, y = corner & 2 ? 16.0f : -16.0f;
    const vector3df p = eye + forward * along + right * x + up * y;
    // Growing a copy by 0.001 absorbs the rounding in the corner calculation; the frustum's own
    // box stays unchanged.
    aabbox3df grown = f.BoundingBox;
    grown.MinEdge -= vector3df(1e-3f, 1e-3f, 1e-3f);
    grown.MaxEdge += vector3df(1e-3f, 1e-3f, 1e-3f);
    EXPECT_TRUE(grown.isPointInside(p)) << "corner " << corner;
    // A small box just inside the volume at that corner is not culled.
    const vector3df in = eye + forward * (along == 1.0f ? 2.0f : 99.0f) + right * (x * 0.95f) + up * (y * 0.9f);
    const aabbox3df box(in - vector3df(0.1f, 0.1f, 0.1f), in + vector3df(0.1f, 0.1f, 0.1f));
    for (int type : {strova::scene::ECT_BOX, strova::scene::ECT_FRUSTUM_BOX, strova::scene::ECT_FRUSTUM_BOX_3})
      EXPECT_FALSE(smgr->isCulled(box, static_cast<E_CULLING_TYPE>(type))) << "corner " << corner << ", " << type;
  }
}

// isBoxCulled's answer told plane by plane, as the tests before it were written.
bool culledPlaneByPlane(const SViewFrustum& f, const aabbox3df& box, uint32_t planes) {
  // The volume's box is tested first and whatever the mask, so with planes = 0 it alone decides.
  if (!f.boxOverlaps(box)) return true;
  for (int i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i)
    if ((planes >> i & 1) && f.isOutsidePlane(box, i)) return true;
  return false;
}

// The lane test for a set of planes known only at run time.
template <uint32_t... Planes>
bool culledByLanes(const SViewFrustum& f, const aabbox3df& box, uint32_t planes,
                   std::integer_sequence<uint32_t, Planes...>) {
  using Test = bool (SViewFrustum::*)(const aabbox3df&) const;
  // A template argument must be a compile-time constant, so the table holds one instantiation per
  // mask and entry k tests mask k. This works only because the sequence runs from 0 without gaps.
  static const Test tests[] = {&SViewFrustum::isBoxCulled<Planes>...};
  return (f.*tests[planes])(box);
}
bool culledByLanes(const SViewFrustum& f, const aabbox3df& box, uint32_t planes) {
  // The + 1 gives AllPlanes itself an entry; the test's loop includes that mask.
  return culledByLanes(f, box, planes, std::make_integer_sequence<uint32_t, SViewFrustum::AllPlanes + 1>());
}

// Frustums of small whole-numbered matrices (boxes that touch a plane or the volume's box
// exactly, planes of zero normals, a volume without far corners), of cameras, the default
// one, a copy and copies moved by hand, against boxes of ordinary, whole, huge, infinite, NaN and inverted edges,
// for every set of planes.
TEST_F(FrustumCullingTest, TheLaneTestCullsAlikeWithThePlaneByPlaneTest) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> small(-2, 2);
  std::uniform_real_distribution<float> coordinate(-60, 60);
  // Both signed zeros, the largest finite values, the infinities, NaN and a subnormal number. pick
  // draws 0 to 9, so its range must follow the length of this array.
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, FLT_MAX, -FLT_MAX, INFINITY, -INFINITY, NAN, 1e-40f};
  std::uniform_int_distribution<int> pick(0, 9), kind(0, 3);
  std::vector<SViewFrustum> frustums(1);
  for (int m = 0; m < 60; ++m) {
    CMatrix4<float> matrix(CMatrix4<float>::EM4CONST_NOTHING);
    for (int i = 0; i < 16; ++i) matrix[i] = static_cast<float>(small(rng));
    frustums.emplace_back();
    frustums.back().CameraPosition = vector3df(static_cast<float>(small(rng)), 0, static_cast<float>(small(rng)));
    frustums.back().setFrom(matrix);
  }
  for (int c = 0; c < 20; ++c) {
    const vector3df eye(coordinate(rng), coordinate(rng), coordinate(rng));
    // The target is always one unit further along z than the eye, so the view direction is never
    // zero and never parallel to the y axis.
    strova::scene::CCameraSceneNode* camera =
        makeActiveCamera(eye, eye + vector3df(coordinate(rng), coordinate(rng), 1), 1.2f, 1.5f, 0.5f, 80.0f);
    // Of the 20 cameras, five get an infinite far plane, five an orthographic projection, and ten
    // keep the plain perspective.
    if (c % 4 == 1) camera->setFarToInifinity(true);
    if (c % 4 == 2) camera->setProjectionMatrix(strova::core::buildProjectionMatrixOrtho(64, 32, 1, 100), true);
    camera->onRegisterSceneNode();
    // Stored by value, because the camera that owns the original is removed next.
    frustums.push_back(*camera->getViewFrustum());
    camera->remove();
  }
  // Copies whose planes were moved by hand, as a batch grid's cell frustum is, then told so.
  for (int k = 1; k <= 4; ++k) {
    SViewFrustum moved = frustums[frustums.size() - static_cast<size_t>(k)];
    for (auto& p : moved.Planes) {
      // Adding three times Normal.X to D slides the plane three units along x. Halving Normal.Z
      // then tilts it and leaves a normal that need not have unit length, so the two tests must
      // agree without relying on that.
      p.D += p.Normal.X * 3.0f;
      p.Normal.Z *= 0.5f;
    }
    // Comes after the last write to Planes, so that whatever the frustum derives from them is
    // current when the tests run.
    moved.planesChanged();
    frustums.push_back(moved);
  }
  int tested = 0, culled = 0;
  for (const SViewFrustum& f : frustums) {
    for (int b = 0; b < 300; ++b) {
      float edges[6];
      for (float& e : edges) {
        // kind draws 0 to 3, so a quarter of the edges are special, a quarter small whole numbers
        // and half ordinary coordinates.
        switch (kind(rng)) {
          case 0: e = special[pick(rng)]; break;
          case 1: e = static_cast<float>(small(rng)); break;
          default: e = coordinate(rng); break;
        }
      }
      // The six edges are drawn independently and not sorted here, so minimum edges above their
      // maximum occur regularly and both tests must treat them alike.
      const aabbox3df box(edges[0], edges[1], edges[2], edges[3], edges[4], edges[5]);
      for (uint32_t planes = 0; planes <= SViewFrustum::AllPlanes; ++planes) {
        const bool expected = culledPlaneByPlane(f, box, planes);
        // ASSERT ends the test at the first mismatch instead of reporting one for each later mask
        // and box.
        ASSERT_EQ(culledByLanes(f, box, planes), expected) << tested << " planes " << planes;
        ++tested;
        culled += expected;
      }
    }
  }
  // Both answers occur often.
  EXPECT_GT(culled, tested / 20);
  // Each answer must make up more than a twentieth of the cases, or a test that always said the
  // same could nearly pass.
  EXPECT_GT(tested - culled, tested / 20);
}

TEST(ViewFrustum, StartsNeutralAndKeepsItsDerivedMatrices) {
  SViewFrustum f;
  EXPECT_EQ(f.CameraPosition, vector3df(0, 0, 0));
  for (const strova::core::plane3df& p : f.Planes) {
    EXPECT_EQ(p.Normal, vector3df(0, 1, 0));
    // Looks at the sign bit because -0.0 == 0.0 is true, so a plain comparison could not tell the
    // two zeros apart.
    EXPECT_TRUE(std::signbit(p.D));
  }
  for (const CMatrix4<float>& m : f.Matrices) EXPECT_TRUE(m.getDefinitelyIdentityMatrix());

  f.Matrices[SViewFrustum::ETS_WORLD].setTranslation(vector3df(1, 2, 3));
  f.setTransformState(SViewFrustum::ETS_WORLD);  // view-projection still flagged identity
  // The view-projection is still identity, so the product is the world matrix itself and its
  // translation (1, 2, 3) comes through unchanged.
  EXPECT_EQ(f.Matrices[SViewFrustum::ETS_WORLD_VIEW_PROJECTION].getTranslation(), vector3df(1, 2, 3));
  // A singular view keeps a copy in the inverse slot.
  CMatrix4<float> singular(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, false);
  // Only the last element is nonzero, so the determinant is 0 and no inverse exists.
  f.Matrices[SViewFrustum::ETS_VIEW] = singular;
  f.setTransformState(SViewFrustum::ETS_VIEW);
  EXPECT_EQ(f.Matrices[SViewFrustum::ETS_VIEW_INVERSE], singular);
  f.Matrices[SViewFrustum::ETS_PROJECTION].setTranslation(vector3df(9, 9, 9));
  f.setTransformState(SViewFrustum::ETS_PROJECTION);  // nothing until the view changes
  EXPECT_EQ(f.Matrices[SViewFrustum::ETS_VIEW_PROJECTION][15], 1.0f);
}

}  // namespace
