// The node's create operations: each constructs one emitter or affector and hands the
// caller its one reference; nothing is attached to the node.
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleAttractionAffector.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleFadeOutAffector.h"
#include "scene/particles/CParticleGravityAffector.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleRotationAffector.h"
#include "scene/particles/CParticleSizeAffector.h"
#include "scene/particles/CParticleSphereEmitter.h"
#include "scene/particles/CParticleSpinAffector.h"
#include "scene/particles/CParticleSystemSceneNode.h"

namespace strova {
namespace scene {

// The emitter built here emits nothing yet holds the node handed in, its mesh as of this moment
// and the frame 0 mesh. When that node later gets another mesh, the emitter keeps the earlier one
// until setAnimatedMeshSceneNode is called again.
IParticleEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    float normalDirectionModifier, int32_t mbNumber, bool everyMeshVertex, uint32_t minParticlesPerSecond,
    uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
    uint32_t lifeTimeMax, int32_t maxAngleDegrees) {
  // The reference count starts at 1 and that reference goes to the caller. Drop it only after
  // setEmitter has taken the node's own reference: dropping it earlier destroys the emitter, and
  // not dropping it at all keeps the emitter alive after the node lets go.
  return new CParticleAnimatedMeshSceneNodeEmitter(
      node, useNormalDirection, direction, normalDirectionModifier, mbNumber, everyMeshVertex, minParticlesPerSecond,
      maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// Rates and lives are handed on as given. The limits in emitterattributes::read are applied when
// settings come from attributes, so a maximum rate of 500 leaves this function as 500, while the
// same value read from attributes becomes 200.
IParticleEmitter* CParticleSystemSceneNode::createBoxEmitter(
    const core::aabbox3df& box, const core::vector3df& direction, uint32_t minParticlesPerSecond,
    uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
    uint32_t lifeTimeMax, int32_t maxAngleDegrees) {
  return new CParticleBoxEmitter(box, direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                 maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// Two vectors with different jobs: normal is the axis along which the start disc is shifted,
// direction belongs to the particles' motion. The compiler accepts them swapped. The disc stays
// horizontal even when normal is tilted, and outlineOnly narrows it to its circle.
IParticleEmitter* CParticleSystemSceneNode::createCylinderEmitter(
    const core::vector3df& center, float radius, const core::vector3df& normal, float length, bool outlineOnly,
    const core::vector3df& direction, uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
    video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
    int32_t maxAngleDegrees) {
  return new CParticleCylinderEmitter(center, radius, normal, length, outlineOnly, direction, minParticlesPerSecond,
                                      maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                      maxAngleDegrees);
}

// The mesh arrives in a counted pointer and the emitter holds it, so the caller may let go of its
// own pointer afterwards. Like the animated-mesh emitter, this one gives no particles when the
// node asks for them.
IParticleEmitter* CParticleSystemSceneNode::createMeshEmitter(
    const boost::intrusive_ptr<const IMesh>& mesh, bool useNormalDirection, const core::vector3df& direction,
    float normalDirectionModifier, int32_t mbNumber, bool everyMeshVertex, uint32_t minParticlesPerSecond,
    uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
    uint32_t lifeTimeMax, int32_t maxAngleDegrees) {
  return new CParticleMeshEmitter(mesh, useNormalDirection, direction, normalDirectionModifier, mbNumber,
                                  everyMeshVertex, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                  maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// With no shape to describe, this takes just the settings common to the emitters. From
// minParticlesPerSecond on, the seven emitter operations share one parameter order: rates,
// colours, lives, angle, each minimum before its maximum. Keep it, since swapped neighbours of one
// type still compile.
IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
                                                               uint32_t minParticlesPerSecond,
                                                               uint32_t maxParticlesPerSecond,
                                                               video::SColor minStartColor, video::SColor maxStartColor,
                                                               uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                                               int32_t maxAngleDegrees) {
  return new CParticlePointEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
                                   maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// radius and ringThickness are neighbouring floats, so a swapped call compiles and gives a
// different ring.
IParticleEmitter* CParticleSystemSceneNode::createRingEmitter(
    const core::vector3df& center, float radius, float ringThickness, const core::vector3df& direction,
    uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond, video::SColor minStartColor,
    video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax, int32_t maxAngleDegrees) {
  return new CParticleRingEmitter(center, radius, ringThickness, direction, minParticlesPerSecond,
                                  maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
                                  maxAngleDegrees);
}

// center and radius bound where particles start; direction has no part in choosing that point.
IParticleEmitter* CParticleSystemSceneNode::createSphereEmitter(
    const core::vector3df& center, float radius, const core::vector3df& direction, uint32_t minParticlesPerSecond,
    uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
    uint32_t lifeTimeMax, int32_t maxAngleDegrees) {
  return new CParticleSphereEmitter(center, radius, direction, minParticlesPerSecond, maxParticlesPerSecond,
                                    minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

// attract is the first of four neighbouring flags. With speed 10 and the flags false, true, true,
// true, particles are pushed away from the point at 10 units per second with X, Y and Z all
// enabled.
IParticleAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point, float speed,
                                                                      bool attract, bool affectX, bool affectY,
                                                                      bool affectZ) {
  return new CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

// The time is measured back from a particle's end, not forward from its birth: the colour blend
// belongs to the last stretch of its life.
IParticleAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                           uint32_t timeNeededToFadeOut) {
  return new CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

// Here the time runs from birth. With 1000, a new particle starts out with the gravity vector as
// its velocity and is back at its own start velocity by age 1000. The time is a whole number; a
// fraction needs setTimeForceLost, which takes a float.
IParticleAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
                                                                   uint32_t timeForceLost) {
  return new CParticleGravityAffector(gravity, timeForceLost);
}

// speed comes before pivotPoint, and both are vectors, so the order matters. A speed of (0, 90, 0)
// is a quarter turn about Y each second, a full turn in four.
IParticleAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
                                                                    const core::vector3df& pivotPoint) {
  return new CParticleRotationAffector(speed, pivotPoint);
}

// growForTime counts from birth and fadeForTime towards the end. A positive variation is taken off
// the target, so targetSize is then the largest size, not the average.
IParticleAffector* CParticleSystemSceneNode::createSizeAffector(float targetSize, float variation, uint32_t growForTime,
                                                                uint32_t fadeForTime) {
  return new CParticleSizeAffector(targetSize, variation, growForTime, fadeForTime);
}

// spinTime is the length of one turn, so a larger value spins more slowly: with variation 0, 2000
// gives half a turn after 1000.
IParticleAffector* CParticleSystemSceneNode::createSpinAffector(uint32_t spinTime, float variation) {
  return new CParticleSpinAffector(spinTime, variation);
}

}  // namespace scene
}  // namespace strova
