/*
 * Stores a fixed number of components in one of two vectors, ValueF or ValueI, as IsFloat selects,
 * and converts between that list and the engine's value types. Typed setters unpack a value into a
 * small array and pass it to setFloats or setInts, which clear the list and store through setF or
 * setI; most typed getters rebuild the value through getF or getI. Those four accessors hold the
 * bounds check and the int/float conversion, so the typed methods need not know the count or, for
 * the most part, the kind. The component order of a setter and its getter must stay the same.
 */
#include "io/CNumbersAttribute.h"

#include "core/fast_atof.h"
#include "core/numberText.h"
#include "core/stringConversion.h"

namespace strova {
namespace io {

CNumbersAttribute::CNumbersAttribute(const char* name, unsigned count, bool isFloat)
    : IAttribute(name), Count(count), IsFloat(isFloat) {
  // Count and IsFloat must be set before this call, since reset uses them to choose and size the
  // list.
  reset();
}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::vector<float>& values)
    : IAttribute(name), ValueF(values), Count(unsigned(values.size())), IsFloat(true) {}

CNumbersAttribute::CNumbersAttribute(const char* name, const core::vector<int>& values)
    : IAttribute(name), ValueI(values), Count(unsigned(values.size())), IsFloat(false) {}

// Sizes and zeroes just the list that IsFloat selects. The other list is left alone and may hold
// an earlier conversion, so it must not be read as the current value.
void CNumbersAttribute::reset() {
  if (IsFloat)
    ValueF.assign(Count, 0.0f);
  else
    ValueI.assign(Count, 0);
}

// Ignoring an index past the end is what lets the typed setters pass more components than the list
// has: setVector3d on a list of two stores X and Y and drops Z.
void CNumbersAttribute::setF(unsigned i, float v) {
  if (i >= Count) return;
  if (IsFloat)
    ValueF[i] = v;
  else
    ValueI[i] = core::truncateToInt(v);
}

void CNumbersAttribute::setI(unsigned i, int v) {
  if (i >= Count) return;
  if (IsFloat)
    ValueF[i] = float(v);
  else
    ValueI[i] = v;
}

// Reading past the end gives 0, so getVector3d on a list holding 4, 5 returns (4, 5, 0).
float CNumbersAttribute::getF(unsigned i) const {
  if (i >= Count) return 0.0f;
  return IsFloat ? ValueF[i] : float(ValueI[i]);
}

int CNumbersAttribute::getI(unsigned i) const {
  if (i >= Count) return 0;
  return IsFloat ? core::truncateToInt(ValueF[i]) : ValueI[i];
}

// Clearing first leaves the components past n at 0: two values written over 1, 2, 3, 4 leave the
// last two 0. The source must not be this attribute's own list, because reset would zero it before
// the copy.
void CNumbersAttribute::setFloats(const float* values, unsigned n) {
  reset();
  for (unsigned i = 0; i < n; ++i) setF(i, values[i]);
}

void CNumbersAttribute::setInts(const int* values, unsigned n) {
  reset();
  for (unsigned i = 0; i < n; ++i) setI(i, values[i]);
}

int CNumbersAttribute::getInt() { return getI(0); }

float CNumbersAttribute::getFloat() { return getF(0); }

// Looks at all components, unlike getInt and getFloat, which read the first alone: for 0, 5 this
// is true while getInt gives 0. An empty list is false.
bool CNumbersAttribute::getBool() {
  for (unsigned i = 0; i < Count; ++i) {
    if (IsFloat ? ValueF[i] != 0.0f : ValueI[i] != 0) return true;
  }
  return false;
}

// Float lists hold channels as 0 to 1, int lists as 0 to 255, hence the division: an int 51
// becomes 0.2. With three components the alpha reads 0.
video::SColorf CNumbersAttribute::getColorf() {
  if (IsFloat) return video::SColorf(getF(0), getF(1), getF(2), getF(3));
  return video::SColorf(getI(0) / 255.0f, getI(1) / 255.0f, getI(2) / 255.0f, getI(3) / 255.0f);
}

video::SColor CNumbersAttribute::getColor() {
  const video::SColorf c = getColorf();
  return video::SColor(video::SColorf::toByte(c.r * 255.0f), video::SColorf::toByte(c.g * 255.0f),
                       video::SColorf::toByte(c.b * 255.0f), video::SColorf::toByte(c.a * 255.0f));
}

core::stringc CNumbersAttribute::getString() {
  core::stringc out;
  for (unsigned i = 0; i < Count; ++i) {
    if (i) out += ", ";
    if (IsFloat)
      core::appendFloatText(out, ValueF[i]);
    else
      core::appendIntText(out, ValueI[i]);
  }
  return out;
}

core::stringw CNumbersAttribute::getStringW() {
  // The qualified call bypasses virtual dispatch: a derived class that overrides getString must
  // override this method too if both texts are to agree.
  return core::stringc2stringw(CNumbersAttribute::getString());
}

core::vector3d<float> CNumbersAttribute::getVector3d() {
  return core::vector3d<float>(getF(0), getF(1), getF(2));
}

core::vector4d<float> CNumbersAttribute::getVector4d() {
  return core::vector4d<float>(getF(0), getF(1), getF(2), getF(3));
}

core::position2d<int> CNumbersAttribute::getPosition() { return core::position2d<int>(getI(0), getI(1)); }

core::rect<int> CNumbersAttribute::getRect() {
  const int left = getI(0);
  const int top = getI(1);
  // A missing right or bottom edge falls back to left or top instead of 0, so a list holding 5, 7
  // gives an empty rectangle at (5, 7), not one stretching back to the origin.
  return core::rect<int>(left, top, Count >= 3 ? getI(2) : left, Count >= 4 ? getI(3) : top);
}

core::quaternion CNumbersAttribute::getQuaternion() {
  return core::quaternion(getF(0), getF(1), getF(2), getF(3));
}

core::CMatrix4<float> CNumbersAttribute::getMatrix() {
  core::CMatrix4<float> m;
  // Elements the list does not cover keep the value the matrix's default constructor gave them;
  // they are not read as 0 through getF.
  for (unsigned i = 0; i < Count && i < 16; ++i) m[i] = getF(i);
  return m;
}

core::triangle3d<float> CNumbersAttribute::getTriangle() {
  return core::triangle3d<float>(core::vector3d<float>(getF(0), getF(1), getF(2)),
                                 core::vector3d<float>(getF(3), getF(4), getF(5)),
                                 core::vector3d<float>(getF(6), getF(7), getF(8)));
}

core::vector2d<float> CNumbersAttribute::getVector2d() { return core::vector2d<float>(getF(0), getF(1)); }

core::vector2d<int> CNumbersAttribute::getVector2di() { return core::vector2d<int>(getI(0), getI(1)); }

core::vector3d<int> CNumbersAttribute::getVector3di() {
  return core::vector3d<int>(getI(0), getI(1), getI(2));
}

core::vector4d<int> CNumbersAttribute::getVector4di() {
  return core::vector4d<int>(getI(0), getI(1), getI(2), getI(3));
}

core::line2d<float> CNumbersAttribute::getLine2d() {
  return core::line2d<float>(getF(0), getF(1), getF(2), getF(3));
}

core::line3d<float> CNumbersAttribute::getLine3d() {
  return core::line3d<float>(getF(0), getF(1), getF(2), getF(3), getF(4), getF(5));
}

core::aabbox3d<float> CNumbersAttribute::getBBox() {
  return core::aabbox3d<float>(getF(0), getF(1), getF(2), getF(3), getF(4), getF(5));
}

core::plane3d<float> CNumbersAttribute::getPlane() {
  return core::plane3d<float>(getF(0), getF(1), getF(2), getF(3));
}

// Writes the value to every component, so no reset is needed; setFloat does the same, and 2.7 on
// an int list stores 2 throughout.
void CNumbersAttribute::setInt(int value) {
  for (unsigned i = 0; i < Count; ++i) setI(i, value);
}

void CNumbersAttribute::setFloat(float value) {
  for (unsigned i = 0; i < Count; ++i) setF(i, value);
}

void CNumbersAttribute::setBool(bool value) { setInt(value ? 1 : 0); }

// Clearing before the null check means that null text zeroes the list. For three components, "3,
// -4" gives 3, -4, 0.
void CNumbersAttribute::setString(const char* text) {
  reset();
  if (!text) return;
  const char* p = text;
  for (unsigned i = 0; i < Count; ++i) {
    while (*p && *p != '-' && !core::isDecimalDigit(*p)) ++p;
    // Text that ends early leaves the remaining components at the 0 set by reset.
    if (!*p) return;
    float value = 0.0f;
    p = core::fast_atof_move(p, value);
    // Numbers pass through a float even for an int list, so integers beyond 16777216 may be
    // rounded.
    setF(i, value);
  }
}

void CNumbersAttribute::setColor(video::SColorf c) {
  if (IsFloat) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    setFloats(v, 4);
  } else {
    // Scaled channels are truncated and not clamped: 0.5 is 127.5 and stores 127, while 2.0 stores
    // 510.
    const int v[4] = {core::truncateToInt(c.r * 255.0f), core::truncateToInt(c.g * 255.0f),
                      core::truncateToInt(c.b * 255.0f), core::truncateToInt(c.a * 255.0f)};
    setInts(v, 4);
  }
}

