// Holds a mesh (one reference), its buffer and vertex counts and the settings a mesh
// emission would use; emits nothing. Writes and reads no attributes.
#pragma once

#include "scene/particles/IParticleMeshEmitter.h"
#include "scene/particles/SMeshVertexCounts.h"
#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

// Keeps a mesh and its counts as a pair for callers that read them back, beside plain settings
// that can be changed one at a time. Only setMesh touches the pair; the rate, colour and lifetime
// values are handled by the base class.
class CParticleMeshEmitter : public TParticleEmitter<IParticleMeshEmitter> {
 public:
  CParticleMeshEmitter(const boost::intrusive_ptr<const IMesh>& mesh, bool useNormalDirection,
                       const core::vector3df& direction, float normalDirectionModifier, int32_t mbNumber,
                       bool everyMeshVertex, uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                       video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
                       uint32_t lifeTimeMax, int32_t maxAngleDegrees);

  // Returns zero particles and does not write the output pointer, so callers must go by the count.
  int32_t emitt(uint32_t, uint32_t, SParticle*&) override { return 0; }
  void setMesh(const boost::intrusive_ptr<const IMesh>& mesh) override;
  void setUseNormalDirection(bool useNormalDirection) override { UseNormalDirection = useNormalDirection; }
  void setNormalDirectionModifier(float modifier) override { NormalDirectionModifier = modifier; }
  void setEveryMeshVertex(bool everyMeshVertex) override { EveryMeshVertex = everyMeshVertex; }
  // Returns a reference to the member, so it shows the new mesh after setMesh; copy the pointer to
  // hold on to the old one.
  const boost::intrusive_ptr<const IMesh>& getMesh() const override { return Mesh; }
  bool isUsingNormalDirection() const override { return UseNormalDirection; }
  float getNormalDirectionModifier() const override { return NormalDirectionModifier; }
  bool getEveryMeshVertex() const override { return EveryMeshVertex; }

  // Gives the same flag as isUsingNormalDirection through a separate virtual, so overriding one
  // leaves the other as it is.
  virtual bool getUseNormalDirection() const { return UseNormalDirection; }
  virtual int32_t getMBNumber() const { return MBNumber; }
  // Also a reference to the member: its contents change with the next setMesh.
  const SMeshVertexCounts& getVertexCounts() const { return Counts; }

 private:
  // The mesh is const here: the emitter shares it and cannot alter it through this pointer.
  boost::intrusive_ptr<const IMesh> Mesh;
  SMeshVertexCounts Counts;
  // Set by the constructor alone; changing it takes a new emitter.
  int32_t MBNumber;
  bool EveryMeshVertex;
  bool UseNormalDirection;
  float NormalDirectionModifier;
  SParticleArray EmittedParticles;
};

}  // namespace scene
}  // namespace strova
