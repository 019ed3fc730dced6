/*
 * Runs the particle update: emission, affectors, movement with removal, then the bounding box, in
 * that order. Both the emitter and the affectors are held by manual reference counts, taken on
 * attaching and given back on replacing, clearing or destruction. The particle array is shared by
 * all the steps, and its positions are in world or node space depending on the global flag.
 */
#include "scene/particles/CParticleSystemSceneNode.h"

#include "os/Timer.h"
#include "scene/CSceneManager.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

CParticleSystemSceneNode::CParticleSystemSceneNode(bool, int id, const core::vector3df& position,
                                                   const core::vector3df& rotation, const core::vector3df& scale)
    : IParticleSystemSceneNode(id, position, rotation, scale),
      Emitter(nullptr),
      LastUpdateTime(0),
      BillboardType(EPBT_CAMERA_FACING),
      ParticlesAreGlobal(true),
      Transparency(1.0f) {
  setParticleSize(core::dimension2d<float>(5.0f, 5.0f));
}

CParticleSystemSceneNode::~CParticleSystemSceneNode() {
  if (Emitter) Emitter->drop();
  removeAllAffectors();
  Material = nullptr;
}

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter) {
  if (emitter == Emitter) return;
  // Grabbed before the old emitter is dropped, so the new one survives even if the old one held
  // the last other reference to it.
  if (emitter) emitter->grab();
  if (Emitter) Emitter->drop();
  Emitter = emitter;
}

void CParticleSystemSceneNode::addAffector(IParticleAffector* affector) {
  if (!affector) return;
  // Each list entry has its own reference, so an affector added twice is grabbed twice, applied
  // twice and dropped twice.
  affector->grab();
  Affectors.push_back(affector);
}

void CParticleSystemSceneNode::removeAllAffectors() {
  for (IParticleAffector* affector : Affectors) affector->drop();
  Affectors.clear();
}

boost::intrusive_ptr<video::CMaterial> CParticleSystemSceneNode::getMaterial(unsigned int) const { return Material; }

boost::intrusive_ptr<video::CMaterial>& CParticleSystemSceneNode::getMaterial(unsigned int) { return Material; }

bool CParticleSystemSceneNode::onRegisterSceneNode() {
  CSceneManager* manager = getSceneManager();
  if (!Particles.empty() && manager)
    manager->registerNodeForRendering(this, Material, reinterpret_cast<void*>(1), ERP_AUTOMATIC, nullptr, 0x7FFFFFFF);
  return true;
}

void CParticleSystemSceneNode::onAnimate(unsigned int timeMs) {
  ISceneNode::onAnimate(timeMs);
  // The passed time serves only the base class; particles follow the engine timer and freeze while
  // it is stopped.
  if (!os::Timer::isStopped()) doParticleSystem(os::Timer::getTime());
}

void CParticleSystemSceneNode::render(void*) {}

void CParticleSystemSceneNode::doParticleSystem(uint32_t now) {
  if (LastUpdateTime == 0) {
    LastUpdateTime = now;
    return;
  }
  const uint32_t elapsed = now - LastUpdateTime;
  LastUpdateTime = now;
  // A hidden node emits nothing, but the particles it already has go on moving and ageing.
  if (Emitter && isVisible() && Emitter->getMaxParticlesPerSecond() != 0) emit(now, elapsed);
  if (Particles.empty()) return;
  for (IParticleAffector* affector : Affectors)
    affector->affect(now, Particles.data(), static_cast<uint32_t>(Particles.size()));
  moveAndRemove(now, elapsed);
  // The padding is half the larger side, so a size of 4 by 6 widens the box by 3 on each side.
  const float half = 0.5f * (ParticleSize.Width > ParticleSize.Height ? ParticleSize.Width : ParticleSize.Height);
  BoundingBox.MinEdge -= core::vector3df(half, half, half);
  BoundingBox.MaxEdge += core::vector3df(half, half, half);
  // Comes after the padding, so that the padding is scaled and rotated along with the box.
  if (ParticlesAreGlobal) boxIntoNodeSpace();
  Flags |= ESNF_BOUNDING_BOX_DIRTY;  // the world box follows the new local one
}

void CParticleSystemSceneNode::emit(uint32_t now, uint32_t elapsed) {
  SParticle* emitted = nullptr;
  const int32_t n = Emitter->emitt(now, elapsed, emitted);
  if (n <= 0 || !emitted) return;
  const size_t old = Particles.size();
  const size_t room = old < MaxParticles ? MaxParticles - old : 0;
  // With 16240 particles held and 30 emitted, room is 10: the first 10 are copied and the other 20
  // are lost.
  const size_t total = old + (static_cast<size_t>(n) > room ? room : static_cast<size_t>(n));
  Particles.resize(total);
  const core::CMatrix4<float>& m = AbsoluteTransformation;
  for (size_t i = old; i < total; ++i) {
    SParticle& p = Particles[i];
    p = emitted[i - old];
    m.rotateVect(p.startVelocity);
    // Done once, at birth: a global particle then stays where it is in the world when the node
    // moves.
    if (ParticlesAreGlobal) m.transformVect(p.position);
  }
}

void CParticleSystemSceneNode::moveAndRemove(uint32_t now, uint32_t elapsed) {
  if (ParticlesAreGlobal)
    BoundingBox.reset(AbsoluteTransformation.getTranslation());
  else
    BoundingBox.reset(0, 0, 0);
  const float dt = static_cast<float>(elapsed);
  // One stable compaction pass: the survivors keep their emission order.
  size_t kept = 0;
  for (size_t i = 0; i < Particles.size(); ++i) {
    SParticle& p = Particles[i];
    // A particle whose end time equals now still lives through this update.
    if (p.endTime < now) continue;
    // Velocity is in units per millisecond: 0.03 over 16 ms moves a particle by 0.48.
    p.position += p.velocity * dt;
    BoundingBox.addInternalPoint(p.position.X, p.position.Y, p.position.Z);
    if (kept != i) Particles[kept] = p;
    ++kept;
  }
  Particles.resize(kept);
}

void CParticleSystemSceneNode::boxIntoNodeSpace() {
  core::CMatrix4<float> inverse;
  // A matrix without an inverse is replaced by zeros, which shrinks the box to the node's origin.
  if (!AbsoluteTransformation.getInverse(inverse))
    for (int i = 0; i < 16; ++i) inverse[i] = 0;
  const float mins[3] = {BoundingBox.MinEdge.X, BoundingBox.MinEdge.Y, BoundingBox.MinEdge.Z};
  const float maxs[3] = {BoundingBox.MaxEdge.X, BoundingBox.MaxEdge.Y, BoundingBox.MaxEdge.Z};
  float outMin[3], outMax[3];
  for (int i = 0; i < 3; ++i) {
    outMin[i] = outMax[i] = inverse[12 + i];
    for (int j = 0; j < 3; ++j) {
      const float a = inverse[4 * j + i] * mins[j];
      const float b = inverse[4 * j + i] * maxs[j];
      // The smaller product goes to the minimum and the larger to the maximum, so negative
      // coefficients work too: -2 with bounds 1 and 3 gives -2 and -6, adding -6 to the minimum
      // and -2 to the maximum.
      outMin[i] += a < b ? a : b;
      outMax[i] += a < b ? b : a;
    }
  }
  BoundingBox = core::aabbox3df(outMin[0], outMin[1], outMin[2], outMax[0], outMax[1], outMax[2]);
}

}  // namespace scene
}  // namespace strova
