// The copy of a generic particle node: same base state and settings, the same affector
// objects, a new emitter built from the old one's settings, a copy of the material; no
// particles.
#include <cmath>

#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"
#include "scene/particles/CParticleSystemSceneNode.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

namespace {

// Degrees brought into [0, 360) when negative, then radians.
float toRadians(double degrees) {
  // One added turn is enough, because the angles come from asin and atan2 and are never below
  // -180: -90 becomes 270, about 4.712 radians.
  if (degrees < 0) degrees += 360.0;
  return static_cast<float>(degrees) * 0.017453292f;
}

// Turns the stored quaternion back into the Euler radians that the node's constructor takes. A
// quarter turn with x = w = 0.7071 and y = z = 0 gives sine 0 and Y 0, then X = atan2(-1, 0) = -90
// degrees, which comes out as 270 degrees or about 4.712.
core::vector3df eulerRadians(const core::quaternion& q) {
  const double x = q.X, y = q.Y, z = q.Z, w = q.W;
  double sine = 2.0 * (x * z + y * w);
  if (sine > 1) sine = 1;  // rounding of a unit quaternion must not make the angle NaN
  if (sine < -1) sine = -1;
  const double Y = -std::asin(sine);
  const double c = std::cos(Y);
  double X, Z;
  // Near a cosine of zero, X and Z turn about the same axis and cannot be told apart, and the
  // divisions would blow up. The other branch therefore fixes X at 0 and puts the whole turn into
  // Z.
  if (std::fabs(c) > 1e-8) {
    X = std::atan2((2 * y * z - 2 * x * w) / c, (1 - 2 * x * x - 2 * y * y) / c);
    Z = std::atan2((2 * x * y - 2 * z * w) / c, (1 - 2 * y * y - 2 * z * z) / c);
  } else {
    X = 0;
    Z = std::atan2(-(2 * x * y + 2 * z * w), 1 - 2 * x * x - 2 * z * z);
  }
  const double toDegrees = 180.0 / 3.14159265358979323846;
  return core::vector3df(toRadians(X * toDegrees), toRadians(Y * toDegrees), toRadians(Z * toDegrees));
}

}  // namespace

// The copy starts without particles, and its emitter is built last, by the copy itself. The caller
// owns the returned reference.
ISceneNode* CParticleSystemSceneNode::clone() {
  CParticleSystemSceneNode* copy = new CParticleSystemSceneNode(false, ID, Position, eulerRadians(Rotation), Scale);
  copy->cloneMembers(this);
  // A separate material, so changing the copy's leaves the source's alone.
  if (Material) copy->Material = Material->clone();
  // The affectors are shared and each gains a reference: a setting changed on one acts on both
  // nodes.
  for (IParticleAffector* affector : Affectors) copy->addAffector(affector);
  copy->ParticleSize = ParticleSize;
  // With a time other than 0, the copy's first update does not merely start the clock but already
  // emits, for the time since the source's last update.
  copy->LastUpdateTime = LastUpdateTime;
  copy->ParticlesAreGlobal = ParticlesAreGlobal;
  // Called on the copy so that a cloned mesh node is stored there and lives as long as the copy.
  if (IParticleEmitter* emitter = copy->rebuildEmitter(Emitter)) {
    copy->setEmitter(emitter);
    // setEmitter has taken its own reference; this gives back the one from creation, leaving the
    // node as the owner.
    emitter->drop();
  }
  return copy;
}

