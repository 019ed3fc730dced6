// Texture references as text for the attribute system: "path;name", the file the texture
// manager loaded the texture from ("<null>" for none) and the texture's name.
#include <cstring>

#include "video/texture/TextureText.h"
#include "video/texture/CTextureManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace io {

core::stringc toString(const boost::intrusive_ptr<video::ITexture>& texture, video::IVideoDriver* driver) {
  if (!texture || !driver) return core::stringc();
  const video::CTextureManager* manager = driver->getTextureManager();
  const unsigned short id = texture->getID();
  const video::detail::texturemanager::STextureProperties* properties =
      manager && manager->getTexture(id) == texture ? manager->getTextureProperties(id) : nullptr;
  core::stringc text(properties && !properties->Path.empty() ? properties->Path.c_str() : "<null>");
  text += ";";
  text += texture->getName();
  return text;
}

boost::intrusive_ptr<video::ITexture> fromString(const core::stringc& text, video::IVideoDriver* driver) {
  if (!driver || text.empty()) return nullptr;
  video::CTextureManager* manager = driver->getTextureManager();
  if (!manager) return nullptr;
  const std::size_t separator = text.find(';');
  if (separator == core::stringc::npos) return manager->getTexture(text.c_str(), text.c_str());
  const core::stringc path = text.substr(0, separator);
  const core::stringc name = text.substr(separator + 1);
  return manager->getTexture(path.c_str(), name.c_str());
}

}  // namespace io
}  // namespace strova
