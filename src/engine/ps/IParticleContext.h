// The context every model of one particle system shares (a virtual base of the system and
// of each model, so a composed system holds exactly one): the particle array, the named
// parameters, the clock and the axis locks the render data reads. The models talk to one
// another only through the virtual operations below, one call per model per step on
// half-open ranges [first, last) of the particle array.
//
// The slot order of the operations is part of the library's contract with the composed
// classes and the bakers; keep it.
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/vector3d.h"
#include "ps/PParameterRegistry.h"
#include "ps/PSRandom.h"

namespace strova {
namespace video {
class CVertexStreams;
}
namespace ps {

struct PRenderData;
template <typename P>
class PForce;

template <typename P>
class IParticleContext {
 public:
  typedef P Particle;

  IParticleContext() : LockAxisFlags(), AlignToVelocity(false), LocalAxes(false), Time(0), PreviousTime(0),
                       TimeStep(0), LocalSpace(false), AnimationDatabase(nullptr) {
    registerPParameter(AnimationDatabase, "AnimationDatabase");
  }
  virtual ~IParticleContext() { Parameters.clear(); }

  // Render data model.
  virtual PRenderData* getRenderData(int unused) = 0;
  virtual boost::intrusive_ptr<video::CVertexStreams> getRenderVertexStreams() = 0;
  virtual uint32_t getRenderBufferSizeNeeded() const = 0;
  virtual void setRenderBuffer(void* data, uint32_t size) = 0;
  // System; colour model; system.
  virtual PSRandom& getPRand() = 0;
  virtual bool hasColorAnimationTrack() = 0;
  virtual const core::CMatrix4<float>* getWorldMatrixPtr() const = 0;
  // Spin queries of the bakers; the newer spin model answers them.
  virtual bool isSpinAxisInLocalSpace() const { return false; }
  virtual bool isAlignUp() const { return true; }
  virtual bool isKeepAlignUp() const { return true; }
  virtual const core::vector3df* getUpVector() const { return nullptr; }
  // Generation: returns the first newborn (the end of the array when none).
  virtual void initGenerationModel() = 0;
  virtual P* generateParticles() = 0;
  virtual void initPSizeModel() = 0;
  virtual void initPSize(P* first, P* last) = 0;
  virtual void applyPSize(P* first, P* last) = 0;
  virtual void initPColorModel() = 0;
  virtual void initPColor(P* first, P* last) = 0;
  virtual void applyPColor(P* first, P* last) = 0;
  virtual void initPEmitterModel() = 0;
  virtual void initPPosition(P* first, P* last) = 0;
  virtual void initPMotionModel() = 0;
  virtual void initPMotion(P* first, P* last) = 0;
  virtual void applyPMotion(P* first, P* last) = 0;
  // Forces: the model owns every force handed to it.
  virtual int addPForce(PForce<P>* force) = 0;
  virtual void removePForce(PForce<P>* force) = 0;
  virtual void removePForce(int index) = 0;
  virtual void initPForcesModel() = 0;
  virtual void initPForces(P* first, P* last) = 0;
  virtual void applyPForces(P* first, P* last) = 0;
  virtual void initPSpinModel() = 0;
  virtual void initPSpin(P* first, P* last) = 0;
  virtual void applyPSpin(P* first, P* last) = 0;
  virtual void initPLifeModel() = 0;
  virtual void initPLife(P* first, P* last) = 0;
  virtual void applyPLife(P* first, P* last) = 0;
  virtual void initPRenderDataModel() = 0;
  virtual void initPRenderData(P* first, P* last) = 0;
  virtual void applyPRenderData(P* first, P* last) = 0;

  // Sets lock flag index and stores v normalised and halved as lock axis index (a zero
  // vector halved as it is). Indices other than 0 and 1 name no axis and change nothing.
  void lockAxis(int index, const core::vector3df& v) {
    if (index < 0 || index > 1) return;
    LockAxisFlags[index] = true;
    core::vector3df unit = v;
    unit.normalize();
    LockAxes[index] = unit * 0.5f;
  }

  template <typename T>
  void registerPParameter(T& field, const char* name) {
    Parameters.add(name, &field);
  }
  void registerPParameter(SScaleSlot& slot, const char* name) { Parameters.add(name, &slot); }

  // Stores value in the float parameter name; nothing when it has no float field.
  template <typename T>
  void setParameter(const char* name, T value) {
    Parameters.write(name, &value, sizeof(T));
  }
  void* getParameter(const char* name) { return Parameters.find(name); }
  uint32_t getParameterWidth(const char* name) { return Parameters.width(name); }
  PParameterRegistry& getParameters() { return Parameters; }

  // Particles of the system: live particles are exactly the elements.
  core::vector<P>& getParticles() { return Particles; }
  P* particlesBegin() { return Particles.data(); }
  P* particlesEnd() { return Particles.data() + Particles.size(); }

  bool LockAxisFlags[2];
  core::vector3df LockAxes[2];
  bool AlignToVelocity;  // a billboard's second half-axis follows the velocity
  bool LocalAxes;        // the lock axes turn with the world matrix
  core::vector<P> Particles;
  PParameterRegistry Parameters;
  float Time;
  float PreviousTime;
  float TimeStep;
  bool LocalSpace;  // new particles are placed in the system's own frame
  void* AnimationDatabase;
};

}  // namespace ps
}  // namespace strova
