// The engine's generic particle-system node ("particleSystem", type 'ptcl'). Each animation
// step on the engine's virtual clock it asks its emitter for new particles (up to 16250
// in all), lets every affector change the whole array, moves each particle by its velocity,
// removes the dead ones in emission order and recomputes its node-space box.
//
// The first update after construction only records the time. The node registers for
// drawing while it holds particles, but draws nothing itself: the billboard type and the
// transparency are kept for a renderer.
//
// What it does NOT do: draw, lock (it lives on the scene thread), or tell the emitter
// about records dropped at the limit.
#pragma once

#include <list>

#include "core/SAllocator.h"
#include "scene/particles/IParticleSystemSceneNode.h"
#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

// Owns its particle array and shares its emitter and affectors through reference counts. An object
// from one of the create methods is not in use until it is passed to setEmitter or addAffector;
// these take their own reference, so the creator then drops the one it got, as clone and the
// attribute reader do.
class CParticleSystemSceneNode : public IParticleSystemSceneNode {
 public:
  // Holds plain pointers, so adding or removing an entry must be paired with a grab or a drop by
  // hand.
  typedef std::list<IParticleAffector*, core::SAllocator<IParticleAffector*>> AffectorList;

  // Kept by emit, which cuts the new batch short; particles already alive are not pushed out.
  static const uint32_t MaxParticles = 16250;

  // The flag has no effect; rotation in Euler radians.
  CParticleSystemSceneNode(bool createDefaultEmitter, int id, const core::vector3df& position,
                           const core::vector3df& rotation, const core::vector3df& scale);
  // Gives back the reference on the emitter and the one held by each affector entry.
  ~CParticleSystemSceneNode() override;

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  // Replaces the emitter and all affectors when the list has an entry for either one. Only point
  // and box emitters are rebuilt; any other kind leaves the node without an emitter.
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  // Skips the registration when there are no particles or no scene manager, yet returns true in
  // both cases.
  bool onRegisterSceneNode() override;
  void onAnimate(unsigned int timeMs) override;
  void render(void* renderData) override;
  // In node space between updates. An update that finds no particles returns early and leaves the
  // box as it was.
  const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
  // The index is ignored, since there is one material; the result may be null.
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override { return 1; }
  uint32_t getType() const override { return ESNT_PARTICLE_SYSTEM; }
  // The caller receives the new node with its creation reference and has to drop it.
  ISceneNode* clone() override;

  // Takes effect on the bounding box at the next update that has particles.
  void setParticleSize(const core::dimension2d<float>& size) override { ParticleSize = size; }
  // Does not convert living particles: their positions stay as numbers and are read in the new
  // space from then on.
  void setParticlesAreGlobal(bool global) override { ParticlesAreGlobal = global; }
  // Borrowed, and null when there is no emitter; grab it to keep it past the next setEmitter.
  IParticleEmitter* getEmitter() override { return Emitter; }
  // Null removes the emitter; setting the current one again changes nothing.
  void setEmitter(IParticleEmitter* emitter) override;
  // Null is ignored. Affectors run in the order they were added, each on the result of the one
  // before.
  void addAffector(IParticleAffector* affector) override;
  void removeAllAffectors() override;

