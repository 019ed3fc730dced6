/*
 * Derives all three text forms from the narrow getString, which, like setString, leaves the path
 * and name handling to the shared text helpers and the driver.
 */
#include "io/CTextureAttribute.h"

#include "core/stringConversion.h"
#include "video/texture/TextureText.h"

namespace strova {
namespace io {

CTextureAttribute::CTextureAttribute(const char* name, boost::intrusive_ptr<video::ITexture> value,
                                     video::IVideoDriver* driver)
    : IAttribute(name), Value(value), Driver(driver) {
  if (Driver) Driver->grab();
}

CTextureAttribute::~CTextureAttribute() {
  // Released by hand because members are destroyed after this body, which would let the texture go
  // only after the driver reference was dropped.
  Value.reset();
  if (Driver) Driver->drop();
}

core::stringc CTextureAttribute::getString() {
  if (!Value || !Driver) return core::stringc();
  return io::toString(Value, Driver);
}

core::stringw CTextureAttribute::getStringW() {
  if (!Value) return core::stringw();
  return core::stringc2stringw(getString());
}

void CTextureAttribute::getString(char* target, int bufferSize) {
  copyToBuffer(getString(), target, bufferSize);
}

void CTextureAttribute::setString(const char* text) {
  if (!text || !*text) return;
  setTexture(io::fromString(core::stringc(text), Driver));
}

}  // namespace io
}  // namespace strova