// A new emitter of source's kind and settings, made by this node; null for none.
IParticleEmitter* CParticleSystemSceneNode::rebuildEmitter(IParticleEmitter* source) {
  if (!source) return nullptr;
  // The type code picks the case and the cast confirms the class. An emitter that reports a type
  // but is of another class gives null, and the copy then has no emitter.
  switch (source->getType()) {
    case EPET_POINT:
      if (const CParticlePointEmitter* e = dynamic_cast<const CParticlePointEmitter*>(source))
        return createPointEmitter(e->getDirection(), e->getMinParticlesPerSecond(), e->getMaxParticlesPerSecond(),
                                  e->getMinStartColor(), e->getMaxStartColor(), e->getMinLifeTime(),
                                  e->getMaxLifeTime(), e->getMaxAngleDegrees());
      return nullptr;
    case EPET_ANIMATED_MESH:
      if (CParticleAnimatedMeshSceneNodeEmitter* e = dynamic_cast<CParticleAnimatedMeshSceneNodeEmitter*>(source)) {
        // The emitter holds no reference on its node: the copy of the node lives as long
        // as the new particle node.
        ISceneNode* nodeCopy = e->getAnimatedMeshSceneNode() ? e->getAnimatedMeshSceneNode()->clone() : nullptr;
        // The false makes the pointer take over the reference that clone returned instead of
        // adding one, which would never be given back. Assigning it also releases a node stored
        // here earlier.
        ClonedEmitterNode = boost::intrusive_ptr<ISceneNode>(nodeCopy, false);
        // If there was no node to copy, nodeCopy is null, the cast yields null too, and the
        // emitter is created without a node.
        return createAnimatedMeshSceneNodeEmitter(
            dynamic_cast<IAnimatedMeshSceneNode*>(nodeCopy), e->getUseNormalDirection(), e->getDirection(),
            e->getNormalDirectionModifier(), e->getMBNumber(), e->getEveryMeshVertex(), e->getMinParticlesPerSecond(),
            e->getMaxParticlesPerSecond(), e->getMinStartColor(), e->getMaxStartColor(), e->getMinLifeTime(),
            e->getMaxLifeTime(), e->getMaxAngleDegrees());
      }
      return nullptr;
    // The arguments go by position and many share a type, such as the particle rates and life
    // times. Two swapped values would still compile, so keep the order in step with the create
    // method's declaration.
    case EPET_BOX:
      if (const CParticleBoxEmitter* e = dynamic_cast<const CParticleBoxEmitter*>(source))
        return createBoxEmitter(e->getBox(), e->getDirection(), e->getMinParticlesPerSecond(),
                                e->getMaxParticlesPerSecond(), e->getMinStartColor(), e->getMaxStartColor(),
                                e->getMinLifeTime(), e->getMaxLifeTime(), e->getMaxAngleDegrees());
      return nullptr;
    case EPET_CYLINDER:
      if (const CParticleCylinderEmitter* e = dynamic_cast<const CParticleCylinderEmitter*>(source))
        return createCylinderEmitter(e->getCenter(), e->getRadius(), e->getNormal(), e->getLength(),
                                     e->getOutlineOnly(), e->getDirection(), e->getMinParticlesPerSecond(),
                                     e->getMaxParticlesPerSecond(), e->getMinStartColor(), e->getMaxStartColor(),
                                     e->getMinLifeTime(), e->getMaxLifeTime(), e->getMaxAngleDegrees());
      return nullptr;
    // Unlike the animated mesh node above, the mesh is not cloned: the new emitter is given the
    // same one.
    case EPET_MESH:
      if (const CParticleMeshEmitter* e = dynamic_cast<const CParticleMeshEmitter*>(source)) {
        const boost::intrusive_ptr<const IMesh> mesh = e->getMesh();  // held for the call
        return createMeshEmitter(mesh, e->getUseNormalDirection(), e->getDirection(), e->getNormalDirectionModifier(),
                                 e->getMBNumber(), e->getEveryMeshVertex(), e->getMinParticlesPerSecond(),
                                 e->getMaxParticlesPerSecond(), e->getMinStartColor(), e->getMaxStartColor(),
                                 e->getMinLifeTime(), e->getMaxLifeTime(), e->getMaxAngleDegrees());
      }
      return nullptr;
    case EPET_RING:
      if (const CParticleRingEmitter* e = dynamic_cast<const CParticleRingEmitter*>(source))
        return createRingEmitter(e->getCenter(), e->getRadius(), e->getRingThickness(), e->getDirection(),
                                 e->getMinParticlesPerSecond(), e->getMaxParticlesPerSecond(), e->getMinStartColor(),
                                 e->getMaxStartColor(), e->getMinLifeTime(), e->getMaxLifeTime(),
                                 e->getMaxAngleDegrees());
      return nullptr;
    case EPET_SPHERE:
      if (const CParticleSphereEmitter* e = dynamic_cast<const CParticleSphereEmitter*>(source))
        return createSphereEmitter(e->getCenter(), e->getRadius(), e->getDirection(), e->getMinParticlesPerSecond(),
                                   e->getMaxParticlesPerSecond(), e->getMinStartColor(), e->getMaxStartColor(),
                                   e->getMinLifeTime(), e->getMaxLifeTime(), e->getMaxAngleDegrees());
      return nullptr;
    // A type without a case of its own is not an error; the node is still copied, but without an
    // emitter.
    default:
      return nullptr;
  }
}

}  // namespace scene
}  // namespace strova
