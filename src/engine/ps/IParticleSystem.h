// A composed particle system as its owner sees it: restart with init, advance with update
// to an absolute time in seconds. The update cycle runs the models in a fixed order:
//   births; on the newborns life, colour, size, position, forces, motion, spin, render
//   data; life over all particles; removal of the dead (age < 0 or age >= life); then
//   colour, size, forces, motion, spin and render data over the survivors.
// A time earlier than the system's restarts it from its seed first.
#pragma once

#include <cstdint>

#include "core/CMatrix4.h"
#include "ps/IParticleContext.h"
#include "ps/PSRandom.h"

namespace strova {
namespace ps {

template <typename P>
class IParticleSystem : public virtual IParticleContext<P> {
 public:
  IParticleSystem() : Seed(123456789), WorldMatrix(nullptr) { Random.setState(Seed); }

  PSRandom& getPRand() override { return Random; }
  ~IParticleSystem() override {}

  virtual void init() {
    Random.setState(Seed);
    this->PreviousTime = 0;
    this->Time = 0;
    this->initGenerationModel();
    this->initPSizeModel();
    this->initPColorModel();
    this->initPEmitterModel();
    this->initPMotionModel();
    this->initPForcesModel();
    this->initPSpinModel();
    this->initPLifeModel();
    this->initPRenderDataModel();
  }

  virtual void update(float time) {
    if (time - this->Time < 0) init();
    this->PreviousTime = this->Time;
    this->Time = time;
    this->TimeStep = this->Time - this->PreviousTime;
    P* newborn = this->generateParticles();
    P* end = this->particlesEnd();
    this->initPLife(newborn, end);
    this->initPColor(newborn, end);
    this->initPSize(newborn, end);
    this->initPPosition(newborn, end);
    this->initPForces(newborn, end);
    this->initPMotion(newborn, end);
    this->initPSpin(newborn, end);
    this->initPRenderData(newborn, end);
    this->applyPLife(this->particlesBegin(), this->particlesEnd());
    removeDeadParticles();
    P* first = this->particlesBegin();
    P* last = this->particlesEnd();
    this->applyPColor(first, last);
    this->applyPSize(first, last);
    this->applyPForces(first, last);
    this->applyPMotion(first, last);
    this->applyPSpin(first, last);
    this->applyPRenderData(first, last);
  }

  const core::CMatrix4<float>* getWorldMatrixPtr() const override { return WorldMatrix; }
  void setWorldMatrixPtr(const core::CMatrix4<float>* m) { WorldMatrix = m; }

  int32_t getSeed() const { return Seed; }

 protected:
  static bool isAlive(const P& p) { return p.Age < p.Life && p.Age >= 0; }

  // Moves the alive particles to the front with two cursors (a dead one at the front
  // swaps with the last alive one from the back) and truncates the array.
  void removeDeadParticles() {
    P* front = this->particlesBegin();
    P* back = this->particlesEnd();
    size_t count = this->Particles.size();
    while (front < back) {
      if (isAlive(*front)) {
        ++front;
        continue;
      }
      bool found = false;
      while (back > front) {
        --back;
        --count;
        if (back == front) break;
        if (isAlive(*back)) {
          found = true;
          break;
        }
      }
      if (!found) break;
      const P kept = *front;
      *front = *back;
      *back = kept;
      ++front;
    }
    this->Particles.resize(count);
  }

  PSRandom Random;
  int32_t Seed;
  const core::CMatrix4<float>* WorldMatrix;
};

}  // namespace ps
}  // namespace strova
