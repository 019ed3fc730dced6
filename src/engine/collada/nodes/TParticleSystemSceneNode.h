// What the classic ('daep') and newer ('daeg') emitter nodes share, for their particle type:
// the owned system and the emitter record, the registration, the boxes, the parameter
// access, the index buffers grown with the live count, and one shared billboard quad and
// index buffer per node kind.
#pragma once

#include <cstdint>

#include "collada/nodes/CForceSceneNode.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "collada/nodes/ParticleNodeSupport.h"
#include "collada/nodes/ParticleParameterCopy.h"
#include "ps/IParticleSystem.h"
#include "scene/CSceneManager.h"

namespace strova {
namespace collada {

template <typename TParticle>
class TParticleSystemSceneNode : public IParticleSystemSceneNode {
 public:
  TParticleSystemSceneNode(const CColladaDatabase& database, const res::Record& emitter, const res::vector& forceNames,
                           CRootSceneNode* root)
      : IParticleSystemSceneNode(database, forceNames, root), Emitter(emitter) {}
  ~TParticleSystemSceneNode() override { dropSystem(); }

  void clearParticles() override {
    if (ParticleSystem) ParticleSystem->getParticles().clear();
  }

  bool onRegisterSceneNode() override {
    // Without a material there is nothing to draw with.
    if (getParticleCount() == 0 || !getMaterial(0) || !SceneManager) return true;
    SceneManager->registerNodeForRendering(this, getMaterial(0), nullptr, scene::ERP_TRANSPARENT, nullptr,
                                           0x7fffffff);
    return true;
  }

  // The world box moved back by the node's translation, in one box all nodes of the kind share.
  const core::aabbox3df& getBoundingBox() const override {
    static core::aabbox3df box(-1, -1, -1, 1, 1, 1);
    if (!WorldBoundingBox) return box;
    const core::vector3df t = AbsoluteTransformation.getTranslation();
    box.MinEdge = WorldBoundingBox->MinEdge - t;
    box.MaxEdge = WorldBoundingBox->MaxEdge - t;
    return box;
  }

  const core::aabbox3df& getTransformedBoundingBox() const override {
    static const core::aabbox3df none(-1, -1, -1, 1, 1, 1);
    return WorldBoundingBox ? *WorldBoundingBox : none;
  }

  uint32_t getParticleCount() const override {
    return ParticleSystem ? static_cast<uint32_t>(ParticleSystem->getParticles().size()) : 0;
  }
  void* getParticleSystemParameter(const char* name) override {
    return ParticleSystem ? ParticleSystem->getParameter(name) : nullptr;
  }
  int getParticleSystemParameterWidth(const char* name) override {
    return ParticleSystem ? static_cast<int>(ParticleSystem->getParameterWidth(name)) : 0;
  }

  ps::IParticleSystem<TParticle>* getParticleSystem() const { return ParticleSystem; }
  const res::Record& getEmitterRecord() const { return Emitter; }
  bool isBillboard() const { return Billboard; }
  uint32_t getAttributeMask() const { return AttributeMask; }

  // The billboard quad and index buffer all nodes of the kind share.
  static SSharedBillboard& sharedBillboard() {
    static SSharedBillboard shared;
    return shared;
  }
  static void deleteSharedBuffer() { releaseSharedBillboard(sharedBillboard()); }

 protected:
  // The system goes, and the forces bound to it forget it.
  void dropSystem() {
    if (ParticleSystem) particle_system::CForceSceneNode::forgetSystem(ParticleSystem);
    delete ParticleSystem;
    ParticleSystem = nullptr;
  }

  // Index buffers grown when the live particles outnumber what they hold.
  void ensureIndexCapacity(uint32_t particles) {
    if (Billboard) {
      growBillboardIndices(sharedBillboard(), VideoDriver, static_cast<int32_t>(particles));
    } else if (ParticleMesh && particles > MeshCopies) {
      boost::intrusive_ptr<video::IBuffer>* buffer =
          parameterAs<boost::intrusive_ptr<video::IBuffer>>(*ParticleSystem, "OutIndexBuffer");
      if (buffer && *buffer) {
        fillMeshParticleIndices(**buffer, *ParticleMesh, particles);
        MeshCopies = particles;
      }
    }
  }

  uint32_t DiffuseColorParameterId = 0xffff;
  ps::IParticleSystem<TParticle>* ParticleSystem = nullptr;
  res::Record Emitter;
  bool Billboard = false;
  video::IVideoDriver* VideoDriver = nullptr;
  uint32_t AttributeMask = 0;
  int64_t MeshCopies = 0;  // copies the mesh particles' own index buffer holds
};

}  // namespace collada
}  // namespace strova
