// A fixed number of ints or floats (count and kind set at creation): the float and int
// lists, and the base of every vector, colour, rectangle, matrix, quaternion, box, plane,
// triangle and line attribute.
//
// Every fixed-size setter first clears all components, then writes the value's
// components in order while there is room; every getter reads them in the same order, a
// component beyond the count reading 0. Floats stored into an int list are truncated
// toward zero. The text is the components joined by ", "; reading text takes each number
// where a '-' or a digit starts, anything else being a separator.
#pragma once

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CNumbersAttribute : public IAttribute {
 public:
  // `count` components of the given kind, all 0.
  CNumbersAttribute(const char* name, unsigned count, bool isFloat);
  CNumbersAttribute(const char* name, const core::vector<float>& values);
  CNumbersAttribute(const char* name, const core::vector<int>& values);

  int getInt() override;
  float getFloat() override;
  bool getBool() override;
  video::SColorf getColorf() override;
  video::SColor getColor() override;
  core::stringc getString() override;
  core::stringw getStringW() override;
  core::vector3d<float> getVector3d() override;
  core::vector4d<float> getVector4d() override;
  core::position2d<int> getPosition() override;
  core::rect<int> getRect() override;
  core::quaternion getQuaternion() override;
  core::CMatrix4<float> getMatrix() override;
  core::triangle3d<float> getTriangle() override;
  core::vector2d<float> getVector2d() override;
  core::vector2d<int> getVector2di() override;
  core::vector3d<int> getVector3di() override;
  core::vector4d<int> getVector4di() override;
  core::line2d<float> getLine2d() override;
  core::line3d<float> getLine3d() override;
  core::aabbox3d<float> getBBox() override;
  core::plane3d<float> getPlane() override;

  void setInt(int value) override;
  void setFloat(float value) override;
  void setBool(bool value) override;
  using IAttribute::setString;
  void setString(const char* text) override;
  void setColor(video::SColorf color) override;
  void setColor(video::SColor color) override;
  void setVector2d(core::vector2d<float> v) override;
  void setVector3d(core::vector3d<float> v) override;
  void setVector4d(core::vector4d<float> v) override;
  void setPosition(core::position2d<int> v) override;
  void setRect(core::rect<int> v) override;
  void setQuaternion(core::quaternion v) override;
  void setMatrix(core::CMatrix4<float> v) override;
  void setTriangle(core::triangle3d<float> v) override;
  void setVector2di(core::vector2d<int> v) override;
  void setVector3di(core::vector3d<int> v) override;
  void setVector4di(core::vector4d<int> v) override;
  void setLine2d(core::line2d<float> v) override;
  void setLine2d(core::line2d<int> v) override;
  void setLine3d(core::line3d<float> v) override;
  using IAttribute::setLine3d;
  void setDimension2d(core::dimension2d<int> v) override;
  void setBBox(core::aabbox3d<float> v) override;
  void setPlane(core::plane3d<float> v) override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return IsFloat ? EAVT_FLOATLIST : EAVT_INTLIST; }
  const wchar_t* getTypeString() const override { return IsFloat ? L"floatlist" : L"intlist"; }

  virtual core::vector<float> getFloatArray();
  virtual core::vector<int> getIntArray();
  virtual void setBoundingBox(core::aabbox3d<float> v) { setBBox(v); }
  virtual void setTriangle3d(core::triangle3d<float> v) { setTriangle(v); }
  virtual void setVector2d(core::vector2d<int> v) { setVector2di(v); }
  // All components 0, then the first min(length, count) from the array.
  virtual void setFloatArray(const core::vector<float>& values);
  virtual void setIntArray(const core::vector<int>& values);
  virtual bool isNumberList() { return true; }
  virtual bool isFloat() { return IsFloat; }

  core::vector<int> ValueI;
  core::vector<float> ValueF;
  unsigned Count;
  bool IsFloat;

 protected:
  void reset();
  // Component i, when there is room; converted to the list's kind.
  void setF(unsigned i, float v);
  void setI(unsigned i, int v);
  float getF(unsigned i) const;
  int getI(unsigned i) const;
  void setFloats(const float* values, unsigned n);
  void setInts(const int* values, unsigned n);

  // Colours as ints: the packed SColor rotated left by 8 bits (alpha lowest).
  int getColorAsInt();
  void setColorFromInt(int value);
};

}  // namespace io
}  // namespace strova
