// Gravity: every particle's velocity grows by the pull (PPull.h) times the step time.
//
//   SGravityBlock block = {&node->getAbsoluteTransformation(), 9.8f, 0, 0};
//   PGravity(&block).apply(particles, particles + count, dt, random);
#pragma once

#include <cstdint>

#include "core/CMatrix4.h"
#include "ps/PPull.h"
#include "ps/PSRandom.h"

namespace strova {
namespace ps {

// A gravity force node's block: its absolute transformation, then its parameters.
struct SGravityBlock {
  const core::CMatrix4<float>* Transformation;
  float Strength;
  float Decay;
  int32_t Type;  // 0 planar, else towards the origin
};

class PGravity {
 public:
  explicit PGravity(const SGravityBlock* block) : Block(block) {}

  // Works on any particle record that opens with Position and Velocity.
  template <typename P>
  void apply(P* first, P* last, float dt, PSRandom& random) const {
    (void)random;
    const PPull pull(*Block->Transformation, Block->Type, Block->Strength, Block->Decay);
    core::vector3df d;
    for (P* p = first; p != last; ++p) {
      const float a = pull.at(p->Position, d);
      p->Velocity += d * (a * dt);
    }
  }

  const SGravityBlock* getBlock() const { return Block; }

 private:
  const SGravityBlock* Block;
};

}  // namespace ps
}  // namespace strova
