/*
 * Computes the matrix that flattens a car onto the ground and draws the result with a shared
 * shadow material. shadowTransform picks the ground plane, from a triangle set for one use or from
 * the player car's position and lift, and drawShadow wraps the caller's draw callback in the
 * render state the driver type needs. The caller supplies the geometry and is expected to draw it
 * with m_shadowMaterial.
 */
#include "game/scene/ProjectedShadow.h"

#include <android/log.h>

#include <cmath>

#include "collada/database/CColladaDatabase.h"
#include "core/plane3d.h"
#include "game/car/RaceCar.h"
#include "game/scene/BaseScene.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"
#include "scene/buildShadowMatrix.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"

using namespace strova;

namespace {

const char kTag[] = "ProjectedShadow";
const unsigned char kStencilClear = 127;

}  // namespace

// The light's own Y is ignored: with factor 3, a light at x 30 and z 40 gets height 3 x 70 = 210.
ProjectedShadow::ProjectedShadow(video::IVideoDriver* driver, scene::ISceneNode* target, const core::vector3df& light,
                                 float heightFactor)
    : m_target(target),
      m_light(light.X, heightFactor * std::fabs(light.X + light.Z), light.Z),
      m_groundTriangle(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0)),
      m_groundTrianglePending(false) {
  collada::CColladaDatabase database("CustomEffects.bdae");
  // If the driver, the file or the effect is absent, the renderer stays null, and so does the
  // material that drawShadow tests.
  boost::intrusive_ptr<video::CMaterialRenderer> renderer =
      driver && database.getResFile() && !database.getEffect("Car Projected Shadow").isNull()
          ? database.constructEffect(driver, "Car Projected Shadow", nullptr)
          : nullptr;
  if (renderer) m_shadowMaterial = video::CMaterial::allocate(renderer, nullptr, 0);
  if (!m_shadowMaterial)
    __android_log_print(ANDROID_LOG_WARN, kTag, "no effect \"Car Projected Shadow\" in \"CustomEffects.bdae\": no shadow is drawn");
}

ProjectedShadow::~ProjectedShadow() {
  m_shadowMaterial = nullptr;
  m_savedMaterials.clear();
}

void ProjectedShadow::SetGroundTriangle(const core::triangle3df& triangle) {
  m_groundTriangle = triangle;
  m_groundTrianglePending = true;
}

float ProjectedShadow::heightCorrection(float lightY, float carY, float dh) {
  const float above = lightY - carY;
  // A light at the car's own height throws no usable ray: the ground point stays.
  if (std::fabs(above) < 1e-6f) return 1.0f;
  return (above + dh) / above;
}

// Raises the target by dh and shifts it sideways so that it stays on the ray from the light
// through the car. With the light at x 0, height 1000, the car at x 100, height 0, and dh 10, k is
// 1.01, qx is 101 and the new x is 200 - 101 = 99, just where that ray passes height 10.
core::CMatrix4<float> ProjectedShadow::shadowTransformFor(const core::CMatrix4<float>& target,
                                                          const core::vector3df& car, float dh) const {
  const float k = heightCorrection(m_light.Y, car.Y, dh);
  const float qx = m_light.X + k * (car.X - m_light.X);
  const float qz = m_light.Z + k * (car.Z - m_light.Z);
  core::CMatrix4<float> lifted = target;
  const core::vector3df translation(2 * car.X - qx, target[13] + dh, 2 * car.Z - qz);
  lifted.setTranslation(translation);
  // The plane under the car: its up axis through the corrected position.
  const core::vector3df up(target[4], target[5], target[6]);
  core::CMatrix4<float> shadow;
  core::buildShadowMatrix(shadow, m_light, core::plane3df(up, -up.dotProduct(translation)));
  return shadow * lifted;
}

core::CMatrix4<float> ProjectedShadow::shadowTransform() {
  const core::CMatrix4<float> target = m_target ? m_target->getAbsoluteTransformation() : core::CMatrix4<float>();
  // The flag is cleared on first use, so the next call returns to the player car's plane unless a
  // new triangle is set.
  if (m_groundTrianglePending) {
    m_groundTrianglePending = false;
    const core::triangle3df& t = m_groundTriangle;
    // The order of the operands sets the normal's side: A (0, 0, 0), B (1, 0, 0), C (0, 0, 1) give
    // (0, 1, 0), pointing up.
    core::vector3df n = (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA);
    n.normalize();  // a zero normal stays as it is
    core::CMatrix4<float> shadow;
    core::buildShadowMatrix(shadow, m_light, core::plane3df(n, -n.dotProduct(t.pointA)));
    return target.getDefinitelyIdentityMatrix() ? shadow : shadow * target;
  }
  BaseScene* scene = Game::GetScene();
  RaceCar* player = scene ? scene->GetCar(0) : nullptr;
  // Zero lift makes k 1, so the target's translation comes through unchanged.
  if (!player) return shadowTransformFor(target, target.getTranslation(), 0.0f);
  return shadowTransformFor(target, player->m_position, player->m_groundHeight - player->m_floorHeight);
}

void ProjectedShadow::drawShadow(video::IVideoDriver* driver, const std::function<void()>& draw) {
  if (!driver || !m_shadowMaterial) return;
  // The batcher moves vertices by affine world matrices only: a projection must reach the
  // driver as a draw of its own. (The scene manager joins entries of one material.)
  const bool batching = (driver->getOptions() & video::IVideoDriver::EVDO_BATCHING) != 0;
  if (batching) driver->setOption(video::IVideoDriver::EVDO_BATCHING, false);
  drawPasses(driver, draw);
  if (batching) driver->setOption(video::IVideoDriver::EVDO_BATCHING, true);
}

void ProjectedShadow::drawPasses(video::IVideoDriver* driver, const std::function<void()>& draw) {
  if (Application::m_DriverType != 0) {
    // The stencil must hold 127 beforehand. The first fragment to pass raises its pixel to 128, so
    // later overlapping triangles fail the test and the pixel is not darkened twice.
    driver->setStencilFunc(video::ECF_EQUAL);
    driver->setStencilFuncRef(kStencilClear);
    driver->setStencilOpZPass(video::ESO_INCR);
    driver->setStencilTestEnable(true);
    draw();
    driver->setStencilTestEnable(false);
    return;
  }
  driver->setColorMask(false, false, false, true);
  m_shadowMaterial->Technique = 0;
  draw();
  // Colour writes must be back on before the second draw, which would otherwise touch alpha alone,
  // and for whatever is drawn afterwards.
  driver->setColorMask(true, true, true, true);
  m_shadowMaterial->Technique = 1;
  draw();
}
