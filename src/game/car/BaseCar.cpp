/*
 * Advances a car's visual state: UpdateCar integrates the spin rates into wheel angles,
 * UpdateCarAmbientColor moves the colour toward its target, and Render draws the node by itself
 * under a borrowed light. The name lookups touch no car state and answer an index outside their
 * tables with an empty string or part. The constructor leaves m_node null, which Render and the
 * destructor accept, so a car can exist before its model does.
 */
#include "game/car/BaseCar.h"

#include <cmath>
#include <cstdio>

#include "game/car/LogicCarLayer.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"

namespace {

const float TWO_PI = 6.2831853f;

const char* const MORPH_MESH_NAMES[4] = {"BoxRes-mesh-morpher", "LowRes-mesh-morpher", "FullRes-mesh-morpher",
                                         "HiRes-mesh-morpher"};
const char* const LOD_PREFIXES[4] = {"BoxRes", "LowRes", "FullRes", "HiRes"};
const char* const DRIVER_MESH_NAMES[MOTO_DRIVER_COUNT] = {
    "Driver_Stopped-mesh", "Driver_Accel-mesh",     "Driver_Willy-mesh",  "Driver_Left-mesh",
    "Driver_HardLeft-mesh", "Driver_Right-mesh",    "Driver_HardRight-mesh", "Driver_Jump-mesh",
    "Driver_LFStep-mesh",  "Driver_LBStep-mesh",    "Driver_RFStep-mesh", "Driver_RBStep-mesh"};

// Clamping to the target on both sides keeps a large step from overshooting: 5 toward 8 by 9 gives
// 8.
float stepToward(float value, float target, float step) {
  if (value < target) return std::fmin(value + step, target);
  return std::fmax(value - step, target);
}

}  // namespace

BaseCar::BaseCar(int raceIndex)
    : m_ambientColor{1, 1, 1},
      m_targetAmbientColor{1, 1, 1},
      m_colorMultipliers{1, 1, 1},
      m_node(nullptr),
      m_wheelSteerAngle(0),
      m_wheelSpinRate{0, 0},
      m_wheelSpinAngle{0, 0},
      m_raceIndex(raceIndex),
      m_carIndex(0),
      m_lod(LOD_HIGH),
      m_displayFlags(1),
      m_shown(1) {
  InstallCrashScenes();
}

BaseCar::~BaseCar() {
  if (!m_node) return;
  // Detach first, since dropping the owned reference may delete the node.
  m_node->remove();
  m_node->drop();
}

void BaseCar::UpdateCar(int dt) {
  for (int i = 0; i < 2; ++i) {
    float& angle = m_wheelSpinAngle[i];
    // dt is in milliseconds. One turn at most is taken off per call, which suffices while a step
    // adds less than a full turn.
    angle += dt * 0.001f * m_wheelSpinRate[i];
    if (angle > TWO_PI)
      angle -= TWO_PI;
    else if (angle < -TWO_PI)
      angle += TWO_PI;
  }
}

void BaseCar::UpdateCarAmbientColor(float value) {
  const float a = std::fabs(value);
  // The step follows the size of value, whatever its sign: up to 10 gives 9, 50 gives 45, 100 and
  // more give 90.
  const float step = a <= 10 ? 9.0f : std::fmin(a / 100.0f, 1.0f) * 90.0f;
  for (int i = 0; i < 3; ++i) m_ambientColor[i] = stepToward(m_ambientColor[i], m_targetAmbientColor[i], step);
}

void BaseCar::Render() {
  strova::scene::CSceneManager* manager = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
  if (!m_node || !manager) return;
  strova::core::vector<strova::scene::ISceneNode*> lights;
  if (strova::scene::ISceneNode* root = manager->getRootSceneNode())
    root->getSceneNodesFromType(strova::scene::ESNT_LIGHT, lights);
  strova::scene::ISceneNode* light = lights.empty() ? nullptr : lights[0];
  strova::scene::ISceneNode* parent = light ? light->getParent() : nullptr;
  if (light) {
    // This extra reference keeps the light alive while it moves to the car's node and back.
    light->grab();
    m_node->addChild(light);
  }
  manager->drawAll(m_node);  // the game's manager draws it without its depth and light flags
  if (light) {
    if (parent)
      parent->addChild(light);
    else
      m_node->removeChild(light);
    light->drop();
  }
}

const char* BaseCar::GetCarMorphingMeshName(eLOD lod) { return lod >= 0 && lod < 4 ? MORPH_MESH_NAMES[lod] : ""; }

void BaseCar::GetCarMorphingSubMeshName(eLOD lod, eCarDamage damage, char* out) {
  const char* prefix = lod >= 0 && lod < 4 ? LOD_PREFIXES[lod] : "";
  const char* suffix = damage == CAR_DAMAGE_FRONT ? "_F-mesh" : damage == CAR_DAMAGE_BACK ? "_B-mesh" : "";
  // The longest name, FullRes_F-mesh, takes 15 bytes with its terminator.
  std::snprintf(out, 24, "%s%s", prefix, suffix);
}

const char* BaseCar::GetCarMorphingSubMeshName(eMotoDriver target) {
  return target >= 0 && target < MOTO_DRIVER_COUNT ? DRIVER_MESH_NAMES[target] : "";
}
