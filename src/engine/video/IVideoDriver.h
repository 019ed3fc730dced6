// Video driver interface of the engine (video driver subsystem).
//
// So far this holds only what the engine core relies on: the driver is an
// IReferenceCounted object; attribute sets and texture and light attributes keep one
// reference to it and pass it to the texture text conversions. The video driver
// subsystem gives the interface its operations.
#pragma once

#include "IReferenceCounted.h"

namespace strova {
namespace video {

class IVideoDriver : public IReferenceCounted {
 public:
  ~IVideoDriver() override {}
};

}  // namespace video
}  // namespace strova
