/*
 * Runs and draws a newer particle emitter. initParticleSystem() assembles the system and fills its
 * named parameters from the emitter record, init() binds animation tracks to it, and attach()
 * links the force nodes found under the root. After that onAnimate() steps the system and render()
 * draws the current particles. Without a system, init(), onAnimate() and render() leave the
 * particles alone.
 */
#include "collada/nodes/CStrovaNewParticleSystemSceneNode.h"

#include <string>

#include "collada/nodes/CForceSceneNode.h"
#include "collada/nodes/ParticleParameterCopy.h"
#include "ps/PClassicModels.h"
#include "ps/PEmitterModel.h"
#include "ps/PForcesModel.h"
#include "ps/PRenderDataBillboardModel.h"
#include "ps/PSManager.h"
#include "ps/SNPSModels.h"
#include "ps/SNPSMotionModels.h"
#include "scene/CSceneManager.h"
#include "scene/ECullingTypes.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

namespace {

// The newer emitter record (offsets in bytes; pointers are 32-bit slots of the image).
namespace snps {
// The offsets must match the record layout exactly. Vectors take three 4-byte floats, so
// TargetSize at 48 puts SizeVariation at 60, while flags take single bytes: StartAngleType is at
// 128, SpinKeepAlignedToMotion at 129, and the next float starts at 132.
const uint32_t Id = 0, EmitterType = 8, Sizes = 12, BirthRate = 16, BirthRateVariation = 20, MaxParticles = 24,
               MaxParticlesVariation = 28, Life = 32, LifeVariation = 36, Settings = 44, TargetSize = 48,
               SizeVariation = 60, SizeScale = 72, SizeScaleOverLife = 84, Speed = 88, SpeedVariation = 92,
               SpeedScale = 96, SpeedScaleOverLife = 100, Direction = 104, DirectionVariation = 116,
               StartAngleType = 128, SpinKeepAlignedToMotion = 129, SpinPhase = 132, SpinPhaseVariation = 136,
               SpinTime = 140, SpinVariation = 144, SpinScale = 148, SpinScaleOverLife = 152, SpinAxisType = 156,
               SpinAxisInLocalSpace = 157, SpinAxis = 160, SpinAxisVariation = 172, SpinPivotPoint = 184,
               MotionRandom = 200, MotionRandomVariation = 204, MotionRandomScale = 208,
               MotionRandomScaleOverLife = 212, TextureSubDiviseH = 216, TextureSubDiviseV = 217,
               TextureSubDiviseRandomPick = 218;
// The render settings record, fields of mesh particles.
const uint32_t UpVector = 4, AlignUpToVelocity = 52, KeepAlignUpToVelocity = 53;
}  // namespace snps

typedef ps::SNPSParticle P;

// The models are template arguments, fixed at compile time, so each variant is spelled out. They
// differ only in the last one, which prepares the render data: billboard or generic. A change to
// the other models belongs in both lists.
ps::IParticleSystem<P>* createNewerSystem(bool billboard) {
  ps::PSManager& manager = ps::PSManager::getInstance();
  if (billboard)
    return manager.createParticleSystem<P, ps::SNPSGenerationModel<P>, ps::SNPSSizeModel<P>, ps::SNPSColorModel<P>,
                                        ps::PEmitterModel<P>, ps::SNPSMotionModel<P>, ps::PForcesModel<P>,
                                        ps::SNPSSpinModel<P>, ps::SNPSLifeModel<P>, ps::PBillboardRenderDataModel<P>>();
  return manager.createParticleSystem<P, ps::SNPSGenerationModel<P>, ps::SNPSSizeModel<P>, ps::SNPSColorModel<P>,
                                      ps::PEmitterModel<P>, ps::SNPSMotionModel<P>, ps::PForcesModel<P>,
                                      ps::SNPSSpinModel<P>, ps::SNPSLifeModel<P>, ps::PGenericRenderDataModel<P>>();
}

}  // namespace

CStrovaNewParticleSystemSceneNode::CStrovaNewParticleSystemSceneNode(const CColladaDatabase& database,
                                                                     const res::Record& emitter,
                                                                     const res::vector& forceNames,
                                                                     CRootSceneNode* root)
    : TParticleSystemSceneNode(database, emitter, forceNames, root) {
  Id = Emitter.string(snps::Id).text();
  installParticleNodeHooks();
  setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
}

