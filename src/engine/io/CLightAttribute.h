// A counted light reference. Its text is "light" while a light is held (the light itself
// is not written); setting text does nothing. Holds one reference to the driver.
#pragma once

#include "io/IAttribute.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace io {

class CLightAttribute : public IAttribute {
 public:
  CLightAttribute(const char* name, boost::intrusive_ptr<video::CLight> value,
                  video::IVideoDriver* driver);
  ~CLightAttribute() override;

  boost::intrusive_ptr<video::CLight> getLight() override { return Value; }
  bool getBool() override { return Value != nullptr; }
  // Always "light".
  core::stringc getString() override { return "light"; }
  // "light" with a light, empty without.
  core::stringw getStringW() override { return Value ? L"light" : L""; }
  void getString(char* target, int bufferSize);

  using IAttribute::setString;
  void setString(const char*) override {}
  void setLight(boost::intrusive_ptr<video::CLight> value) override { Value = value; }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_LIGHT; }
  const wchar_t* getTypeString() const override { return L"light"; }

  boost::intrusive_ptr<video::CLight> Value;
  video::IVideoDriver* Driver;
};

}  // namespace io
}  // namespace strova
