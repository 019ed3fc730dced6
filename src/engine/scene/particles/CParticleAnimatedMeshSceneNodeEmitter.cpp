/*
 * Ties the emitter to a node by resolving node, animated mesh, frame mesh and counts in one step.
 * The constructor and later changes of node share that step, so the four stay in agreement.
 */
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"

namespace strova {
namespace scene {

CParticleAnimatedMeshSceneNodeEmitter::CParticleAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    float normalDirectionModifier, int32_t mbNumber, bool everyMeshVertex, uint32_t minParticlesPerSecond,
    uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
    uint32_t lifeTimeMax, int32_t maxAngleDegrees)
    : TParticleEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                       lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Node(nullptr),
      MBNumber(mbNumber),
      EveryMeshVertex(everyMeshVertex),
      UseNormalDirection(useNormalDirection),
      NormalDirectionModifier(normalDirectionModifier) {
  // Runs last, once the base and the settings are built; it fills Node, both meshes and Counts.
  setAnimatedMeshSceneNode(node);
}

CParticleAnimatedMeshSceneNodeEmitter::~CParticleAnimatedMeshSceneNodeEmitter() {
  FrameMesh = nullptr;  // the frame's mesh goes before the animated mesh that made it
  NodeMesh = nullptr;
}

void CParticleAnimatedMeshSceneNodeEmitter::setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) {
  Node = node;
  // A null node or a node without a mesh gives null meshes, and the counter is then handed null.
  boost::intrusive_ptr<IAnimatedMesh> nodeMesh = node ? node->getMesh() : nullptr;
  boost::intrusive_ptr<IMesh> frameMesh = nodeMesh ? nodeMesh->getMesh(0, 255, -1, -1) : nullptr;
  // The old frame mesh is released before the old animated mesh, the same order as in the
  // destructor.
  FrameMesh = frameMesh;
  NodeMesh = nodeMesh;
  // The counts are taken here only; a mesh given to the node later needs another call.
  Counts.count(FrameMesh.get());
}

}  // namespace scene
}  // namespace strova
