// The engine's generic particle-system scene node as its users see it: one emitter, a list
// of affectors, the create operations for all seven emitters and six affectors, and the
// particle size, space and (stored only) billboard type and transparency.
//
//   IParticleEmitter* e = node->createBoxEmitter(box, direction, 5, 10, black, white, 2000, 4000, 0);
//   node->setEmitter(e);   // the node takes its own reference
//   e->drop();
//   IParticleAffector* a = node->createGravityAffector(vector3df(0, -0.03f, 0), 1000);
//   node->addAffector(a);
//   a->drop();
//
// The create operations only construct: the caller holds the one reference.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "scene/particles/IParticleAffector.h"
#include "scene/particles/IParticleEmitter.h"
#include "video/SColor.h"

namespace strova {
namespace scene {

// A declaration is enough because the node is only passed by pointer here; callers that use its
// members include its own header.
class IAnimatedMeshSceneNode;

// Emitter and affectors work as a pair of stages: on an update the emitter supplies new particles,
// then the affectors change the particles, then these move and the dead ones go. The using line
// keeps the base class's getMaterial overloads visible, which the declaration at the end would
// otherwise hide.
class IParticleSystemSceneNode : public ISceneNode {
 public:
  // rotation: Euler angles in radians.
  IParticleSystemSceneNode(int id, const core::vector3df& position, const core::vector3df& rotation,
                           const core::vector3df& scale)
      : ISceneNode(id, position, core::quaternion(rotation), scale) {}

  using ISceneNode::getMaterial;

  virtual void setParticleSize(const core::dimension2d<float>& size) = 0;
  // Chooses the space the particles live in, which is separate from the emitter's own direction
  // and shape settings.
  virtual void setParticlesAreGlobal(bool global) = 0;
  virtual IParticleEmitter* getEmitter() = 0;
  // The node holds one emitter at a time and takes its own reference, so the caller still has to
  // drop the one it got from a create operation.
  virtual void setEmitter(IParticleEmitter* emitter) = 0;
  // Affectors run in the order they were added, each seeing what the earlier ones left in the
  // particles, so two that write the same value give different results when swapped. One affector
  // may be added to several nodes; its settings and its enabled flag are then common to all of
  // them.
  virtual void addAffector(IParticleAffector* affector) = 0;
  // To silence a single affector and keep the others, switch it off with setEnabled(false) instead
  // of emptying the list. Its place in the order is kept too.
  virtual void removeAllAffectors() = 0;

  // Creating an emitter does not make it the node's emitter: until it is passed to setEmitter, the
  // node does not use it. The same emitter operations can therefore prepare several emitters to be
  // swapped in later.
  virtual IParticleEmitter* createAnimatedMeshSceneNodeEmitter(
      IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
      float normalDirectionModifier, int32_t mbNumber, bool everyMeshVertex, uint32_t minParticlesPerSecond,
      uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
      uint32_t lifeTimeMax, int32_t maxAngleDegrees) = 0;
  // The minimum and maximum pairs are ranges for single particles and rates. In the example above,
  // 5 and 10 bound the particles per second, and 2000 and 4000 bound a particle's life.
  virtual IParticleEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                             uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                                             video::SColor minStartColor, video::SColor maxStartColor,
                                             uint32_t lifeTimeMin, uint32_t lifeTimeMax, int32_t maxAngleDegrees) = 0;
  virtual IParticleEmitter* createCylinderEmitter(const core::vector3df& center, float radius,
                                                  const core::vector3df& normal, float length, bool outlineOnly,
                                                  const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                                  uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                                  video::SColor maxStartColor, uint32_t lifeTimeMin,
                                                  uint32_t lifeTimeMax, int32_t maxAngleDegrees) = 0;
  // The pointer is to a const mesh, so the emitter can read the mesh but not change it through
  // this pointer.
  virtual IParticleEmitter* createMeshEmitter(const boost::intrusive_ptr<const IMesh>& mesh, bool useNormalDirection,
                                              const core::vector3df& direction, float normalDirectionModifier,
                                              int32_t mbNumber, bool everyMeshVertex, uint32_t minParticlesPerSecond,
                                              uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                              video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                              int32_t maxAngleDegrees) = 0;
  virtual IParticleEmitter* createPointEmitter(const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                               uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                               video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                               int32_t maxAngleDegrees) = 0;
  virtual IParticleEmitter* createRingEmitter(const core::vector3df& center, float radius, float ringThickness,
                                              const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                              uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                              video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                              int32_t maxAngleDegrees) = 0;
  virtual IParticleEmitter* createSphereEmitter(const core::vector3df& center, float radius,
                                                const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                                uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                                video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                                int32_t maxAngleDegrees) = 0;
  // A created affector starts enabled, as the IParticleAffector constructor sets the flag, so it
  // takes effect once it is in the node's list. A disabled one is still called on updates, and the
  // attraction and rotation affectors keep their clock going meanwhile, so switching them back on
  // causes no jump for the time spent off.
  virtual IParticleAffector* createAttractionAffector(const core::vector3df& point, float speed, bool attract,
                                                      bool affectX, bool affectY, bool affectZ) = 0;
  virtual IParticleAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                           uint32_t timeNeededToFadeOut) = 0;
  // The force time is a whole number here but a float in the affector's setter and getter. The
  // fade-out, size and spin times follow the same pattern: 250.5 passed to a create operation
  // arrives as 250.
  virtual IParticleAffector* createGravityAffector(const core::vector3df& gravity, uint32_t timeForceLost) = 0;
  virtual IParticleAffector* createRotationAffector(const core::vector3df& speed,
                                                    const core::vector3df& pivotPoint) = 0;
  virtual IParticleAffector* createSizeAffector(float targetSize, float variation, uint32_t growForTime,
                                                uint32_t fadeForTime) = 0;
  virtual IParticleAffector* createSpinAffector(uint32_t spinTime, float variation) = 0;

  virtual uint32_t getNumberOfParticles() const = 0;
  // The type is only stored, as is the transparency below: setting either does not change how the
  // particles are drawn.
  virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
  virtual void setTransparency(float transparency) = 0;
  // The node's one material slot, for every index; assign to it to set the material.
  virtual boost::intrusive_ptr<video::CMaterial>& getMaterial(unsigned int index) = 0;
};

}  // namespace scene
}  // namespace strova
