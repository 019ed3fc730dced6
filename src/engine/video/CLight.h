// Light source record of the engine (materials subsystem).
//
// So far this holds only what the engine core relies on: a light is an
// IReferenceCounted object held through boost::intrusive_ptr, destroyed when its last
// counted reference goes. Light attributes hold, hand out and drop references and touch
// nothing else of the light. The materials subsystem gives the class its fields.
#pragma once

#include "IReferenceCounted.h"

namespace strova {
namespace video {

class CLight : public IReferenceCounted {
 public:
  ~CLight() override {}
};

}  // namespace video
}  // namespace strova
