/*
 * Stands in for the texture text conversions and records each call, so that a test can check what
 * was asked for and with which driver; the record lasts until it is reset.
 */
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
  // "p;n" gives the path p and the name n. The false passed to the pointer adopts the reference
  // taken in the TestTexture constructor; adding another would leak the texture.
  const size_t semicolon = s.find(';');
  // The new texture's own reference goes to the caller.
  if (semicolon == std::string::npos) return boost::intrusive_ptr<video::ITexture>(new xmltest::TestTexture(s, s), false);
  return boost::intrusive_ptr<video::ITexture>(
      new xmltest::TestTexture(s.substr(0, semicolon), s.substr(semicolon + 1)), false);
}

}  // namespace io
}  // namespace strova
