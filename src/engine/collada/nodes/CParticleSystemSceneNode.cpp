/*
 * Runs an emitter record of a scene file as a particle system. initParticleSystem creates the
 * system, copies the record into it by parameter name and finishes it; init then binds the
 * material tracks, and attach connects the force nodes the record's scene names. Each frame
 * onAnimate advances the simulation and render draws the particles. initParticleSystem has to come
 * first: without a system, init and render return early, onAnimate stops after the base call, and
 * attach binds nothing.
 */
#include "collada/nodes/CParticleSystemSceneNode.h"

#include "collada/nodes/CForceSceneNode.h"
#include "collada/nodes/ParticleParameterCopy.h"
#include "ps/PClassicModels.h"
#include "ps/PEmitterModel.h"
#include "ps/PForcesModel.h"
#include "ps/PRenderDataBillboardModel.h"
#include "ps/PSManager.h"
#include "ps/PClassicMotionModels.h"
#include "scene/CSceneManager.h"
#include "scene/ECullingTypes.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

namespace {

// The classic emitter record (offsets in bytes; pointers are 32-bit slots of the image).
namespace classic {
// Direction and SpinAxis are followed as references: their numbers lie where the slot points, and
// the type word just before each slot decides how they are read.
const uint32_t Id = 0, EmitterType = 8, Shape = 12, MaxParticles = 24, BirthRate = 32, Life = 40, LifeVariation = 44,
               TargetSize = 48, SizeVariation = 52, SizeGrowthTime = 56, SizeFadeTime = 60, Speed = 64,
               SpeedVariation = 68, DirectionType = 72, Direction = 76, AnimOffset = 92, AnimOffsetVariation = 96,
               AnimKeyMappingType = 100, AnimLength = 104, AnimLengthVariation = 108, AnimScaleMultiplier = 112,
               AnimScaleMultiplierVariation = 116, SpinTime = 120, SpinVariation = 124, SpinPhase = 128,
               SpinPhaseVariation = 132, SpinAxisType = 136, SpinAxis = 140;
}  // namespace classic

typedef ps::SParticle P;

// The two model lists agree in content and order except for the last entry, which makes the render
// data. A model changed in one list has to be changed in the other, or billboard and mesh
// particles will behave differently.
ps::IParticleSystem<P>* createClassicSystem(bool billboard) {
  ps::PSManager& manager = ps::PSManager::getInstance();
  if (billboard)
    return manager.createParticleSystem<P, ps::PGenerationModel<P>, ps::PSizeModel<P>, ps::PColorModel<P>,
                                        ps::PEmitterModel<P>, ps::PMotionModel<P>, ps::PForcesModel<P>,
                                        ps::PSpinModel<P>, ps::PLifeModel<P>, ps::PBillboardRenderDataModel<P>>();
  return manager.createParticleSystem<P, ps::PGenerationModel<P>, ps::PSizeModel<P>, ps::PColorModel<P>,
                                      ps::PEmitterModel<P>, ps::PMotionModel<P>, ps::PForcesModel<P>,
                                      ps::PSpinModel<P>, ps::PLifeModel<P>, ps::PGenericRenderDataModel<P>>();
}

}  // namespace
// Only the node is set up here; the particle system waits for initParticleSystem.
CParticleSystemSceneNode::CParticleSystemSceneNode(const CColladaDatabase& database,
                                                                     const res::Record& emitter,
                                                                     const res::vector& forceNames,
                                                                     CRootSceneNode* root)
    : TParticleSystemSceneNode(database, emitter, forceNames, root) {
  Id = Emitter.string(classic::Id).text();
  installParticleNodeHooks();
  setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
}

void CParticleSystemSceneNode::initParticleSystem(video::IVideoDriver* driver, bool billboard) {
  startSystem(createClassicSystem(billboard), driver, billboard);
  // Needs the system that startSystem was given, because the copy writes straight into it, and
  // runs before finishSystem so that the finishing step finds the record's values in place.
  copyRecordParameters();
  finishSystem(Emitter.s32(classic::MaxParticles));
}

