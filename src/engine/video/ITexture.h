// Texture base of the engine (textures and images subsystem).
//
// So far this holds only what the engine core relies on: a texture is an
// IReferenceCounted object held through boost::intrusive_ptr. Texture attributes only
// hold, hand out and drop references. The texture subsystem gives the class its
// description, sampling state and data.
#pragma once

#include "IReferenceCounted.h"

namespace strova {
namespace video {

class ITexture : public IReferenceCounted {
 public:
  ~ITexture() override {}
};

}  // namespace video
}  // namespace strova
