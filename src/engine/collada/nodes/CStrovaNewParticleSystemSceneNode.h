// The scene node of a newer-system particle emitter of a scene file ('daeg'). It owns one
// newer particle system, copies the emitter record into the system's named parameters,
// binds the asset's colour, texture-transform and scale tracks, runs the system on the
// scene's clock and draws every particle with one call. Billboard nodes share one quad and
// one index buffer (grown for the largest count any node has needed); mesh nodes index
// their own copies of the particle mesh.
//
//   node->initParticleSystem(driver, true);        // then materials, init(), addChild
//   *static_cast<float*>(node->getParticleSystemParameter("BirthRate")) = 40.0f;
#pragma once

#include <cstdint>

#include "collada/nodes/IParticleSystemSceneNode.h"
#include "collada/nodes/ParticleNodeSupport.h"
#include "ps/IParticleSystem.h"
#include "ps/SNPSParticle.h"

namespace strova {
namespace collada {

class CStrovaNewParticleSystemSceneNode : public IParticleSystemSceneNode {
 public:
  static constexpr uint32_t Type = scene::makeSceneNodeType('d', 'a', 'e', 'g');

  CStrovaNewParticleSystemSceneNode(const CColladaDatabase& database, const res::Record& emitter,
                                    const res::vector& forceNames, CRootSceneNode* root);
  ~CStrovaNewParticleSystemSceneNode() override;

  void initParticleSystem(video::IVideoDriver* driver, bool billboard) override;
  void setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh) override;
  void init() override;
  void attach(scene::ISceneNode* root) override;
  void clearParticles() override;

  void onAnimate(unsigned int timeMs) override;
  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  // The world box moved back by the node's translation, in one box all newer nodes share.
  const core::aabbox3df& getBoundingBox() const override;
  const core::aabbox3df& getTransformedBoundingBox() const override;
  uint32_t getParticleCount() const override;
  void* getParticleSystemParameter(const char* name) override;
  int getParticleSystemParameterWidth(const char* name) override;
  const char* getUID() const override;
  uint32_t getType() const override { return Type; }

  ps::IParticleSystem<ps::SNPSParticle>* getParticleSystem() const { return ParticleSystem; }
  const res::Record& getEmitterRecord() const { return Emitter; }
  bool isBillboard() const { return Billboard; }
  uint32_t getAttributeMask() const { return AttributeMask; }

  // The billboard quad and index buffer all newer nodes share.
  static SSharedBillboard& sharedBillboard();
  static void deleteSharedBuffer();

 private:
  void copyRecordParameters();
  void bindScaleTracks();
  // Index buffers grown when the live particles outnumber what they hold.
  void ensureIndexCapacity(uint32_t particles);

  uint32_t DiffuseColorParameterId = 0xffff;
  ps::IParticleSystem<ps::SNPSParticle>* ParticleSystem = nullptr;
  res::Record Emitter;
  core::CMatrix4<float>* ViewRotMatrix = nullptr;
  bool Billboard = false;
  video::IVideoDriver* VideoDriver = nullptr;
  uint32_t AttributeMask = 0;
  int64_t MeshCopies = 0;  // copies the mesh particles' own index buffer holds
};

}  // namespace collada
}  // namespace strova
