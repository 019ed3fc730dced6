// The particle library's random source: the Park-Miller minimal standard generator
// (multiplier 48271, modulus 2^31 - 1) on one signed 32-bit state, stepped with Schrage's
// decomposition so that no product leaves 32 bits. Each particle system owns one and sets
// it to its seed when it restarts, so two systems with the same seed draw the same values.
//
//   PSRandom random;
//   random.setState(123456789);
//   float r = random.Randf();   // in (0, 1] for any state in 1 .. 2^31 - 2
//   core::vector3df n = random.NRandVec(2.0f);
#pragma once

#include <cstdint>

#include "core/vector3d.h"

namespace strova {
namespace ps {

class PSRandom {
 public:
  PSRandom() : State(0) {}
  explicit PSRandom(int32_t state) : State(state) {}

  // Steps the state and returns it divided by 2^31 - 1 (in double, rounded to float).
  float Randf();

  // Three normal deviates of mean 0 and standard deviation scale, by the polar method
  // twice: draws a, b (repeated while the pair falls outside the unit disc or on its
  // centre), then c, d likewise; the deviate of d is not used.
  core::vector3df NRandVec(float scale);

  int32_t getState() const { return State; }
  void setState(int32_t state) { State = state; }

 private:
  int32_t State;
};

}  // namespace ps
}  // namespace strova
