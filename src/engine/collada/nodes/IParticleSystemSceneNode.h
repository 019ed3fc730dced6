// The base of the two particle system nodes of a scene file. It keeps what both need: the
// materials of the emitter instance (material 0 draws), the mesh copied per particle, the
// time of the last animation pass, pointers into the system's "ViewMatrix" and "BBox"
// storage, the emitter's force references ("#id" URLs) and the asset's root, with which
// the node registers on construction (the root forgets it again when it is destroyed).
//
// Animation binding reaches a node through the storage of a particle system parameter
// found by name, with its width, and the four flags saying that a scale follows each
// particle's life (then the scale's animation track is left alone). The newer particle
// node copies the flags from its emitter record; the classic node keeps them false.
//
//   if (IParticleSystemSceneNode* ps = root->getParticleSystem("smoke"))
//     if (ps->getParticleSystemParameterWidth("Speed") == 4)
//       *static_cast<float*>(ps->getParticleSystemParameter("Speed")) = 2.0f;
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "collada/database/IObject.h"
#include "collada/file/ResRecord.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace collada {

class CRootSceneNode;
namespace particle_system {
class CForceSceneNode;
}

class IParticleSystemSceneNode : public scene::ISceneNode, public collada::IObject {
 public:
  // Registers the node with root (when given) and culls it by its box; forceNames (a list
  // in the asset, may be empty) are the emitter's force references.
  IParticleSystemSceneNode(const CColladaDatabase& database, const res::vector& forceNames,
                           CRootSceneNode* root);
  ~IParticleSystemSceneNode() override;

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  // Material i, or null past the last one.
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override { return static_cast<unsigned int>(Materials.size()); }
  // Asset particle nodes are not cloned.
  scene::ISceneNode* clone() override { return nullptr; }

  bool onRegisterSceneNode() override = 0;
  void onAnimate(unsigned int timeMs) override = 0;
  void render(void* renderData) override = 0;
  const core::aabbox3df& getBoundingBox() const override = 0;
  const core::aabbox3df& getTransformedBoundingBox() const override = 0;
  const char* getUID() const override = 0;
  uint32_t getType() const override = 0;

  // Builds the system for camera-facing quads (billboard) or a mesh per particle.
  virtual void initParticleSystem(video::IVideoDriver* driver, bool billboard) = 0;
  virtual uint32_t getParticleCount() const = 0;
  // The storage registered under the name, or null.
  virtual void* getParticleSystemParameter(const char* name) = 0;
  virtual void setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh) = 0;
  // Binds tracks and the render material and starts the system; after the materials.
  virtual void init() = 0;
  // Binds the force nodes named by the emitter, found under root.
  virtual void attach(scene::ISceneNode* root) = 0;
  // The bytes of that storage; 0 when no parameter has the name.
  virtual int getParticleSystemParameterWidth(const char* name) = 0;
  // Removes every particle (the system keeps running).
  virtual void clearParticles() = 0;

  bool getSizeScaleOverLife() const { return SizeScaleOverLife; }
  bool getSpeedScaleOverLife() const { return SpeedScaleOverLife; }
  bool getSpinScaleOverLife() const { return SpinScaleOverLife; }
  bool getMotionRandomScaleOverLife() const { return MotionRandomScaleOverLife; }

  // The instance's materials in binding order (the asset loader appends them).
  core::vector<boost::intrusive_ptr<video::CMaterial>>& getMaterials() { return Materials; }
  const res::vector& getForceNames() const { return ForceNames; }
  CRootSceneNode* getRoot() const { return Root; }

 protected:
  boost::intrusive_ptr<scene::CMeshBuffer> ParticleMesh;
  uint32_t LastAnimationTime = 0;
  core::CMatrix4<float>* ViewMatrix = nullptr;   // the system's "ViewMatrix" storage
  core::aabbox3df* WorldBoundingBox = nullptr;  // the system's "BBox" storage
  res::vector ForceNames;  // the emitter's force references, records of the asset
  CRootSceneNode* Root;
  core::vector<boost::intrusive_ptr<video::CMaterial>> Materials;
  core::vector<particle_system::CForceSceneNode*> AttachedForces;
  bool TextureTransformAnimated = false;
  bool SizeScaleOverLife = false;
  bool SpeedScaleOverLife = false;
  bool SpinScaleOverLife = false;
  bool MotionRandomScaleOverLife = false;
};

}  // namespace collada
}  // namespace strova
