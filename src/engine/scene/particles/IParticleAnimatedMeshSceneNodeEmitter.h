// An emitter that holds an animated-mesh node, its mesh and the mesh of its frame 0 with
// their vertex counts. It emits nothing, as the mesh emitter; the mesh kept is the one of
// the time the node was set.
#pragma once

#include "scene/nodes/IAnimatedMeshSceneNode.h"
#include "scene/particles/IParticleEmitter.h"

namespace strova {
namespace scene {

class IParticleAnimatedMeshSceneNodeEmitter : public IParticleEmitter {
 public:
  E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_ANIMATED_MESH; }
  virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) = 0;
  virtual void setUseNormalDirection(bool useNormalDirection) = 0;
  virtual void setNormalDirectionModifier(float modifier) = 0;
  virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;
  virtual IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const = 0;
  virtual bool isUsingNormalDirection() const = 0;
  virtual float getNormalDirectionModifier() const = 0;
  virtual bool getEveryMeshVertex() const = 0;
};

}  // namespace scene
}  // namespace strova