void CStrovaNewParticleSystemSceneNode::initParticleSystem(video::IVideoDriver* driver, bool billboard) {
  // Has to come first: copyRecordParameters() dereferences ParticleSystem and reads Billboard.
  startSystem(createNewerSystem(billboard), driver, billboard);
  copyRecordParameters();
  finishSystem(Emitter.s32(snps::MaxParticles));
  // Looked up by name once and kept, so that onAnimate() can refresh the matrix each step without
  // another search.
  ViewRotMatrix = parameterAs<core::CMatrix4<float>>(*ParticleSystem, "ViewRotMatrix");
  // The system is given the address of the node's matrix, so it follows later movement without
  // being told again.
  ParticleSystem->setWorldMatrixPtr(&AbsoluteTransformation);
}

void CStrovaNewParticleSystemSceneNode::copyRecordParameters() {
  SParameterCopy<P> c{*ParticleSystem, Emitter};
  const int32_t type = Emitter.s32(snps::EmitterType);
  c.integer("EmitterType", type);
  // The emitter type is passed along because it decides how the size data is to be read.
  c.emitterSizes(type, snps::Sizes);
  c.floatAt("BirthRate", snps::BirthRate);
  c.floatAt("BirthRateVariation", snps::BirthRateVariation);
  c.integer("MaxParticles", Emitter.s32(snps::MaxParticles));
  c.integer("MaxParticlesVariation", Emitter.s32(snps::MaxParticlesVariation));
  c.floatAt("Life", snps::Life);
  c.floatAt("LifeVariation", snps::LifeVariation);
  c.vectorAt("TargetSize", snps::TargetSize);
  c.vectorAt("SizeVariation", snps::SizeVariation);
  // byteAt() hands back the byte it copied. At 0 the constant scale is copied from the record;
  // otherwise it is left out, and the scale over a particle's life comes from a track, see
  // bindScaleTracks(). Speed, spin and random motion below follow the same pattern, but with a
  // single float in place of a vector.
  SizeScaleOverLife = c.byteAt("SizeScaleOverLife", snps::SizeScaleOverLife) != 0;
  if (!SizeScaleOverLife) c.vectorAt("SizeScale", snps::SizeScale);
  c.floatAt("Speed", snps::Speed);
  c.floatAt("SpeedVariation", snps::SpeedVariation);
  SpeedScaleOverLife = c.byteAt("SpeedScaleOverLife", snps::SpeedScaleOverLife) != 0;
  if (!SpeedScaleOverLife) c.scale("SpeedScale", snps::SpeedScale);
  c.vectorAt("Direction", snps::Direction);
  c.vectorAt("DirectionVariation", snps::DirectionVariation);
  c.byteAt("StartAngleType", snps::StartAngleType);
  c.floatAt("SpinPhase", snps::SpinPhase);
  c.floatAt("SpinPhaseVariation", snps::SpinPhaseVariation);
  c.byteAt("SpinKeepAlignedToMotion", snps::SpinKeepAlignedToMotion);
  c.floatAt("SpinTime", snps::SpinTime);
  c.floatAt("SpinVariation", snps::SpinVariation);
  SpinScaleOverLife = c.byteAt("SpinScaleOverLife", snps::SpinScaleOverLife) != 0;
  if (!SpinScaleOverLife) c.scale("SpinScale", snps::SpinScale);
  c.vectorAt("SpinPivotPoint", snps::SpinPivotPoint);
  c.byteAt("SpinAxisType", snps::SpinAxisType);
  c.vectorAt("SpinAxis", snps::SpinAxis);
  c.vectorAt("SpinAxisVariation", snps::SpinAxisVariation);
  c.byteAt("SpinAxisInLocalSpace", snps::SpinAxisInLocalSpace);
  if (!Billboard) {
    // These offsets count from the settings record, not from the emitter: in the emitter, offset 4
    // would fall between Id and EmitterType.
    SParameterCopy<P> settings{*ParticleSystem, Emitter.ref(snps::Settings)};
    settings.byteAt("AlignUpToVelocity", snps::AlignUpToVelocity);
    settings.byteAt("KeepAlignUpToVelocity", snps::KeepAlignUpToVelocity);
    settings.vectorAt("UpVector", snps::UpVector);
  }
  c.floatAt("MotionRandom", snps::MotionRandom);
  c.floatAt("MotionRandomVariation", snps::MotionRandomVariation);
  MotionRandomScaleOverLife = c.byteAt("MotionRandomScaleOverLife", snps::MotionRandomScaleOverLife) != 0;
  if (!MotionRandomScaleOverLife) c.scale("MotionRandomScale", snps::MotionRandomScale);
  c.byteAt("TextureSubDiviseH", snps::TextureSubDiviseH);
  c.byteAt("TextureSubDiviseV", snps::TextureSubDiviseV);
  c.byteAt("TextureSubDiviseRandomPick", snps::TextureSubDiviseRandomPick);
}