// The bytes are scaled to 0 to 1 for a float list and kept as they are for an int list, matching
// the ranges getColorf expects.
void CNumbersAttribute::setColor(video::SColor c) {
  if (IsFloat) {
    const float v[4] = {c.getRed() / 255.0f, c.getGreen() / 255.0f, c.getBlue() / 255.0f,
                        c.getAlpha() / 255.0f};
    setFloats(v, 4);
  } else {
    const int v[4] = {int(c.getRed()), int(c.getGreen()), int(c.getBlue()), int(c.getAlpha())};
    setInts(v, 4);
  }
}

void CNumbersAttribute::setVector2d(core::vector2d<float> v) {
  const float f[2] = {v.X, v.Y};
  setFloats(f, 2);
}

void CNumbersAttribute::setVector3d(core::vector3d<float> v) {
  const float f[3] = {v.X, v.Y, v.Z};
  setFloats(f, 3);
}

void CNumbersAttribute::setVector4d(core::vector4d<float> v) {
  const float f[4] = {v.X, v.Y, v.Z, v.W};
  setFloats(f, 4);
}

void CNumbersAttribute::setPosition(core::position2d<int> v) {
  const int n[2] = {v.X, v.Y};
  setInts(n, 2);
}

void CNumbersAttribute::setRect(core::rect<int> v) {
  const int n[4] = {v.UpperLeftCorner.X, v.UpperLeftCorner.Y, v.LowerRightCorner.X, v.LowerRightCorner.Y};
  setInts(n, 4);
}