  // The emitter takes no reference on the node it is given, so the caller must keep that node
  // alive as long as the emitter is used.
  IParticleEmitter* createAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
                                                       const core::vector3df& direction, float normalDirectionModifier,
                                                       int32_t mbNumber, bool everyMeshVertex,
                                                       uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                                                       video::SColor minStartColor, video::SColor maxStartColor,
                                                       uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                                       int32_t maxAngleDegrees) override;
  IParticleEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                     uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                                     video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
                                     uint32_t lifeTimeMax, int32_t maxAngleDegrees) override;
  IParticleEmitter* createCylinderEmitter(const core::vector3df& center, float radius, const core::vector3df& normal,
                                          float length, bool outlineOnly, const core::vector3df& direction,
                                          uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                                          video::SColor minStartColor, video::SColor maxStartColor,
                                          uint32_t lifeTimeMin, uint32_t lifeTimeMax, int32_t maxAngleDegrees) override;
  IParticleEmitter* createMeshEmitter(const boost::intrusive_ptr<const IMesh>& mesh, bool useNormalDirection,
                                      const core::vector3df& direction, float normalDirectionModifier, int32_t mbNumber,
                                      bool everyMeshVertex, uint32_t minParticlesPerSecond,
                                      uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                      video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                      int32_t maxAngleDegrees) override;
  IParticleEmitter* createPointEmitter(const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                       uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                       video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                       int32_t maxAngleDegrees) override;
  IParticleEmitter* createRingEmitter(const core::vector3df& center, float radius, float ringThickness,
                                      const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                      uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                      video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                      int32_t maxAngleDegrees) override;
  IParticleEmitter* createSphereEmitter(const core::vector3df& center, float radius, const core::vector3df& direction,
                                        uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                                        video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
                                        uint32_t lifeTimeMax, int32_t maxAngleDegrees) override;
  // An affector of this kind is written with the node's attributes but not made again when they
  // are read; the same holds for the rotation affector.
  IParticleAffector* createAttractionAffector(const core::vector3df& point, float speed, bool attract, bool affectX,
                                              bool affectY, bool affectZ) override;
  IParticleAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
                                                   uint32_t timeNeededToFadeOut) override;
  IParticleAffector* createGravityAffector(const core::vector3df& gravity, uint32_t timeForceLost) override;
  IParticleAffector* createRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint) override;
  IParticleAffector* createSizeAffector(float targetSize, float variation, uint32_t growForTime,
                                        uint32_t fadeForTime) override;
  IParticleAffector* createSpinAffector(uint32_t spinTime, float variation) override;

  uint32_t getNumberOfParticles() const override { return static_cast<uint32_t>(Particles.size()); }
  void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) override { BillboardType = type; }
  void setTransparency(float transparency) override { Transparency = transparency; }
  // Returned by reference, so the caller can replace the node's material through it.
  boost::intrusive_ptr<video::CMaterial>& getMaterial(unsigned int index) override;

  // One update at now (ms on the virtual clock).
  void doParticleSystem(uint32_t now);

  // Read access for tests and tools.
  const SParticleArray& getParticles() const { return Particles; }
  // The pointers are borrowed; removeAllAffectors gives back the node's references to them.
  const AffectorList& getAffectors() const { return Affectors; }
  const core::dimension2d<float>& getParticleSize() const { return ParticleSize; }
  bool getParticlesAreGlobal() const { return ParticlesAreGlobal; }
  // Stays 0 until the first update.
  uint32_t getLastUpdateTime() const { return LastUpdateTime; }
  E_PARTICLE_BILLBOARD_TYPE getBillboardType() const { return BillboardType; }
  float getTransparency() const { return Transparency; }

 private:
  // Has to run before the affectors: the size and spin affectors draw a particle's variation only
  // in the update whose time equals its start time.
  void emit(uint32_t now, uint32_t elapsed);
  // Rebuilds the box in the same pass, from the survivors only and without padding.
  void moveAndRemove(uint32_t now, uint32_t elapsed);
  // Expects the box in world space, so it may run only once after each moveAndRemove.
  void boxIntoNodeSpace();
  // Clears the present affectors, then reads from index on and stops at the first entry that is
  // not an affector.
  void readAffectors(io::IAttributes* in, int32_t index, io::SAttributeReadWriteOptions* options);
  // Returns the emitter unattached, with a reference for the caller. It may set ClonedEmitterNode
  // on this node, so clone calls it on the copy and not on the source.
  IParticleEmitter* rebuildEmitter(IParticleEmitter* source);

  AffectorList Affectors;
  // Null or one counted reference.
  IParticleEmitter* Emitter;
  // Survivors stay in emission order, with new particles at the end.
  SParticleArray Particles;
  core::dimension2d<float> ParticleSize;
  // Milliseconds on the engine timer; 0 means the clock has not been started.
  uint32_t LastUpdateTime;
  // Holds world coordinates for part of an update while particles are global.
  core::aabbox3df BoundingBox;
  // May be null; clone tests for that before copying it.
  boost::intrusive_ptr<video::CMaterial> Material;
  E_PARTICLE_BILLBOARD_TYPE BillboardType;
  bool ParticlesAreGlobal;
  float Transparency;
  // A clone's copy of the animated-mesh emitter's node, which the emitter does not own.
  boost::intrusive_ptr<ISceneNode> ClonedEmitterNode;
};

}  // namespace scene
}  // namespace strova
