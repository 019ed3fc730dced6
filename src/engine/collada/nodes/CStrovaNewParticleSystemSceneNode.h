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

#include "collada/nodes/TParticleSystemSceneNode.h"
#include "ps/IParticleSystem.h"
#include "ps/SNPSParticle.h"

namespace strova {
namespace collada {

class CStrovaNewParticleSystemSceneNode : public TParticleSystemSceneNode<ps::SNPSParticle> {
 public:
  static constexpr uint32_t Type = scene::makeSceneNodeType('d', 'a', 'e', 'g');

  CStrovaNewParticleSystemSceneNode(const CColladaDatabase& database, const res::Record& emitter,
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
  void bindScaleTracks();

  core::CMatrix4<float>* ViewRotMatrix = nullptr;
};

}  // namespace collada
}  // namespace strova
