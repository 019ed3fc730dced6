// The batch baker of a shader: it writes batched draws of materials using that shader into
// shared append buffers. Shaders and shader managers only create, keep, hand out and
// release bakers; the baking operations belong to the dynamic batcher that implements
// this interface.
#pragma once

#include "IReferenceCounted.h"

namespace strova {
namespace video {

class IBatchBaker : public IReferenceCounted {
 public:
  // Created straight into an intrusive pointer, which takes the first reference.
  IBatchBaker() : IReferenceCounted(0) {}
};

}  // namespace video
}  // namespace strova
