// The particle library's random source: the Park-Miller minimal standard generator
// (multiplier 48271, modulus 2^31 - 1) on one signed 32-bit state, stepped with Schrage's
// decomposition so that no product leaves 32 bits. Each particle system owns one and sets
// it to its seed when it restarts, so two systems with the same seed draw the same values.
//
//   PSRandom random;
//   random.setState(123456789);
//   float r = random.Randf();   // in (0, 1] for any state in 1 .. 2^31 - 2
#pragma once

#include <cstdint>

namespace strova {
namespace ps {

class PSRandom {
 public:
  PSRandom() : State(0) {}
  explicit PSRandom(int32_t state) : State(state) {}

  // Steps the state and returns it divided by 2^31 - 1 (in double, rounded to float).
  float Randf();

  int32_t getState() const { return State; }
  void setState(int32_t state) { State = state; }

 private:
  int32_t State;
};

}  // namespace ps
}  // namespace strova
