// A force law (PGravity, PWind, PDeflector) as a force of the forces model: its owner key
// is the law's parameter block, its priority 0 for gravity and wind and 1 for the
// deflector, so deflectors act on velocities the pulls already changed. The deflector law
// keeps the plane's matrix of the previous step inside the proxy.
//
//   context.addPForce(new PForceProxy<SParticle, PGravity>(&node->getForceBlock()));
#pragma once

#include <cstdint>

#include "ps/PDeflector.h"
#include "ps/PForce.h"
#include "ps/PGravity.h"
#include "ps/PWind.h"

namespace strova {
namespace ps {

template <typename F>
struct SForcePriority {
  static const int32_t Value = 0;
};
template <>
struct SForcePriority<PDeflector> {
  static const int32_t Value = 1;
};

template <typename P, typename F>
class PForceProxy : public PForce<P> {
 public:
  template <typename Block>
  explicit PForceProxy(const Block* block) : PForce<P>(block, SForcePriority<F>::Value), Law(block) {}

  void apply(P* first, P* last, IParticleContext<P>* context) override {
    Law.apply(first, last, context->TimeStep, context->getPRand());
  }

  const F& getLaw() const { return Law; }

 private:
  F Law;
};

}  // namespace ps
}  // namespace strova
