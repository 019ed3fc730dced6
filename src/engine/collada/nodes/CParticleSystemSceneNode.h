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

#include "collada/nodes/TParticleSystemSceneNode.h"
#include "ps/IParticleSystem.h"
#include "ps/SParticle.h"

namespace strova {
namespace collada {

class CParticleSystemSceneNode : public TParticleSystemSceneNode<ps::SParticle> {
 public:
  static constexpr uint32_t Type = scene::makeSceneNodeType('d', 'a', 'e', 'p');

  CParticleSystemSceneNode(const CColladaDatabase& database, const res::Record& emitter,
                                    const res::vector& forceNames, CRootSceneNode* root);

  void initParticleSystem(video::IVideoDriver* driver, bool billboard) override;
  void setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh) override;
  void init() override;
  void attach(scene::ISceneNode* root) override;

  void onAnimate(unsigned int timeMs) override;
  void render(void* renderData) override;
  const char* getUID() const override;
  uint32_t getType() const override { return Type; }

 private:
  void copyRecordParameters();
};

}  // namespace collada
}  // namespace strova
