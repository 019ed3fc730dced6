// One named, typed value of an attribute set, converting itself to and from every other
// value kind and text.
//
// Each class of the family holds one kind of value and answers the conversions that make
// sense for it; every other getter answers the fixed default of this base and every other
// setter is ignored. The text forms (getStringW, setString) are the value texts of the XML
// attribute files. Narrow text is widened byte by byte as signed 8-bit values, wide text
// is narrowed by keeping the low 8 bits of each character.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/line2d.h"
#include "core/line3d.h"
#include "core/plane3d.h"
#include "core/position2d.h"
#include "core/quaternion.h"
#include "core/rect.h"
#include "core/triangle3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "core/vector4d.h"
#include "io/EAttributes.h"
#include "video/CLight.h"
#include "video/ITexture.h"
#include "video/SColor.h"

namespace strova {
namespace io {

class IAttribute : public IReferenceCounted {
 public:
  explicit IAttribute(const char* name = nullptr) : IReferenceCounted(1), Name(name ? name : "") {}
  ~IAttribute() override {}

  virtual int getInt() { return 0; }
  virtual float getFloat() { return 0.0f; }
  virtual video::SColorf getColorf() { return video::SColorf(1.0f, 1.0f, 1.0f, 1.0f); }
  virtual video::SColor getColor() { return video::SColor(0xffffffffu); }
  // The wide text narrowed.
  virtual core::stringc getString();
  virtual core::stringw getStringW() { return core::stringw(); }
  virtual core::vector<core::stringw> getArray() { return core::vector<core::stringw>(); }
  virtual bool getBool() { return false; }
  virtual void getBinary(void* outData, int maxLength) {
    (void)outData;
    (void)maxLength;
  }
  virtual core::vector3d<float> getVector3d() { return core::vector3d<float>(); }
  virtual core::vector4d<float> getVector4d() { return core::vector4d<float>(); }
  virtual core::position2d<int> getPosition() { return core::position2d<int>(); }
  virtual core::rect<int> getRect() { return core::rect<int>(); }
  virtual core::quaternion getQuaternion() { return core::quaternion(); }
  virtual core::CMatrix4<float> getMatrix() { return core::CMatrix4<float>(); }
  virtual core::triangle3d<float> getTriangle() { return core::triangle3d<float>(); }
  virtual core::vector2d<float> getVector2d() { return core::vector2d<float>(); }
  virtual core::vector2d<int> getVector2di() { return core::vector2d<int>(); }
  virtual core::vector3d<int> getVector3di() { return core::vector3d<int>(); }
  virtual core::vector4d<int> getVector4di() { return core::vector4d<int>(); }
  virtual core::line2d<float> getLine2d() { return core::line2d<float>(0, 0, 1, 1); }
  virtual core::line2d<int> getLine2di() { return core::line2d<int>(0, 0, 1, 1); }
  virtual core::line3d<float> getLine3d() { return core::line3d<float>(0, 0, 0, 1, 1, 1); }
  virtual core::line3d<int> getLine3di() { return core::line3d<int>(0, 0, 0, 1, 1, 1); }
  virtual core::dimension2d<int> getDimension2d() { return core::dimension2d<int>(); }
  virtual core::aabbox3d<float> getBBox() { return core::aabbox3d<float>(-1, -1, -1, 1, 1, 1); }
  virtual core::plane3d<float> getPlane() { return core::plane3d<float>(0, 1, 0, -0.0f); }
  virtual boost::intrusive_ptr<video::ITexture> getTexture() { return nullptr; }
  virtual boost::intrusive_ptr<video::CLight> getLight() { return nullptr; }
  virtual const char* getEnum() { return nullptr; }
  virtual void* getUserPointer() { return nullptr; }

  virtual void setInt(int) {}
  virtual void setFloat(float) {}
  virtual void setString(const char*) {}
  // Narrows the text (null becomes empty) and hands it to the narrow setString.
  virtual void setString(const wchar_t* text);
  virtual void setArray(const core::vector<core::stringw>&) {}
  virtual void setColor(video::SColorf) {}
  virtual void setColor(video::SColor) {}
  virtual void setBool(bool) {}
  virtual void setBinary(void*, int) {}
  virtual void setVector2d(core::vector2d<float>) {}
  virtual void setVector3d(core::vector3d<float>) {}
  virtual void setVector4d(core::vector4d<float>) {}
  virtual void setPosition(core::position2d<int>) {}
  virtual void setRect(core::rect<int>) {}
  virtual void setQuaternion(core::quaternion) {}
  virtual void setMatrix(core::CMatrix4<float>) {}
  virtual void setTriangle(core::triangle3d<float>) {}
  virtual void setVector2di(core::vector2d<int>) {}
  virtual void setVector3di(core::vector3d<int>) {}
  virtual void setVector4di(core::vector4d<int>) {}
  virtual void setLine2d(core::line2d<float>) {}
  virtual void setLine2d(core::line2d<int>) {}
  virtual void setLine3d(core::line3d<float>) {}
  virtual void setLine3d(core::line3d<int>) {}
  virtual void setDimension2d(core::dimension2d<int>) {}
  virtual void setBBox(core::aabbox3d<float>) {}
  virtual void setPlane(core::plane3d<float>) {}
  virtual void setUserPointer(void*) {}
  // The value text and a null-terminated literal array.
  virtual void setEnum(const char*, const char* const*) {}
  virtual void setTexture(boost::intrusive_ptr<video::ITexture>) {}
  virtual void setLight(boost::intrusive_ptr<video::CLight>) {}

  virtual E_ATTRIBUTE_VALUE_TYPE getType() const = 0;
  // A static wide string: "int", "float", ... (the XML element name).
  virtual const wchar_t* getTypeString() const = 0;

  core::stringc Name;
  // Stored with the attribute by the set and never interpreted by it.
  bool CreationFlag = false;
};

// Copies text with its terminating zero into a caller's buffer of bufferSize characters,
// cut to fit; nothing is written when bufferSize is 0 or less.
void copyToBuffer(const core::stringc& text, char* buffer, int bufferSize);
void copyToBuffer(const core::stringw& text, wchar_t* buffer, int bufferSize);

}  // namespace io
}  // namespace strova
