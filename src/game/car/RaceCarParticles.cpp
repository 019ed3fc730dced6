// The race car's wheel particles: emission through each system's "BirthRate", clearing
// them, and the spark nodes of two-wheeled models.
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "core/quaternion.h"
#include "game/car/CarQuaternion.h"
#include "game/car/RaceCar.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/ISceneNode.h"

void RaceCar::ClearParticles() {
  for (strova::collada::IParticleSystemSceneNode* system : m_particleSystems)
    if (system) system->clearParticles();
}

void RaceCar::RotateSparkNodes(int dt) {
  if (!(m_carFeatures & FEATURE_TWO_WHEELS)) return;
  strova::core::quaternion bank, tremble;
  GetBankTiltRotation(bank, true, true);
  GetSurfaceTrembleRotation(dt, tremble, 1.0f);
  const strova::core::quaternion combined = QuatMul(bank, tremble);
  for (int i = 8; i < PARTICLE_SLOTS; ++i)
    if (m_particleNodes[i]) m_particleNodes[i]->setRotation(combined);
}
