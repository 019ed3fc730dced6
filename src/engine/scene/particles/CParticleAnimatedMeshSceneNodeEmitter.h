// Holds an animated-mesh node (not owned), its animated mesh and the mesh of frame 0 (a
// reference each), the frame mesh's counts and the settings a mesh emission would use;
// emits nothing. Writes and reads no attributes.
#pragma once

#include "scene/mesh/IAnimatedMesh.h"
#include "scene/particles/IParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/SMeshVertexCounts.h"
#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

// Keeps a node together with what was derived from it, for callers that read the meshes, counts
// and settings back. Setting the node replaces the derived members as a group, while the other
// setters change one value and touch neither meshes nor counts. The time and rate settings go to
// the base class.
class CParticleAnimatedMeshSceneNodeEmitter : public TParticleEmitter<IParticleAnimatedMeshSceneNodeEmitter> {
 public:
  CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
                                        const core::vector3df& direction, float normalDirectionModifier,
                                        int32_t mbNumber, bool everyMeshVertex, uint32_t minParticlesPerSecond,
                                        uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                        video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                        int32_t maxAngleDegrees);
  ~CParticleAnimatedMeshSceneNodeEmitter() override;

  // Reports no particles and leaves the caller's pointer as it was, so the pointer must not be
  // read after the call.
  int32_t emitt(uint32_t, uint32_t, SParticle*&) override { return 0; }
  // Accepts null, which clears the node and both meshes.
  void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) override;
  void setUseNormalDirection(bool useNormalDirection) override { UseNormalDirection = useNormalDirection; }
  void setNormalDirectionModifier(float modifier) override { NormalDirectionModifier = modifier; }
  void setEveryMeshVertex(bool everyMeshVertex) override { EveryMeshVertex = everyMeshVertex; }
  IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const override { return Node; }
  bool isUsingNormalDirection() const override { return UseNormalDirection; }
  float getNormalDirectionModifier() const override { return NormalDirectionModifier; }
  bool getEveryMeshVertex() const override { return EveryMeshVertex; }

  // Returns the same flag as isUsingNormalDirection, but is a virtual of its own: an override of
  // one does not change the other.
  virtual bool getUseNormalDirection() const { return UseNormalDirection; }
  virtual int32_t getMBNumber() const { return MBNumber; }
  // Describes the mesh that getFrameMesh returns, as it was when the node was set.
  const SMeshVertexCounts& getVertexCounts() const { return Counts; }
  const boost::intrusive_ptr<IMesh>& getFrameMesh() const { return FrameMesh; }

 private:
  // A plain pointer that takes no reference; whoever sets the node must keep it alive for as long
  // as the getter's result is used.
  IAnimatedMeshSceneNode* Node;
  // Declared before FrameMesh, so member destruction, which runs in reverse, also drops the frame
  // mesh first.
  boost::intrusive_ptr<IAnimatedMesh> NodeMesh;
  boost::intrusive_ptr<IMesh> FrameMesh;
  SMeshVertexCounts Counts;
  // Fixed at construction, as there is no setter for it.
  int32_t MBNumber;
  bool EveryMeshVertex;
  bool UseNormalDirection;
  float NormalDirectionModifier;
  SParticleArray EmittedParticles;
};

}  // namespace scene
}  // namespace strova
