#include "TextureTextDouble.h"

#include "io/textureText.h"

namespace xmltest {

int TestLight::Alive = 0;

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
  // Textures start at count 0: the pointer takes the first reference.
  if (semicolon == std::string::npos) return boost::intrusive_ptr<video::ITexture>(new xmltest::TestTexture(s, s));
  return boost::intrusive_ptr<video::ITexture>(
      new xmltest::TestTexture(s.substr(0, semicolon), s.substr(semicolon + 1)));
}

}  // namespace io
}  // namespace strova
