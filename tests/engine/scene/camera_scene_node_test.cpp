/*
 * Checks a camera node's projection and view matrices against glm, then how they reach the driver
 * and the attributes. The two matrices refresh at different moments: the projection setters
 * rebuild theirs at once, while a new target or up vector reaches the view when
 * recalculateMatrices runs or the camera is registered. Cameras made with new belong to the test,
 * which drops its reference at the end; those from makeActiveCamera are not dropped here. Random
 * inputs come from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "CameraFixture.h"
#include "core/projectionMatrices.h"
#include "io/CAttributes.h"

using namespace scenetest;
using strova::scene::CCameraSceneNode;

namespace {

using CameraTest = CameraFixture;

TEST_F(CameraTest, AFreshCamera) {
  for (bool infinite : {false, true}) {
    CCameraSceneNode* camera = new CCameraSceneNode(3, vector3df(0, 0, 0), vector3df(0, 0, 1), infinite);
    EXPECT_EQ(camera->getNearValue(), 1.0f);
    EXPECT_EQ(camera->getFarValue(), 3000.0f);
    EXPECT_EQ(camera->getFOV(), 1.2566371f);
    EXPECT_EQ(camera->getAspectRatio(), 1.3333334f);
    EXPECT_EQ(camera->getUpVector(), vector3df(0, 1, 0));
    EXPECT_EQ(camera->getAutomaticCulling(), strova::scene::ECT_OFF);
    EXPECT_TRUE(camera->isInputReceiverEnabled());
    EXPECT_FALSE(camera->isOrthogonal());
    EXPECT_EQ(camera->getType(), strova::scene::ESNT_CAMERA);
    EXPECT_EQ(camera->getTargetNode(), nullptr);
    const CMatrix4<float>& p = camera->getProjectionMatrix();
    EXPECT_FALSE(p.getDefinitelyIdentityMatrix());
    // With element 11 at 1 and element 15 at 0, the projected w equals the view depth, and
    // dividing by it gives the perspective. An orthographic matrix has 0 and 1 there.
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_EQ(p[15], 0.0f);
    // Element 10 is far / (far - near), here 3000 / (3000 - 1). As the far value grows without
    // limit the quotient tends to 1, the infinite form's value, although getFarValue still reports
    // 3000.
    EXPECT_EQ(p[10], infinite ? 1.0f : 3000.0f / 2999.0f);
    // The view and frustum wait for the first registration.
    EXPECT_TRUE(camera->getViewMatrix().getDefinitelyIdentityMatrix());
    EXPECT_EQ(camera->getBoundingBox(), aabbox3df(-1, -1, -1, 1, 1, 1));
    camera->drop();
  }
}

TEST_F(CameraTest, ProjectionsMatchGlm) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> fov(0.3f, 2.5f), aspect(0.4f, 2.5f), zNear(0.1f, 5), depth(10, 5000),
      mag(0.5f, 50);
  CCameraSceneNode* camera = new CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  for (int i = 0; i < 100; ++i) {
    const float f = fov(rng), a = aspect(rng), n = zNear(rng), d = n + depth(rng), m = mag(rng);
    // The previous round left the orthographic flag set, so it is cleared first. The identity
    // passed in doesn't last: the setters below replace it.
    camera->setProjectionMatrix(CMatrix4<float>(), false);
    camera->setFOV(f);
    camera->setAspectRatio(a);
    camera->setNearValue(n);
    camera->setFarValue(d);
    EXPECT_LT(maxDifference(camera->getProjectionMatrix(), glm::perspectiveLH_ZO(f, a, n, d)), 2e-5f * d);
    // Exact equality here, unlike the comparison with glm: the camera and the free function must
    // agree to the last bit for the same arguments.
    EXPECT_EQ(camera->getProjectionMatrix(), strova::core::buildProjectionMatrixPerspectiveFov(f, a, n, d));

    // Orthographic once the flag is set; any setter rebuilds from MAG, aspect, near, far.
    camera->setProjectionMatrix(CMatrix4<float>(), true);
    // MAG is half the height of the view volume, and MAG times the aspect is half its width.
    // Setting it also replaces the identity matrix handed over with the flag.
    camera->setMAG(m);
    EXPECT_LT(maxDifference(camera->getProjectionMatrix(), glm::orthoLH_ZO(-m * a, m * a, -m, m, n, d)), 1e-5f);
    // The free function takes the full width and height where glm takes the edges. With m = 2 and
    // a = 1.5 that is 6 by 4, against -3 to 3 and -2 to 2.
    EXPECT_EQ(maxDifference(strova::core::buildProjectionMatrixOrtho(2 * m * a, 2 * m, n, d),
                            glm::orthoLH_ZO(-m * a, m * a, -m, m, n, d)) < 1e-5f,
              true);
  }
  camera->drop();
}

TEST_F(CameraTest, SetProjectionMatrixThenASetterGivesTheOrthographicMatrix) {
  CCameraSceneNode* camera = new CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  CMatrix4<float> m(CMatrix4<float>::EM4CONST_NOTHING);
  // Sixteen different values, so a swapped or changed element would show in the comparison below.
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i);
  camera->setProjectionMatrix(m, true);
  EXPECT_EQ(camera->getProjectionMatrix(), m);
  EXPECT_TRUE(camera->isOrthogonal());
  // The field of view plays no part in an orthographic matrix, but its setter still rebuilds and
  // so discards the custom matrix. The flag given with that matrix selects the form.
  camera->setFOV(1.0f);
  EXPECT_LT(maxDifference(camera->getProjectionMatrix(),
                          glm::orthoLH_ZO(-1.3333334f, 1.3333334f, -1.0f, 1.0f, 1.0f, 3000.0f)),
            1e-6f);  // MAG starts at 1
  camera->drop();
}

TEST_F(CameraTest, TheInfiniteFormStaysWhenTheFarValueChanges) {
  CCameraSceneNode* camera = new CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), true);
  const CMatrix4<float> before = camera->getProjectionMatrix();
  camera->setFarValue(50.0f);
  EXPECT_EQ(camera->getProjectionMatrix(), before);
  // Element 14 is -near x far / (far - near), which tends to -near as far grows: -1 for the
  // starting near value of 1.
  EXPECT_EQ(before[14], -1.0f);
  camera->drop();
}

TEST_F(CameraTest, TheViewIsGlmsRightHandedLookAtWithItsThirdRowNegated) {
  std::mt19937 rng(13);
  std::uniform_real_distribution<float> coordinate(-100, 100);
  CCameraSceneNode* camera = new CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  for (int i = 0; i < 100; ++i) {
    const vector3df eye(coordinate(rng), coordinate(rng), coordinate(rng));
    const vector3df target(coordinate(rng), coordinate(rng), coordinate(rng));
    const vector3df up(coordinate(rng), coordinate(rng), coordinate(rng));
    camera->setPosition(eye);
    // Brings the absolute position up to date with the new relative one before the view is built,
    // so that the eye is the position just set.
    camera->updateAbsolutePosition(false);
    camera->setTarget(target);
    camera->setUpVector(up);
    camera->recalculateMatrices();
    EXPECT_LT(maxDifference(camera->getViewMatrix(), glmView(eye, target, up)), 1e-3f) << i;
    EXPECT_EQ(camera->getUpVector(), up);  // the working copy is normalised, not the field
    EXPECT_LT(maxDifference(strova::core::buildCameraLookAtMatrix(eye, target, up), glmView(eye, target, up)), 1e-3f);
  }
  camera->drop();
}

// The camera looks straight up, from (1, 2, 3) to (1, 12, 3), so both up vectors lie on the view
// axis. Their cross product with it is zero, which would leave the view without a side axis and
// without an inverse.
TEST_F(CameraTest, AnUpVectorAlongTheViewIsNudgedAndTheViewStaysInvertible) {
  CCameraSceneNode* camera = new CCameraSceneNode(1, vector3df(1, 2, 3), vector3df(1, 12, 3), false);
  camera->updateAbsolutePosition(false);
  for (const vector3df& up : {vector3df(0, 1, 0), vector3df(0, -3, 0)}) {
    camera->setUpVector(up);
    camera->recalculateMatrices();
    CMatrix4<float> inverse;
    EXPECT_TRUE(camera->getViewMatrix().getInverse(inverse));
    // The nudged up vector (0.5, +-1, 0) against the forward axis (0, 1, 0).
    const glm::vec3 nudged(0.5f, up.Y > 0 ? 1.0f : -1.0f, 0.0f);
    // The up vector (0, -3, 0) counts as (0.5, -1, 0): it is brought to unit length before 0.5 is
    // added to X. Nudging first would give another direction.
    glm::mat4 expected = glm::lookAtRH(glm::vec3(1, 2, 3), glm::vec3(1, 12, 3), nudged);
    // glm indexes by column and then row, so this negates the third row, which turns the
    // right-handed depth positive in front of the camera.
    for (int c = 0; c < 4; ++c) expected[c][2] = -expected[c][2];
    EXPECT_LT(maxDifference(camera->getViewMatrix(), expected), 1e-5f);
    // The frustum keeps its own inverse of the view, and recalculateMatrices has to refresh it
    // together with the view.
    const CMatrix4<float>& slot4 = camera->getViewFrustum()->Matrices[strova::scene::SViewFrustum::ETS_VIEW_INVERSE];
    EXPECT_LT(maxDifference(slot4, toGlm(inverse)), 1e-5f);
  }
  // A target on the camera leaves a zero view (with M15 = 1), never NaN.
  camera->setTarget(vector3df(1, 2, 3));
  camera->recalculateMatrices();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(camera->getViewMatrix()[i], 0.0f) << i;
  EXPECT_EQ(camera->getViewMatrix()[15], 1.0f);
  camera->drop();
}

TEST_F(CameraTest, SetTargetWaitsForTheNextRegistration) {
  CCameraSceneNode* camera = makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 0, 1), 1.0f, 1.0f, 1.0f, 100.0f);
  // Held by value, so that a later change in the camera cannot reach it.
  const CMatrix4<float> before = camera->getViewMatrix();
  camera->setTarget(vector3df(1, 0, 0));
  EXPECT_EQ(camera->getViewMatrix(), before);
  camera->onRegisterSceneNode();
  EXPECT_NE(camera->getViewMatrix(), before);
}

TEST_F(CameraTest, RenderLoadsProjectionThenView) {
  CCameraSceneNode* camera = makeActiveCamera(vector3df(0, 0, 5), vector3df(0, 0, 1), 1.0f, 1.0f, 1.0f, 100.0f);
  // Making the camera active may already have set transforms; after clearing, the list holds just
  // what render sets, and the comparison below checks order and number.
  driver->TransformCalls.clear();
  camera->render(nullptr);
  const std::vector<int> expected = {strova::video::ETS_PROJECTION, strova::video::ETS_VIEW};
  EXPECT_EQ(driver->TransformCalls, expected);
  EXPECT_EQ(driver->getTransform(strova::video::ETS_VIEW), camera->getViewMatrix());
}

TEST_F(CameraTest, AspectComesFromTheRenderTarget) {
  CCameraSceneNode* camera = new CCameraSceneNode(1, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  EXPECT_EQ(camera->getAspectRatio(), 1.3333334f);
  smgr->getRootSceneNode()->addChild(camera);  // 800 x 600
  EXPECT_EQ(camera->getAspectRatio(), 800.0f / 600.0f);
  // The new target has a ratio of 2, which differs from the starting 4/3 and from the 1.0 set by
  // hand next, so the value read back at the end shows where it came from.
  driver->onResize(strova::core::dimension2d<int>(1000, 500));
  camera->setAspectRatio(1.0f);

  strova::io::CAttributes* attributes = new strova::io::CAttributes();
  camera->setFOV(0.9f);
  camera->setTarget(vector3df(4, 5, 6));
  camera->serializeAttributes(attributes, nullptr);
  EXPECT_EQ(attributes->getFloat("Aspect"), 1.0f);
  CCameraSceneNode* read = new CCameraSceneNode(2, vector3df(0, 0, 0), vector3df(0, 0, 1), false);
  // Attached before reading, so a render target is there to take the aspect from. The stored 1.0
  // must not win over its 1000 / 500.
  smgr->getRootSceneNode()->addChild(read);
  read->deserializeAttributes(attributes, nullptr);
  EXPECT_EQ(read->getAspectRatio(), 2.0f);  // not the stored one
  EXPECT_EQ(read->getFOV(), 0.9f);
  EXPECT_EQ(read->getTarget(), vector3df(4, 5, 6));
  EXPECT_EQ(read->getFarValue(), 3000.0f);
  attributes->drop();
  camera->drop();
  read->drop();
}

}  // namespace
