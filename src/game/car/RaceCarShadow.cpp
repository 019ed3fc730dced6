// The car's shadows: in a race the player's projected mesh shadow (over the damage morphing
// mesh when the car uses it, else over its low-resolution body) lit from the track's sun,
// and its "ShadowPlane" part drawn over the road as a black road effect; every other car's
// "ShadowPlane" drawn black where it lies.
#include "collada/skin/CMorphingMesh.h"
#include "game/car/RaceCar.h"
#include "game/render/ColoredSceneNode.h"
#include "game/render/RoadEffectSceneNode.h"
#include "game/scene/ShadowMeshSceneNode.h"
#include "game/scene/ShadowMorphingMeshSceneNode.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"

using namespace strova;

namespace {
const int MENU_NO_SHADOW = 19;
const int MENU_NO_SHADOW_PLANE = 20;
enum : uint32_t { FEATURE_MORPH_DAMAGE = 0x08 };  // the car feature bit of the damage morph
const float SHADOW_PLANE_SCALE = 1.2f;
}  // namespace

void RaceCar::BuildMeshShadow() {
  if (!IsPlayerCar() || !m_scene || !m_node || !DeviceConfig::s_useMeshShadow || CurrentMenu() == MENU_NO_SHADOW)
    return;
  scene::CSceneManager* smgr = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
  video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
  if (!driver) return;
  const core::vector3df light = m_scene->GetSunPosition();
  const core::vector3df origin(0, 0, 0), unit(1, 1, 1);
  const core::quaternion identity;
  if (DeviceConfig::s_useCarMorphMesh && (m_carFeatures & FEATURE_MORPH_DAMAGE) && m_morphMeshes[0]) {
    const boost::intrusive_ptr<collada::IMesh> mesh(m_morphMeshes[0]);
    m_shadowNode =
        new ShadowMorphingMeshSceneNode(driver, mesh, m_node, light, res::Record(), -1, origin, identity, unit);
  } else {
    const boost::intrusive_ptr<scene::IMesh> mesh =
        SceneHelper::MeshOf(SceneHelper::GetMeshFromNode(m_meshNodes[MESH_LOWRES]));
    if (!mesh) return;
    m_shadowNode = new ShadowMeshSceneNode(driver, mesh, m_node, light, -1, origin, identity, unit);
  }
  smgr->getRootSceneNode()->addChild(m_shadowNode);
}

void RaceCar::ReplaceShadowPlane() {
  scene::ISceneNode* plane = m_meshNodes[MESH_SHADOW_PLANE];
  if (!plane || !m_node) return;
  const boost::intrusive_ptr<scene::IMesh> mesh = SceneHelper::MeshOf(SceneHelper::GetMeshFromNode(plane));
  if (!mesh) return;
  const int menu = CurrentMenu();
  if (IsPlayerCar() && IsInRaceState() && menu != MENU_NO_SHADOW && menu != MENU_NO_SHADOW_PLANE) {
    RoadEffectSceneNode* road =
        new RoadEffectSceneNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1));
    road->setName(plane->getName());
    road->setDiffuseColor(0, 0, 0, 255);
    road->setScale(core::vector3df(SHADOW_PLANE_SCALE, SHADOW_PLANE_SCALE, SHADOW_PLANE_SCALE));
    m_node->addChild(road);
    road->drop();
    plane->remove();
    m_meshNodes[MESH_SHADOW_PLANE] = road;
    return;
  }
  // Every other car's plane (the opponents' in a race, any car shown in the front end) is
  // tinted black in the same way, so that it darkens the ground under its car rather than
  // showing the material's own pale colour. It stays ordinary depth-tested geometry, drawn
  // with the cars after the road and the garage floors: it lies on what is under the car
  // and is hidden behind the bodies in front of it.
  scene::ISceneNode* parent = plane->getParent();
  if (!parent) return;
  ColoredSceneNode* shade = new ColoredSceneNode(mesh, -1, plane->getPosition(), plane->getRotation(), plane->getScale());
  shade->setName(plane->getName());
  shade->setDiffuseColor(0, 0, 0, 255);
  parent->addChild(shade);
  shade->drop();
  plane->remove();
  m_meshNodes[MESH_SHADOW_PLANE] = shade;
}
