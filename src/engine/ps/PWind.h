// Wind: the pull (PPull.h) moves positions, not velocities. Per particle the push is
// d * (a * dt); with turbulence above 0 three draws of the platform's lrand48, each scaled
// into [0, 1), add turbulence * frequency * dt along x, y and z (so turbulence only ever
// pushes towards positive axes). The particle then moves by push * dt. The scale parameter
// is kept for the node's attributes; the law does not read it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/CMatrix4.h"
#include "os/RandomSources.h"
#include "ps/PPull.h"
#include "ps/PSRandom.h"

namespace strova {
namespace ps {

// A wind force node's block: its absolute transformation, then its parameters.
struct SWindBlock {
  const core::CMatrix4<float>* Transformation;
  float Strength;
  float Decay;
  float Turbulence;
  float Frequency;
  float Scale;
  int32_t Type;  // 0 planar, else towards the origin
};

class PWind {
 public:
  explicit PWind(const SWindBlock* block) : Block(block) {}

  template <typename P>
  void apply(P* first, P* last, float dt, PSRandom& random) const {
    (void)random;
    const PPull pull(*Block->Transformation, Block->Type, Block->Strength, Block->Decay);
    const bool turbulent = Block->Turbulence > 0;
    const float gust = Block->Turbulence * (Block->Frequency * dt);
    core::vector3df d;
    for (P* p = first; p != last; ++p) {
      const float a = pull.at(p->Position, d);
      core::vector3df push = d * (a * dt);
      if (turbulent) {
        const float u1 = draw(), u2 = draw(), u3 = draw();
        push += core::vector3df(u1, u2, u3) * gust;
      }
      p->Position += push * dt;
    }
  }

  const SWindBlock* getBlock() const { return Block; }

 private:
  // An lrand48 result times 2^-31.
  static float draw() { return static_cast<float>(os::drawLrand48()) * (1.0f / 2147483648.0f); }

  const SWindBlock* Block;
};

}  // namespace ps
}  // namespace strova