void CStrovaNewParticleSystemSceneNode::setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh) {
  // The first count is widened to 64 bits so that the sum cannot overflow: 2,000,000,000 plus
  // 2,000,000,000 is 4,000,000,000, beyond the 32-bit limit of 2,147,483,647.
  useParticleMesh(mesh,
                  static_cast<int64_t>(Emitter.s32(snps::MaxParticles)) + Emitter.s32(snps::MaxParticlesVariation));
}

// Both kinds of track are bound before finishInit() closes the setup.
void CStrovaNewParticleSystemSceneNode::init() {
  if (!ParticleSystem) return;
  bindMaterialTracks();
  bindScaleTracks();
  finishInit();
}

void CStrovaNewParticleSystemSceneNode::bindScaleTracks() {
  // Tracks are found by name, the emitter id plus a fixed suffix: the id "smoke" leads to
  // "smoke_particle_size_scale" and "smoke_spin_scale". Renaming an emitter without its animations
  // loses the tracks.
  const std::string id = Emitter.string(snps::Id).text();
  const SAnimation* size = decodedAnimation(Database, Database.getAnimation((id + "_particle_size_scale").c_str()));
  // The size track is set only when one was found, while the other three results go to
  // setScaleTrack() even when null.
  if (size) setPointerParameter(*ParticleSystem, "SizeScaleTrack", size);
  setScaleTrack(*ParticleSystem, "SpeedScale",
                decodedAnimation(Database, Database.getAnimation((id + "_particle_speed_scale").c_str())));
  setScaleTrack(*ParticleSystem, "SpinScale",
                decodedAnimation(Database, Database.getAnimation((id + "_spin_scale").c_str())));
  setScaleTrack(*ParticleSystem, "MotionRandomScale",
                decodedAnimation(Database, Database.getAnimation((id + "_motion_random_scale").c_str())));
}

void CStrovaNewParticleSystemSceneNode::attach(scene::ISceneNode* root) {
  // One empty slot per force name is laid out before any force binds, and a repeated call starts
  // over. The test keeps a negative size from turning into a huge unsigned count.
  AttachedForces.assign(static_cast<size_t>(ForceNames.size() > 0 ? ForceNames.size() : 0), nullptr);
  for (scene::ISceneNode* force : findForceNodes(root, ForceNames))
    static_cast<particle_system::CForceSceneNode*>(force)->bind(this);
}

void CStrovaNewParticleSystemSceneNode::onAnimate(unsigned int timeMs) {
  ISceneNode::onAnimate(timeMs);
  LastAnimationTime = timeMs;
  if (!ParticleSystem) return;
  // The view matrix is refreshed before the update so that this step works with the current view,
  // not the previous one. The system counts in seconds: 2500 ms becomes 2.5.
  copyViewMatrix(SceneManager, ViewRotMatrix);
  ParticleSystem->update(static_cast<float>(timeMs) / 1000.0f);
}

void CStrovaNewParticleSystemSceneNode::render(void*) {
  if (!ParticleSystem || !getMaterial(0)) return;
  // The count is read once, so the index capacity ensured and the number of particles drawn agree.
  // Growing the buffer has to come before the draw that uses it.
  const uint32_t count = getParticleCount();
  ensureIndexCapacity(count);
  drawParticleSystem(SceneManager, nullptr, ParticleSystem, ViewMatrix, ParticleMesh.get(), count, AttributeMask,
                     static_cast<uint16_t>(DiffuseColorParameterId), getMaterial(0));
}

const char* CStrovaNewParticleSystemSceneNode::getUID() const { return Emitter.string(snps::Id).text(); }

}  // namespace collada
}  // namespace strova
