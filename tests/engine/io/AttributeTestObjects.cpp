/*
 * Gives the attribute tests textures that are registered once per name in a driver's texture
 * manager, and lights whose number alive can be checked for leaks.
 */
#include "AttributeTestObjects.h"

#include "video/texture/CTextureManager.h"

namespace xmltest {

int TestLight::Alive = 0;

boost::intrusive_ptr<strova::video::ITexture> registerTexture(strova::video::IVideoDriver* driver,
                                                              const std::string& path, const std::string& name) {
  strova::video::CTextureManager* manager = driver->getTextureManager();
  const unsigned short id = manager->getTextureId(name.c_str());
  // An id of 0xffff means that the name is free. Otherwise the registered texture is returned and
  // path is not looked at.
  if (id != 0xffff) return manager->getTexture(id);
  strova::video::STextureDesc desc;
  desc.PixelFormat = strova::video::EPF_R8G8B8A8;
  boost::intrusive_ptr<strova::video::ITexture> texture = driver->createTexture(name.c_str(), desc);
  manager->addTexture(texture, desc.PixelFormat, path.c_str());
  return texture;
}

boost::intrusive_ptr<strova::video::CLight> makeLight() {
  boost::intrusive_ptr<strova::video::CLight> held(new TestLight());
  // TestLight takes a reference of its own in case its class starts at 0.
  if (held->getReferenceCount() > 1) held->drop();
  return held;
}

}  // namespace xmltest