void CNumbersAttribute::setQuaternion(core::quaternion v) {
  const float f[4] = {v.X, v.Y, v.Z, v.W};
  setFloats(f, 4);
}

void CNumbersAttribute::setMatrix(core::CMatrix4<float> v) {
  // The cast selects the const overload of pointer(), as the elements are only read.
  setFloats(static_cast<const core::CMatrix4<float>&>(v).pointer(), 16);
}

void CNumbersAttribute::setTriangle(core::triangle3d<float> v) {
  const float f[9] = {v.pointA.X, v.pointA.Y, v.pointA.Z, v.pointB.X, v.pointB.Y,
                      v.pointB.Z, v.pointC.X, v.pointC.Y, v.pointC.Z};
  setFloats(f, 9);
}

void CNumbersAttribute::setVector2di(core::vector2d<int> v) {
  const int n[2] = {v.X, v.Y};
  setInts(n, 2);
}

void CNumbersAttribute::setVector3di(core::vector3d<int> v) {
  const int n[3] = {v.X, v.Y, v.Z};
  setInts(n, 3);
}

void CNumbersAttribute::setVector4di(core::vector4d<int> v) {
  const int n[4] = {v.X, v.Y, v.Z, v.W};
  setInts(n, 4);
}

void CNumbersAttribute::setLine2d(core::line2d<float> v) {
  const float f[4] = {v.start.X, v.start.Y, v.end.X, v.end.Y};
  setFloats(f, 4);
}

void CNumbersAttribute::setLine2d(core::line2d<int> v) {
  const int n[4] = {v.start.X, v.start.Y, v.end.X, v.end.Y};
  setInts(n, 4);
}

void CNumbersAttribute::setLine3d(core::line3d<float> v) {
  const float f[6] = {v.start.X, v.start.Y, v.start.Z, v.end.X, v.end.Y, v.end.Z};
  setFloats(f, 6);
}

void CNumbersAttribute::setDimension2d(core::dimension2d<int> v) {
  const int n[2] = {v.Width, v.Height};
  setInts(n, 2);
}

void CNumbersAttribute::setBBox(core::aabbox3d<float> v) {
  const float f[6] = {v.MinEdge.X, v.MinEdge.Y, v.MinEdge.Z, v.MaxEdge.X, v.MaxEdge.Y, v.MaxEdge.Z};
  setFloats(f, 6);
}

// The normal comes first and D last, the order in which getPlane passes them on.
void CNumbersAttribute::setPlane(core::plane3d<float> v) {
  const float f[4] = {v.Normal.X, v.Normal.Y, v.Normal.Z, v.D};
  setFloats(f, 4);
}

// For an int list ValueF is only scratch space, rebuilt from ValueI on each call, so anything
// written to it directly is lost here. getIntArray mirrors this for float lists, truncating toward
// zero.
core::vector<float> CNumbersAttribute::getFloatArray() {
  if (!IsFloat) {
    ValueF.resize(Count);
    for (unsigned i = 0; i < Count; ++i) ValueF[i] = float(ValueI[i]);
  }
  return ValueF;
}

core::vector<int> CNumbersAttribute::getIntArray() {
  if (IsFloat) {
    ValueI.resize(Count);
    for (unsigned i = 0; i < Count; ++i) ValueI[i] = core::truncateToInt(ValueF[i]);
  }
  return ValueI;
}

void CNumbersAttribute::setFloatArray(const core::vector<float>& values) {
  // The smaller length keeps setFloats from reading past a short array; the components it does not
  // reach stay 0.
  setFloats(values.data(), values.size() < Count ? unsigned(values.size()) : Count);
}

void CNumbersAttribute::setIntArray(const core::vector<int>& values) {
  setInts(values.data(), values.size() < Count ? unsigned(values.size()) : Count);
}

int CNumbersAttribute::getColorAsInt() {
  const uint32_t c = getColor().color;
  // The shifts work on an unsigned value, so the top byte wraps to the bottom: 0x80112233 becomes
  // 0x11223380.
  return int(c << 8 | c >> 24);
}

void CNumbersAttribute::setColorFromInt(int value) {
  const uint32_t v = uint32_t(value);
  const float f[4] = {((v >> 8) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 24) & 0xff) / 255.0f,
                      (v & 0xff) / 255.0f};
  setFloats(f, 4);
}

}  // namespace io
}  // namespace strova
