// Texture references as text, used by texture attributes: "path;name", the path that the
// driver's texture manager registered for the texture and the texture's own name.
//
// Both belong to the texture subsystem, which defines them (video/texture/TextureText.cpp).
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "video/ITexture.h"

namespace strova {
namespace video {
class IVideoDriver;
}

namespace io {

// Empty when the texture or the driver is null.
core::stringc toString(const boost::intrusive_ptr<video::ITexture>& texture, video::IVideoDriver* driver);
// Null when the driver is null or the text empty; otherwise the texture manager's
// getTexture (part before the first ';', part after it; the whole text as both without one).
boost::intrusive_ptr<video::ITexture> fromString(const core::stringc& text, video::IVideoDriver* driver);

}  // namespace io
}  // namespace strova
