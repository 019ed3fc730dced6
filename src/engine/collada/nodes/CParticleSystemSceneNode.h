// The scene node of a classic particle emitter of a scene file ('daep'). It owns one
// classic particle system, copies the emitter record into the system's named parameters,
// binds the asset's colour and texture-transform tracks, runs the system on the scene's
// clock (handing it the node's world matrix every step) and draws every particle with one
// call. Billboard nodes share one quad and one index buffer, apart from the newer nodes'
// (grown for the largest count any node has needed); mesh nodes index their own copies.
//
//   node->initParticleSystem(driver, false);
//   node->setParticleMesh(cube);                   // then materials, init(), addChild
#pragma once

#include <cstdint>

#include "collada/nodes/IParticleSystemSceneNode.h"
#include "collada/nodes/ParticleNodeSupport.h"
#include "ps/IParticleSystem.h"
#include "ps/SParticle.h"

namespace strova {
namespace collada {

class CParticleSystemSceneNode : public IParticleSystemSceneNode {
 public:
  static constexpr uint32_t Type = scene::makeSceneNodeType('d', 'a', 'e', 'p');

  CParticleSystemSceneNode(const CColladaDatabase& database, const res::Record& emitter,
                                    const res::vector& forceNames, CRootSceneNode* root);
  ~CParticleSystemSceneNode() override;

  void initParticleSystem(video::IVideoDriver* driver, bool billboard) override;
  void setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh) override;
  void init() override;
  void attach(scene::ISceneNode* root) override;
  void clearParticles() override;

  void onAnimate(unsigned int timeMs) override;
  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  // The world box moved back by the node's translation, in one box all classic nodes share.
  const core::aabbox3df& getBoundingBox() const override;
  const core::aabbox3df& getTransformedBoundingBox() const override;
  uint32_t getParticleCount() const override;
  void* getParticleSystemParameter(const char* name) override;
  int getParticleSystemParameterWidth(const char* name) override;
  const char* getUID() const override;
  uint32_t getType() const override { return Type; }

  ps::IParticleSystem<ps::SParticle>* getParticleSystem() const { return ParticleSystem; }
  const res::Record& getEmitterRecord() const { return Emitter; }
  bool isBillboard() const { return Billboard; }
  uint32_t getAttributeMask() const { return AttributeMask; }

  // The billboard quad and index buffer all classic nodes share.
  static SSharedBillboard& sharedBillboard();
  static void deleteSharedBuffer();

 private:
  void copyRecordParameters();
  // Index buffers grown when the live particles outnumber what they hold.
  void ensureIndexCapacity(uint32_t particles);

  uint32_t DiffuseColorParameterId = 0xffff;
  ps::IParticleSystem<ps::SParticle>* ParticleSystem = nullptr;
  res::Record Emitter;
  bool Billboard = false;
  video::IVideoDriver* VideoDriver = nullptr;
  uint32_t AttributeMask = 0;
  int64_t MeshCopies = 0;  // copies the mesh particles' own index buffer holds
};

}  // namespace collada
}  // namespace strova
