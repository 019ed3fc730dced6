// The race car's wheel particles: the smoke, debris and spark scenes under the wheels,
// emission through each system's "BirthRate" from the physics' slides, surfaces and
// contacts, clearing them, and the spark nodes of two-wheeled models.
#include <cmath>
#include <cstring>

#include "collada/nodes/IParticleSystemSceneNode.h"
#include "core/quaternion.h"
#include "game/car/RaceCarEffectNodes.h"
#include "game/car/CarMaterials.h"
#include "game/car/CarQuaternion.h"
#include "game/car/RaceCar.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "scene/ISceneNode.h"
#include "os/Randomizer.h"
#include "video/driver/IVideoDriver.h"

using strova::collada::IParticleSystemSceneNode;
using strova::core::vector3df;

namespace {
// The order fixes the slot numbers, kind * 4 + wheel: smoke takes 0 to 3, debris 4 to 7, sparks 8
// to 11. The volume code and RotateSparkNodes address these ranges by number.
const char* const PARTICLE_FILES[3] = {"TireSmoke.bdae", "TireDebris.bdae", "Spark.bdae"};
const char* const WHEEL_NODES[4] = {"ParticleWheelFL", "ParticleWheelFR", "ParticleWheelBL", "ParticleWheelBR"};
const uint32_t FEATURE_TWO_WHEELED = 0x01;
const uint32_t SURFACE_SNOW = 0x40, SURFACE_MUD = 0x200, SURFACE_GRASS = 0x20, SURFACE_SAND = 0x10;

IParticleSystemSceneNode* FindSystem(strova::scene::ISceneNode* node) {
  if (!node) return nullptr;
  if (IParticleSystemSceneNode* system = dynamic_cast<IParticleSystemSceneNode*>(node)) return system;
  for (strova::scene::ISceneNode* child : node->getChildren())
    if (IParticleSystemSceneNode* system = FindSystem(child)) return system;
  return nullptr;
}

// Returns a pointer into the system's own parameter, so writing through it changes the emitter.
// The width must match in bytes, 12 for three floats; a missing system or another width gives
// null, which the callers treat as nothing to set.
float* FloatParameter(IParticleSystemSceneNode* system, const char* name, int floats) {
  if (!system || system->getParticleSystemParameterWidth(name) != static_cast<int>(sizeof(float)) * floats) return nullptr;
  return static_cast<float*>(system->getParticleSystemParameter(name));
}

// The engine's random generator for the crash smoke: a fraction 0 to 1.
float EngineRandomUnit() {
  // The cast to unsigned comes before the shift, so no sign bits enter. The 16 bits kept give 0 to
  // 65535, and so both 0 and 1 can come out.
  return static_cast<float>((static_cast<unsigned>(strova::os::Randomizer::rand()) >> 16) & 0xffff) / 65535.0f;
}

bool InMenuMain() {
  BaseState* state = Game::GetCurrentState();
  const char* name = state ? state->GetName() : nullptr;
  return name && std::strcmp(name, "GS_MenuMain") == 0;
}
}  // namespace

