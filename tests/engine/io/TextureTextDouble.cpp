#include "TextureTextDouble.h"

#include "io/textureText.h"

namespace xmltest {

int TestLight::Alive = 0;

namespace {

template <typename T>
boost::intrusive_ptr<T> adopt(T* object) {
  boost::intrusive_ptr<T> held(object);
  if (held->getReferenceCount() > 1) held->drop();
  return held;
}

}  // namespace

boost::intrusive_ptr<strova::video::ITexture> makeTexture(const std::string& path, const std::string& name) {
  return adopt<strova::video::ITexture>(new TestTexture(path, name));
}

boost::intrusive_ptr<strova::video::CLight> makeLight() { return adopt<strova::video::CLight>(new TestLight()); }

STextureTextCalls& textureTextCalls() {
  static STextureTextCalls calls;
  return calls;
}

void resetTextureTextCalls() { textureTextCalls() = STextureTextCalls(); }

}  // namespace xmltest

namespace strova {
namespace io {

core::stringc toString(const boost::intrusive_ptr<video::ITexture>& texture, video::IVideoDriver* driver) {
  ++xmltest::textureTextCalls().ToString;
  if (!texture || !driver) return core::stringc();
  const xmltest::TestTexture* t = static_cast<const xmltest::TestTexture*>(texture.get());
  return core::stringc((t->Path + ";" + t->Name).c_str());
}

boost::intrusive_ptr<video::ITexture> fromString(const core::stringc& text, video::IVideoDriver* driver) {
  xmltest::textureTextCalls().FromString.push_back({std::string(text.c_str()), driver});
  if (!driver || text.empty()) return nullptr;
  const std::string s(text.c_str());
  const size_t semicolon = s.find(';');
  // The new texture's own reference goes to the caller.
  if (semicolon == std::string::npos) return xmltest::makeTexture(s, s);
  return xmltest::makeTexture(s.substr(0, semicolon), s.substr(semicolon + 1));
}

}  // namespace io
}  // namespace strova
