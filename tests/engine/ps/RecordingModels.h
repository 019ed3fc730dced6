// Models for composing test systems: each records its calls ("initPLife 2..4": the
// operation and its range as indices of the particle array) in calls(). The generation
// model appends "Births" particles per step with life "Life" and age "StartAge"; the life
// model ages every particle by the step without removing any.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ps/IParticleSystem.h"
#include "ps/PSManager.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace ps {
namespace testing {

inline std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

template <typename P>
inline std::string range(IParticleContext<P>* c, const char* op, P* first, P* last) {
  return std::string(op) + " " + std::to_string(first - c->particlesBegin()) + ".." +
         std::to_string(last - c->particlesBegin());
}

// Births: "Births" new particles per step, each with the life "Life" and age "StartAge".
template <typename P>
class RecGeneration : public virtual IParticleContext<P> {
 public:
  RecGeneration() : Births(0), Life(10), StartAge(0) {
    this->registerPParameter(Births, "Births");
    this->registerPParameter(Life, "Life");
    this->registerPParameter(StartAge, "StartAge");
  }
  void initGenerationModel() override {
    calls().push_back("initGenerationModel");
    this->Particles.clear();
  }
  P* generateParticles() override {
    calls().push_back("generateParticles");
    const size_t c = this->Particles.size();
    for (int32_t i = 0; i < Births; ++i) {
      P p;
      std::memset(static_cast<void*>(&p), 0, sizeof(p));
      p.Life = Life;
      p.Age = StartAge;
      p.Position.X = static_cast<float>(Serial++);
      this->Particles.push_back(p);
    }
    return this->particlesBegin() + c;
  }
  int32_t Births;
  float Life;
  float StartAge;
  int32_t Serial;  // left to the zero fill
};

#define REC_RANGE(name) \
  void name(P* first, P* last) override { calls().push_back(range<P>(this, #name, first, last)); }
#define REC_NONE(name) \
  void name() override { calls().push_back(#name); }

template <typename P>
class RecSize : public virtual IParticleContext<P> {
 public:
  REC_NONE(initPSizeModel) REC_RANGE(initPSize) REC_RANGE(applyPSize)
};
template <typename P>
class RecColor : public virtual IParticleContext<P> {
 public:
  REC_NONE(initPColorModel) REC_RANGE(initPColor) REC_RANGE(applyPColor)
  bool hasColorAnimationTrack() override { return false; }
};
template <typename P>
class RecEmitter : public virtual IParticleContext<P> {
 public:
  REC_NONE(initPEmitterModel) REC_RANGE(initPPosition)
};
template <typename P>
class RecMotion : public virtual IParticleContext<P> {
 public:
  REC_NONE(initPMotionModel) REC_RANGE(initPMotion) REC_RANGE(applyPMotion)
};
template <typename P>
class RecForces : public virtual IParticleContext<P> {
 public:
  int addPForce(PForce<P>*) override { return 0; }
  void removePForce(PForce<P>*) override {}
  void removePForce(int) override {}
  REC_NONE(initPForcesModel) REC_RANGE(initPForces) REC_RANGE(applyPForces)
};
template <typename P>
class RecSpin : public virtual IParticleContext<P> {
 public:
  REC_NONE(initPSpinModel) REC_RANGE(initPSpin) REC_RANGE(applyPSpin)
};
// Ages every particle by the step, the classic way (no removal of its own).
template <typename P>
class RecLife : public virtual IParticleContext<P> {
 public:
  REC_NONE(initPLifeModel) REC_RANGE(initPLife)
  void applyPLife(P* first, P* last) override {
    calls().push_back(range<P>(this, "applyPLife", first, last));
    for (P* p = first; p != last; ++p) p->Age += this->TimeStep;
  }
};
template <typename P>
class RecRender : public virtual IParticleContext<P> {
 public:
  PRenderData* getRenderData(int) override { return nullptr; }
  boost::intrusive_ptr<video::CVertexStreams> getRenderVertexStreams() override { return nullptr; }
  uint32_t getRenderBufferSizeNeeded() const override { return 0; }
  void setRenderBuffer(void*, uint32_t) override {}
  REC_NONE(initPRenderDataModel) REC_RANGE(initPRenderData) REC_RANGE(applyPRenderData)
};

template <typename P, template <typename> class Emitter = RecEmitter, template <typename> class Forces = RecForces>
IParticleSystem<P>* makeRecordingSystem() {
  return PSManager::getInstance().createParticleSystem<P, RecGeneration<P>, RecSize<P>, RecColor<P>, Emitter<P>,
                                                       RecMotion<P>, Forces<P>, RecSpin<P>, RecLife<P>,
                                                       RecRender<P>>();
}

}  // namespace testing
}  // namespace ps
}  // namespace strova