void CParticleSystemSceneNode::copyRecordParameters() {
  SParameterCopy<P> c{*ParticleSystem, Emitter};
  const int32_t type = Emitter.s32(classic::EmitterType);
  c.integer("EmitterType", type);
  c.emitterSizes(type, classic::Shape);
  c.integer("MaxParticles", Emitter.s32(classic::MaxParticles));
  c.floatAt("BirthRate", classic::BirthRate);
  c.floatAt("Life", classic::Life);
  c.floatAt("LifeVariation", classic::LifeVariation);
  c.floatAt("TargetSize", classic::TargetSize);
  c.floatAt("SizeVariation", classic::SizeVariation);
  c.floatAt("SizeGrowthTime", classic::SizeGrowthTime);
  c.floatAt("SizeFadeTime", classic::SizeFadeTime);
  c.floatAt("Speed", classic::Speed);
  c.floatAt("SpeedVariation", classic::SpeedVariation);
  const int32_t directionType = Emitter.s32(classic::DirectionType);
  const res::Record direction = Emitter.ref(classic::Direction);
  // Type 1 points at four floats, a vector and its variation: 0, 0, 1, 0.5 gives direction (0, 0,
  // 1) with variation 0.5. Type 2 takes only the variation, from the second float. Type 0 clears
  // the direction and leaves the variation as the system had it; any other type sets neither.
  if (directionType == 1) {
    c.vector("Direction", core::vector3df(direction.f32(0), direction.f32(4), direction.f32(8)));
    c.number("DirectionVariation", direction.f32(12));
  } else if (directionType == 2) {
    // The direction stays zero: every particle takes a random one.
    c.number("DirectionVariation", direction.f32(4));
  } else if (directionType == 0) {
    c.vector("Direction", core::vector3df(0, 0, 0));
  }
  c.integer("AnimKeyMappingType", Emitter.s32(classic::AnimKeyMappingType));
  c.floatAt("AnimOffset", classic::AnimOffset);
  c.floatAt("AnimOffsetVariation", classic::AnimOffsetVariation);
  c.floatAt("AnimLength", classic::AnimLength);
  c.floatAt("AnimLengthVariation", classic::AnimLengthVariation);
  const float multiplier = Emitter.f32(classic::AnimScaleMultiplier);
  // A stored 0 is taken as 1, while 0.5 stays 0.5, so a record cannot ask for a multiplier of
  // zero.
  c.number("AnimScaleMultiplier", multiplier == 0 ? 1.0f : multiplier);
  c.floatAt("AnimScaleMultiplierVariation", classic::AnimScaleMultiplierVariation);
  c.floatAt("SpinTime", classic::SpinTime);
  c.floatAt("SpinVariation", classic::SpinVariation);
  c.floatAt("SpinPhase", classic::SpinPhase);
  c.floatAt("SpinPhaseVariation", classic::SpinPhaseVariation);
  const int32_t axisType = Emitter.s32(classic::SpinAxisType);
  c.integer("SpinAxisType", axisType);
  const res::Record axis = Emitter.ref(classic::SpinAxis);
  // Type 1 has the same four-float layout as the direction. Every other type writes zeros to both
  // parameters, so no earlier value of the system stays behind.
  if (axisType == 1) {
    c.vector("SpinAxis", core::vector3df(axis.f32(0), axis.f32(4), axis.f32(8)));
    c.number("SpinAxisVariation", axis.f32(12));
  } else {
    c.vector("SpinAxis", core::vector3df(0, 0, 0));
    c.number("SpinAxisVariation", 0.0f);
  }
}

void CParticleSystemSceneNode::setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh) {
  // The particle limit is read from the record again, so the mesh is set up for the same number
  // that finishSystem received.
  useParticleMesh(mesh, Emitter.s32(classic::MaxParticles));
}

void CParticleSystemSceneNode::init() {
  if (!ParticleSystem) return;
  bindMaterialTracks();
  finishInit();
}

void CParticleSystemSceneNode::attach(scene::ISceneNode* root) {
  // The cast checks nothing at run time and relies on findForceNodes returning force nodes only.
  // bind does not look for an earlier binding, so a second call to attach binds each force again.
  for (scene::ISceneNode* force : findForceNodes(root, ForceNames))
    static_cast<particle_system::CForceSceneNode*>(force)->bind(this);
}

void CParticleSystemSceneNode::onAnimate(unsigned int timeMs) {
  ISceneNode::onAnimate(timeMs);
  // Stored even while there is no particle system.
  LastAnimationTime = timeMs;
  if (!ParticleSystem) return;
  // The system gets the address of the node's matrix, not a copy, and gets it before the update
  // that may read it.
  ParticleSystem->setWorldMatrixPtr(&AbsoluteTransformation);
  // Milliseconds become seconds, 1500 giving 1.5. The time is passed on as it came; no difference
  // to the previous call is taken here.
  ParticleSystem->update(static_cast<float>(timeMs) / 1000.0f);
}

void CParticleSystemSceneNode::render(void*) {
  if (!ParticleSystem || !getMaterial(0)) return;
  // Read once, so that the index room made next and the draw call use the same number of
  // particles.
  const uint32_t count = getParticleCount();
  // Has to come before the draw, which needs indices for all count particles.
  ensureIndexCapacity(count);
  drawParticleSystem(SceneManager, ParticleSystem, nullptr, ViewMatrix, ParticleMesh.get(), count, AttributeMask,
                     static_cast<uint16_t>(DiffuseColorParameterId), getMaterial(0));
}

const char* CParticleSystemSceneNode::getUID() const { return Emitter.string(classic::Id).text(); }

}  // namespace collada
}  // namespace strova
