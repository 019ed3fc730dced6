// A force acting on the particles of one system, held and ordered by the forces model.
// The owner key names where the force comes from (a force node's parameter block): two
// forces with the same key are the same force for removal. Forces apply in ascending
// priority.
#pragma once

#include <cstdint>

#include "ps/IParticleContext.h"

namespace strova {
namespace ps {

template <typename P>
class PForce {
 public:
  PForce(const void* ownerKey, int32_t priority) : OwnerKey(ownerKey), Priority(priority) {}
  virtual ~PForce() {}
  // Changes the particles of [first, last) for the context's time step.
  virtual void apply(P* first, P* last, IParticleContext<P>* context) = 0;

  const void* getOwnerKey() const { return OwnerKey; }
  int32_t getPriority() const { return Priority; }

 protected:
  const void* OwnerKey;
  int32_t Priority;
};

}  // namespace ps
}  // namespace strova
