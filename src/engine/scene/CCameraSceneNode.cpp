/*
 * Keeps a camera's projection, view and frustum in the slots of ViewArea. A lens setter rebuilds
 * the projection at once, while a new target or up vector is merely stored until
 * recalculateMatrices runs at registration. The view is built from the absolute position, so that
 * must be up to date before the node registers. Rendering computes nothing and loads the matrices
 * as they stand.
 */
#include "scene/CCameraSceneNode.h"

#include <cmath>

#include "core/projectionMatrices.h"
#include "io/IAttributes.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNodeAnimator.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

CCameraSceneNode::CCameraSceneNode(int id, const core::vector3df& position, const core::vector3df& lookat,
                                   bool farToInfinity)
    : ICameraSceneNode(id, position, core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)),
      Target(lookat),
      UpVector(0, 1, 0),
      MAG(1.0f),  // the magnification an orthographic camera has before setMAG
      Fovy(1.2566371f),
      Aspect(1.3333334f),
      ZNear(1.0f),
      ZFar(3000.0f),
      FarToInfinity(farToInfinity),
      InputReceiverEnabled(true) {
  recalculateProjectionMatrix();
  CullingType = ECT_OFF;
}

void CCameraSceneNode::setNearValue(float value) {
  ZNear = value;
  recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarValue(float value) {
  ZFar = value;
  recalculateProjectionMatrix();
}

void CCameraSceneNode::setAspectRatio(float aspect) {
  Aspect = aspect;
  recalculateProjectionMatrix();
}

void CCameraSceneNode::setFOV(float fovy) {
  Fovy = fovy;
  recalculateProjectionMatrix();
}

void CCameraSceneNode::setMAG(float mag) {
  MAG = mag;
  recalculateProjectionMatrix();
}

void CCameraSceneNode::setFarToInifinity(bool farToInfinity) {
  FarToInfinity = farToInfinity;
  recalculateProjectionMatrix();
}

// Fovy, Aspect, MAG and the plane distances keep their values, so the next
// recalculateProjectionMatrix, from a setter or a change of scene manager, overwrites the matrix
// given here.
void CCameraSceneNode::setProjectionMatrix(const core::CMatrix4<float>& projection, bool isOrthogonal) {
  IsOrthogonal = isOrthogonal;
  ViewArea.Matrices[SViewFrustum::ETS_PROJECTION] = projection;
  ViewArea.setTransformState(SViewFrustum::ETS_PROJECTION);
}

void CCameraSceneNode::recalculateProjectionMatrix() {
  core::CMatrix4<float> m(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false);
  if (isOrthogonal()) {
    // MAG is half the visible height: MAG 1 at aspect 4/3 gives m[0] = 0.75 and m[5] = 1. Depth
    // runs from 0 at ZNear to 1 at ZFar, so the two must differ.
    m[0] = 2 / (2 * MAG * Aspect);
    m[5] = 2 / (2 * MAG);
    m[10] = 1 / (ZFar - ZNear);
    m[14] = ZNear / (ZNear - ZFar);
    m[15] = 1;
  } else if (FarToInfinity) {
    // Fovy is the full vertical angle in radians. Depth after the divide is 1 - ZNear / z: 0 at
    // the near plane, 0.75 at z = 4 with ZNear 1, approaching 1 with distance. ZFar plays no part.
    const double h = 1.0 / std::tan(static_cast<double>(Fovy) * 0.5);
    m[0] = static_cast<float>(h / Aspect);
    m[5] = static_cast<float>(h);
    m[10] = 1;
    m[11] = 1;
    m[14] = -ZNear;
  } else {
    m = core::buildProjectionMatrixPerspectiveFov(Fovy, Aspect, ZNear, ZFar);
  }
  ViewArea.Matrices[SViewFrustum::ETS_PROJECTION] = m;
  ViewArea.setTransformState(SViewFrustum::ETS_PROJECTION);
}

void CCameraSceneNode::recalculateMatrices() {
  const core::vector3df p = getAbsolutePosition();
  core::vector3df forward = Target - p;
  if (forward.getLengthSQ() != 0) forward.normalize();
  core::vector3df up = UpVector;
  if (up.getLengthSQ() != 0) up.normalize();
  // An up vector along the view direction would leave no x axis: nudge it.
  const float dp = forward.dotProduct(up);
  if (std::fabs(std::fabs(dp) - 1.0f) <= 0.000001f) up.X += 0.5f;
  core::vector3df z = Target - p;
  if (z.getLengthSQ() != 0) z.normalize();
  // Looking along +Z with up +Y gives x = (-1, 0, 0) and y = (0, 1, 0). The second cross product
  // makes y perpendicular to the view direction even when up is tilted towards it.
  core::vector3df x = z.crossProduct(up);
  if (x.getLengthSQ() != 0) x.normalize();
  const core::vector3df y = x.crossProduct(z);
  ViewArea.Matrices[SViewFrustum::ETS_VIEW] = core::buildViewMatrixFromAxes(x, y, z, p);
  ViewArea.setTransformState(SViewFrustum::ETS_VIEW);
  // Comes last, since the frustum is taken from the view-projection slot.
  recalculateViewArea();
}

void CCameraSceneNode::recalculateViewArea() {
  ViewArea.CameraPosition = getAbsolutePosition();
  ViewArea.setFrom(ViewArea.Matrices[SViewFrustum::ETS_VIEW_PROJECTION]);
}

// Inactive cameras refresh their matrices too, so their view and frustum can be read without
// making them active.
bool CCameraSceneNode::onRegisterSceneNode() {
  recalculateMatrices();
  if (SceneManager && SceneManager->getActiveCamera() == this)
    SceneManager->registerNodeForRendering(this, boost::intrusive_ptr<video::CMaterial>(), nullptr, ERP_CAMERA, nullptr,
                                           RenderingLayerKey);
  return true;
}

void CCameraSceneNode::render(void*) {
  video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
  if (!driver) return;
  driver->setTransform(video::ETS_PROJECTION, ViewArea.Matrices[SViewFrustum::ETS_PROJECTION]);
  driver->setTransform(video::ETS_VIEW, ViewArea.Matrices[SViewFrustum::ETS_VIEW]);
}

void CCameraSceneNode::remove() {
  // The manager may hold the last reference: keep this camera alive until it has left
  // its parent too.
  grab();
  if (SceneManager && SceneManager->getActiveCamera() == this) SceneManager->setActiveCamera(nullptr);
  ISceneNode::remove();
  drop();
}

// The casts keep the division from truncating: 1280 x 720 gives 1.7778, not 1. A target of zero
// height takes the fallback instead of dividing by zero.
float CCameraSceneNode::screenAspect() const {
  video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
  const video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr;
  if (!target || target->getSize().Height == 0) return 4.0f / 3.0f;
  const core::dimension2d<int>& size = target->getSize();
  return static_cast<float>(size.Width) / static_cast<float>(size.Height);
}

// Replaces an aspect set through setAspectRatio with that of the new manager's render target; a
// null manager gives 4/3.
void CCameraSceneNode::onChangedSceneManager() {
  Aspect = screenAspect();
  recalculateProjectionMatrix();
  recalculateViewArea();
}

// Animators are asked in list order, and the first to consume the event ends the search.
bool CCameraSceneNode::onEvent(const SEvent& event) {
  if (!InputReceiverEnabled) return false;
  for (ISceneNodeAnimator* animator : Animators)
    if (animator->isEventReceiverEnabled() && animator->onEvent(event)) return true;
  return false;
}

void CCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  if (!out) return;
  out->addVector3d("Target", Target, false);
  out->addVector3d("UpVector", UpVector, false);
  out->addFloat("Fovy", Fovy, false);
  out->addFloat("Aspect", Aspect, false);
  out->addFloat("ZNear", ZNear, false);
  out->addFloat("ZFar", ZFar, false);
}

// Target and UpVector reach the view matrix at the next recalculateMatrices; until then the view
// already stored stays in use.
void CCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  ISceneNode::deserializeAttributes(in, options);
  if (!in) return;
  Target = in->getVector3d("Target");
  UpVector = in->getVector3d("UpVector");
  Fovy = in->getFloat("Fovy");
  Aspect = screenAspect();  // the stored "Aspect" is not read
  ZNear = in->getFloat("ZNear");
  ZFar = in->getFloat("ZFar");
  recalculateProjectionMatrix();
  recalculateViewArea();
}

}  // namespace scene
}  // namespace strova
