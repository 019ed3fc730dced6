/*
 * Counts the driver reference by hand, while the intrusive pointer counts the light.
 */
#include "io/CLightAttribute.h"

namespace strova {
namespace io {

CLightAttribute::CLightAttribute(const char* name, boost::intrusive_ptr<video::CLight> value,
                                 video::IVideoDriver* driver)
    : IAttribute(name), Value(value), Driver(driver) {
  if (Driver) Driver->grab();
}

CLightAttribute::~CLightAttribute() {
  // Members are destroyed only after this body, so without the reset the light reference would
  // outlast the driver reference.
  Value.reset();
  if (Driver) Driver->drop();
}

void CLightAttribute::getString(char* target, int bufferSize) {
  copyToBuffer(core::stringc(Value ? "light" : ""), target, bufferSize);
}

}  // namespace io
}  // namespace strova
