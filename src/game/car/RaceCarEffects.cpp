// The race car's per-frame graphic update in its fixed order, the material globals, the
// crash effects, and letting every effect go.
#include <cmath>

#include "game/car/CarEffectColors.h"
#include "game/car/RaceCarEffectNodes.h"
#include "game/car/CarMaterials.h"
#include "game/car/RaceCar.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

namespace {
const uint32_t FEATURE_MORPH_MESHES = 0x08;

// A material takes the value when its renderer name contains "Body_Refl" or "Window_Refl"; other
// materials under root keep what they have.
void WriteReflectiveFloat(strova::scene::ISceneNode* root, const char* name, float value) {
  ForEachMaterial(root, [name, value](strova::video::CMaterial& m) {
    if (MaterialRendererNameHas(m, "Body_Refl") || MaterialRendererNameHas(m, "Window_Refl"))
      SetMaterialFloat(m, name, value);
  });
}
}  // namespace

void RaceCar::GraphicUpdate(int dt) {
  // The globals are compared with the values this car last wrote, so the walk over its materials
  // happens only on a change. Each car needs its own cache, because a shared one would mark the
  // change as done after the first car.
  if (g_SpecularPower != m_specularPowerCache) {
    WriteReflectiveFloat(m_node, "SpecularPower", g_SpecularPower);
    m_specularPowerCache = g_SpecularPower;
  }
  if (g_Contrast != m_contrastCache) {
    WriteReflectiveFloat(m_node, "Contrast", g_Contrast);
    m_contrastCache = g_Contrast;
  }
  UpdateNodePosAndRot();
  if (m_particleSystems[0]) UpdateCarParticles(dt);
  UpdateDamageEffects(dt);
  if (Game::EnableTrails) UpdateCarTrails(dt);
  UpdateNitro(dt);
  UpdateLights();
  UpdateLOD();
  // Slot visibility depends on m_lod, so the level of detail is settled before the meshes.
  UpdateMeshes(dt);
  if (DeviceConfig::s_useCarMorphMesh && (m_carFeatures & FEATURE_MORPH_MESHES)) UpdateCarDamage();
  UpdateEffects(dt);
  if (m_carFeatures & FEATURE_ANIMATED_DRIVER) UpdateMotoDriver();
  // Comes after UpdateMeshes, which also switches the rank marker, so the visibility set here is
  // the one that stands at the end of the frame.
  UpdateRankTexture();
}

// Bit n of m_damageChanged belongs to zone n: the value 2 sends only m_damage[1] on. The bits are
// read here, not cleared.
void RaceCar::UpdateCarDamage() {
  for (int zone = 0; zone < 2; ++zone)
    if (m_damageChanged & (1u << zone)) SetDamageWeight(zone, m_damage[zone]);
}

// Acts on the two edges of crash mode. m_crashEffectsShown remembers the last edge, so the "start"
// clips begin once per crash instead of restarting each frame.
void RaceCar::UpdateDamageEffects(int) {
  const bool crashing = (m_collisionFlags & COLLISION_CRASH_MODE) != 0;
  if (crashing && !m_crashEffectsShown) {
    if (m_impactEffectNode) {
      m_impactEffectNode->setPosition(m_crashPoint);
      const float angle = std::atan2(m_crashDirection.Z, m_crashDirection.X);
      // A turn about y as a half-angle quaternion; the y part of the crash direction is ignored.
      // Direction (0, 0, 1) gives 90 degrees, so (0, 0.707, 0, 0.707); direction (1, 0, 0) gives
      // no turn.
      m_impactEffectNode->setRotation(strova::core::quaternion(0, std::sin(angle / 2), 0, std::cos(angle / 2)));
    }
    for (strova::scene::ISceneNode* node : {m_damageEffectNode, m_impactEffectNode})
      if (node) node->setVisible(true);
    for (CustomAnimator* animator : {m_damageEffectAnimator, m_impactEffectAnimator})
      if (animator) RaceCarEffectNodes::PlayClip(animator, "start", false);
    m_crashEffectsShown = true;
  } else if (!crashing && m_crashEffectsShown) {
    for (CustomAnimator* animator : {m_damageEffectAnimator, m_impactEffectAnimator})
      if (animator) RaceCarEffectNodes::PlayClip(animator, "idle", false);
    for (strova::scene::ISceneNode* node : {m_damageEffectNode, m_impactEffectNode})
      if (node) node->setVisible(false);
    m_crashEffectsShown = false;
  }
}

// Each pointer is cleared once its object is let go, so a second call finds nothing to drop.
void RaceCar::ReleaseEffects() {
  for (int i = 0; i < TRAIL_COUNT; ++i) {
    if (m_trailNodes[i]) RaceCarEffectNodes::DropTrail(m_trailNodes[i]);
    m_trailNodes[i] = nullptr;
  }
  for (int i = 0; i < NITRO_NODES; ++i) {
    // The animator goes first, since dropping it needs the node it sits on.
    if (m_nitroAnimators[i]) RaceCarEffectNodes::DropAnimator(m_nitroAnimators[i], m_nitroEffectNodes[i]);
    if (m_nitroEffectNodes[i]) RaceCarEffectNodes::DropScene(m_nitroEffectNodes[i]);
    m_nitroAnimators[i] = nullptr;
    m_nitroEffectNodes[i] = nullptr;
    m_nitroClips[i] = SNitroClips();
  }
  m_nitroColourTargets.clear();
  if (m_damageEffectAnimator) RaceCarEffectNodes::DropAnimator(m_damageEffectAnimator, m_damageEffectNode);
  if (m_impactEffectAnimator) RaceCarEffectNodes::DropAnimator(m_impactEffectAnimator, m_impactEffectNode);
  m_damageEffectAnimator = m_impactEffectAnimator = nullptr;
  for (strova::scene::ISceneNode*& node : m_fireNodes) {
    if (node) RaceCarEffectNodes::DropScene(node);
    node = nullptr;
  }
  for (strova::scene::ISceneNode** node : {&m_damageEffectNode, &m_impactEffectNode}) {
    if (*node) RaceCarEffectNodes::DropScene(*node);
    *node = nullptr;
  }
  for (int i = 0; i < PARTICLE_SLOTS; ++i) {
    if (m_particleNodes[i]) RaceCarEffectNodes::DropScene(m_particleNodes[i]);
    m_particleNodes[i] = nullptr;
    // The system pointer is only cleared, with no drop of its own. A null slot 0 also makes
    // GraphicUpdate skip UpdateCarParticles.
    m_particleSystems[i] = nullptr;
    m_particleRates[i] = SBirthRate();
  }
  for (auto*& system : m_fireSystems) system = nullptr;
  for (SBirthRate& rate : m_fireRates) rate = SBirthRate();
}
