// A counted texture reference, named in text as "path;name" through the driver's texture
// manager. Holds one reference to the driver.
#pragma once

#include "io/IAttribute.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace io {

class CTextureAttribute : public IAttribute {
 public:
  CTextureAttribute(const char* name, boost::intrusive_ptr<video::ITexture> value,
                    video::IVideoDriver* driver);
  ~CTextureAttribute() override;

  boost::intrusive_ptr<video::ITexture> getTexture() override { return Value; }
  bool getBool() override { return Value != nullptr; }
  // "path;name"; empty without a texture or a driver.
  core::stringc getString() override;
  core::stringw getStringW() override;
  // getString into a buffer of bufferSize characters, cut to fit.
  void getString(char* target, int bufferSize);

  // A non-empty text sets the texture that the texture manager finds or loads for it; an
  // empty or null text leaves the attribute as it is.
  using IAttribute::setString;
  void setString(const char* text) override;
  void setTexture(boost::intrusive_ptr<video::ITexture> value) override { Value = value; }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_TEXTURE; }
  const wchar_t* getTypeString() const override { return L"texture"; }

  boost::intrusive_ptr<video::ITexture> Value;
  video::IVideoDriver* Driver;
};

}  // namespace io
}  // namespace strova
