// An emitter that holds a mesh and its vertex counts. It emits nothing: which vertices,
// normals and buffers would shape its particles is left open.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/mesh/IMesh.h"
#include "scene/particles/IParticleEmitter.h"

namespace strova {
namespace scene {

class IParticleMeshEmitter : public IParticleEmitter {
 public:
  E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_MESH; }
  virtual void setMesh(const boost::intrusive_ptr<const IMesh>& mesh) = 0;
  virtual void setUseNormalDirection(bool useNormalDirection) = 0;
  virtual void setNormalDirectionModifier(float modifier) = 0;
  virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;
  virtual const boost::intrusive_ptr<const IMesh>& getMesh() const = 0;
  virtual bool isUsingNormalDirection() const = 0;
  virtual float getNormalDirectionModifier() const = 0;
  virtual bool getEveryMeshVertex() const = 0;
};

}  // namespace scene
}  // namespace strova
