/*
 * Stores the mesh and counts it in one step, used by the constructor and by later changes alike.
 * That keeps the counts matched to the mesh held.
 */
#include "scene/particles/CParticleMeshEmitter.h"

namespace strova {
namespace scene {

CParticleMeshEmitter::CParticleMeshEmitter(const boost::intrusive_ptr<const IMesh>& mesh, bool useNormalDirection,
                                           const core::vector3df& direction, float normalDirectionModifier,
                                           int32_t mbNumber, bool everyMeshVertex, uint32_t minParticlesPerSecond,
                                           uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                           video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                           int32_t maxAngleDegrees)
    : TParticleEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                       lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      MBNumber(mbNumber),
      EveryMeshVertex(everyMeshVertex),
      UseNormalDirection(useNormalDirection),
      NormalDirectionModifier(normalDirectionModifier) {
  // Called in the body, after the members are built, because it assigns Mesh and fills Counts.
  setMesh(mesh);
}

void CParticleMeshEmitter::setMesh(const boost::intrusive_ptr<const IMesh>& mesh) {
  Mesh = mesh;  // the new reference is taken before the old one goes
  // Counts from the stored pointer, which may be null. Geometry changed inside the same mesh later
  // is not noticed until setMesh runs again.
  Counts.count(Mesh.get());
}

}  // namespace scene
}  // namespace strova