// Returns 1 also when nothing is built. The early exits for the main menu and for particles
// switched off skip the damage and impact scenes too, not only the wheels.
int RaceCar::InitParticles() {
  if (InMenuMain()) return 1;
  if (IsPlayerCar() ? !DeviceConfig::s_usePlayerParticules : !DeviceConfig::s_useAIParticules) return 1;
  for (int w = 0; w < 4; ++w) {
    strova::scene::ISceneNode* wheel = FindNode(m_node, WHEEL_NODES[w]);
    // A model without this wheel node simply leaves its three slots unfilled.
    if (!wheel) continue;
    for (int kind = 0; kind < 3; ++kind) {
      const int slot = kind * 4 + w;
      m_particleNodes[slot] = RaceCarEffectNodes::BuildScene(wheel, PARTICLE_FILES[kind]);
      IParticleSystemSceneNode* system = FindSystem(m_particleNodes[slot]);
      m_particleSystems[slot] = system;
      m_particleVolumes[slot] = 0;
      if (!system) continue;
      const float* direction = FloatParameter(system, "Direction", 3);
      const float* speed = FloatParameter(system, "Speed", 1);
      const float* rate = FloatParameter(system, "BirthRate", 1);
      const float s = speed ? *speed : 0.0f;
      // The emitter's direction times its speed, taken before InvertParticleX changes the
      // directions below, so the stored velocities are those of the scene file.
      m_particleVelocities[slot] = direction ? vector3df(direction[0], direction[1], direction[2]) * s : vector3df();
      m_particleBaseRates[slot] = rate ? *rate : 0.0f;
    }
  }
  // Even slots are the left wheels, as FL and BL are wheels 0 and 2 of each group of four. They
  // share the scene files with the right side and are mirrored here.
  for (int slot = 0; slot < PARTICLE_SLOTS; slot += 2) InvertParticleX(slot);
  if (!m_scene) return 1;
  if (strova::scene::ISceneNode* holder = FindNode(m_node, "Damage_Effect")) {
    m_damageEffectNode = RaceCarEffectNodes::BuildScene(holder, "Damage_effect_01.bdae");
    // The holder is made visible and the scene below it hidden, so showing the effect later takes
    // only a switch of m_damageEffectNode.
    holder->setVisible(true);
    if (m_damageEffectNode) {
      m_damageEffectAnimator = RaceCarEffectNodes::CreateAnimator(m_damageEffectNode, "Damage_effect_01.bdae");
      m_damageEffectNode->setVisible(false);
    }
  }
  // Built with no parent node, unlike the wheel and damage scenes.
  m_impactEffectNode = RaceCarEffectNodes::BuildScene(nullptr, "FX_Impact.bdae");
  if (m_impactEffectNode) {
    m_impactEffectAnimator = RaceCarEffectNodes::CreateAnimator(m_impactEffectNode, "FX_Impact.bdae");
    m_impactEffectNode->setVisible(false);
  }
  return 1;
}

// Flips the sideways part of the direction in place and brings it to length 1. Calling it twice on
// a slot turns the direction back.
void RaceCar::InvertParticleX(int i) {
  float* direction = FloatParameter(m_particleSystems[i], "Direction", 3);
  if (!direction) return;
  vector3df d(-direction[0], direction[1], direction[2]);
  d.normalize();
  direction[0] = d.X;
  direction[1] = d.Y;
  direction[2] = d.Z;
}

// Saves the lookup by name on each update. The cache is tied to the system pointer, and a null
// result is kept as well, so a system without a usable rate is not asked again.
float* RaceCar::BirthRate(SBirthRate& cache, IParticleSystemSceneNode* system) {
  if (cache.System != system) {
    cache.System = system;
    cache.Rate = FloatParameter(system, "BirthRate", 1);
  }
  return cache.Rate;
}

// The volume is a percentage of the scene's own rate: base 40, volume 50 and multiplier 1 write
// 20. It may exceed 100, as the rear smoke does, and then raises the rate above the base.
void RaceCar::SetParticleVolume(int i, float volume) {
  if (i < 0 || i >= PARTICLE_SLOTS) return;
  if (float* rate = BirthRate(m_particleRates[i], m_particleSystems[i]))
    *rate = m_particleBaseRates[i] * (volume * DeviceConfig::s_carParticleMultiplier * 0.01f);
}

void RaceCar::UpdateParticle(int, int i) {
  if (i >= 0 && i < PARTICLE_SLOTS) SetParticleVolume(i, m_particleVolumes[i]);
}

// Same scaling for the two fire systems. InitNitroEffects must have stored the base rate before
// this is called, as the new rate is computed from it.
void RaceCar::SetNitroParticleVolume(int i, float volume) {
  if (i < 0 || i >= 2) return;
  if (float* rate = BirthRate(m_fireRates[i], m_fireSystems[i]))
    *rate = m_fireBaseRates[i] * (volume * DeviceConfig::s_carParticleMultiplier * 0.01f);
}

void RaceCar::UpdateCarParticles(int dt) {
  strova::video::IVideoDriver* driver = GetGameDriver();
  if (m_controlType == CONTROL_FROZEN || m_lod < 1 || (driver && driver->getDriverType() == 0)) {
    // The zeros are written out to the systems as well; only stopping the updates would leave them
    // emitting at their last rate.
    for (int i = 0; i < PARTICLE_SLOTS; ++i) {
      m_particleVolumes[i] = 0;
      UpdateParticle(dt, i);
    }
    return;
  }
  UpdateCarParticleVolumes(dt);
}

void RaceCar::UpdateCarParticleVolumes(int dt) {
  // Slides below 0.25 give no smoke. A front slide of 0.5 gives 37.5, and 56.25 after the factor
  // further down; the same slide at the rear ends at 112.5. The front also needs m_riderState to
  // be -1.
  float front = m_slideValues[0] >= 0.25f && m_riderState == -1 ? m_slideValues[0] * 75.0f : 0.0f;
  float rear = m_slideValues[1] >= 0.25f ? m_slideValues[1] * 75.0f : 0.0f;
  // Any crash type replaces the slide amounts with new random ones on each update, for an uneven
  // smoke.
  if (m_crashType != 0) {
    front = EngineRandomUnit() * 100.0f;
    rear = EngineRandomUnit() * 100.0f;
  }
  front = std::fmin(front, 100.0f);
  rear = std::fmin(rear, 100.0f);
  float debris = 0;
  const uint32_t surfaces = m_flags & (SURFACE_SNOW | SURFACE_MUD | SURFACE_GRASS | SURFACE_SAND);
  // Debris grows with speed, from nothing at 10 to full at 100: a speed of 55 gives 45 * 100 / 90
  // = 50. Reversing counts the same, because the absolute speed is used.
  if (surfaces) {
    // A slow car would write a negative birth rate: the amount starts at 0.
    debris = std::fmax(0.0f, std::fmin((std::fabs(GetCurrentSpeed(false)) - 10.0f) * 100.0f / 90.0f, 100.0f));
    float colour[4] = {1.0f, 0.9f, 0.73f, 1};
    // When several surface bits are set the first match wins: snow, then mud, then grass. Sand
    // alone keeps the colour set above.
    if (surfaces & SURFACE_SNOW) {
      colour[0] = colour[1] = colour[2] = 0.9f;
    } else if (surfaces & SURFACE_MUD) {
      colour[0] = 0.4f, colour[1] = 0.25f, colour[2] = 0.1f;
    } else if (surfaces & SURFACE_GRASS) {
      colour[0] = 0.44f, colour[1] = 0.57f, colour[2] = 0.24f;
    }
    for (int i = 4; i < 8; ++i)
      if (strova::video::CMaterial* m = FirstMaterial(m_particleSystems[i])) SetMaterialColour6(*m, colour);
  }
  // Placed after the crash smoke and the debris, so crash mode silences both.
  if (m_collisionFlags & COLLISION_CRASH_MODE) front = rear = debris = 0;
  if (m_particlesEnabled) {
    // Halved before the factors below are applied, so the proportions between front, rear and
    // debris stay the same.
    if (m_carFeatures & FEATURE_TWO_WHEELED) front *= 0.5f, rear *= 0.5f, debris *= 0.5f;
    m_particleVolumes[0] = m_particleVolumes[1] = front * 1.5f;
    m_particleVolumes[2] = m_particleVolumes[3] = rear * 3.0f;
    for (int i = 4; i < 8; ++i) m_particleVolumes[i] = debris;
  } else {
    for (int i = 0; i < PARTICLE_SLOTS; ++i) {
      m_particleVolumes[i] = 0;
      SetCarSparkParticle(0, i);
    }
  }
  // Slots 8 to 11 get no volume in the enabled branch above. The sparks are updated before the
  // loop, so that the volumes they leave go out in the same update.
  UpdateCarSparks(dt);
  for (int i = 0; i < PARTICLE_SLOTS; ++i) UpdateParticle(dt, i);
}

// Removes the particles already in the air; the birth rates are untouched, so emission goes on at
// its current rate.
void RaceCar::ClearParticles() {
  for (IParticleSystemSceneNode* system : m_particleSystems)
    if (system) system->clearParticles();
}

void RaceCar::RotateSparkNodes(int dt) {
  if (!(m_carFeatures & FEATURE_TWO_WHEELS)) return;
  strova::core::quaternion bank, tremble;
  GetBankTiltRotation(bank, true, true);
  GetSurfaceTrembleRotation(dt, tremble, 1.0f);
  // Quaternion products depend on their order, so bank and tremble can't be swapped here without
  // changing the result.
  const strova::core::quaternion combined = QuatMul(bank, tremble);
  for (int i = 8; i < PARTICLE_SLOTS; ++i)
    if (m_particleNodes[i]) m_particleNodes[i]->setRotation(combined);
}
