/*
 * Checks the attribute classes by their answers as text. One helper makes a sample attribute of a
 * given kind, another reads it through a given getter, and a table holds the answers that differ
 * from the base's defaults. The setter cases start from the same samples and compare the narrow
 * text afterwards. The remaining tests cover colours, float and hex text, enumerations, textures,
 * lights, pointers and number lists in detail. Attributes made by the helper carry one reference,
 * which the test drops, and the driver has to outlive them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "AttributeTestObjects.h"
#include "core/stringConversion.h"
#include "io/CBBoxAttribute.h"
#include "io/CBinaryAttribute.h"
#include "io/CBoolAttribute.h"
#include "io/CColorAttribute.h"
#include "io/CColorfAttribute.h"
#include "io/CEnumAttribute.h"
#include "io/CFloatAttribute.h"
#include "io/CIntAttribute.h"
#include "io/CLightAttribute.h"
#include "io/CLine2dAttribute.h"
#include "io/CLine3dAttribute.h"
#include "io/CMatrixAttribute.h"
#include "io/CNumbersAttribute.h"
#include "io/CPlaneAttribute.h"
#include "io/CPosition2DAttribute.h"
#include "io/CQuaternionAttribute.h"
#include "io/CRectAttribute.h"
#include "io/CStringAttribute.h"
#include "io/CStringWArrayAttribute.h"
#include "io/CTextureAttribute.h"
#include "video/texture/TextureText.h"
#include "io/CTriangleAttribute.h"
#include "io/CUserPointerAttribute.h"
#include "io/CVector2DAttribute.h"
#include "io/CVector2DIAttribute.h"
#include "io/CVector3DAttribute.h"
#include "io/CVector3DIAttribute.h"
#include "io/CVector4DAttribute.h"
#include "io/CVector4DIAttribute.h"

using namespace strova;
using namespace strova::io;
using strova::core::vector;

namespace {

// The order is shared with kGetterNames, which is indexed by these values. G_COUNT must stay last,
// as it sizes that array and ends the loop over the getters.
enum G {
  G_INT, G_FLOAT, G_BOOL, G_STRING, G_STRINGW, G_COLORF, G_COLOR, G_VECTOR2D, G_VECTOR3D, G_VECTOR4D,
  G_POSITION, G_RECT, G_QUATERNION, G_MATRIX, G_TRIANGLE, G_VECTOR2DI, G_VECTOR3DI, G_VECTOR4DI,
  G_LINE2D, G_LINE2DI, G_LINE3D, G_LINE3DI, G_DIMENSION, G_BBOX, G_PLANE, G_TEXTURE, G_LIGHT, G_ENUM,
  G_USERPOINTER, G_ARRAY, G_BINARY, G_COUNT
};

// With the size fixed at G_COUNT, a name too many doesn't compile, but a missing one leaves a null
// pointer at the end, so a new getter needs its name here in the same place.
const char* const kGetterNames[G_COUNT] = {
    "int", "float", "bool", "string", "stringw", "colorf", "color", "vector2d", "vector3d", "vector4d",
    "position", "rect", "quaternion", "matrix", "triangle", "vector2di", "vector3di", "vector4di",
    "line2d", "line2di", "line3d", "line3di", "dimension", "bbox", "plane", "texture", "light", "enum",
    "userpointer", "array", "binary"};

std::string nums(std::initializer_list<double> values) {
  std::string out;
  char buffer[32];
  for (double v : values) {
    std::snprintf(buffer, sizeof(buffer), "%g", v);
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

std::string narrow(const core::stringw& w) { return core::stringw2stringc(w).c_str(); }

// One getter's answer as text, so that every cell of the matrix is compared alike.
std::string probe(IAttribute* a, G g) {
  // The cases cover each getter in G, so the "?" at the end is reached for G_COUNT alone and
  // matches no expected answer.
  switch (g) {
    case G_INT: return std::to_string(a->getInt());
    case G_FLOAT: return nums({a->getFloat()});
    case G_BOOL: return a->getBool() ? "true" : "false";
    case G_STRING: return a->getString().c_str();
    case G_STRINGW: return narrow(a->getStringW());
    case G_COLORF: { video::SColorf c = a->getColorf(); return nums({c.r, c.g, c.b, c.a}); }
    // Eight digits with leading zeros, so that an alpha of 0 stays visible, as in 00fd007e.
    case G_COLOR: { char b[16]; std::snprintf(b, sizeof(b), "%08x", a->getColor().color); return b; }
    case G_VECTOR2D: { auto v = a->getVector2d(); return nums({v.X, v.Y}); }
    case G_VECTOR3D: { auto v = a->getVector3d(); return nums({v.X, v.Y, v.Z}); }
    case G_VECTOR4D: { auto v = a->getVector4d(); return nums({v.X, v.Y, v.Z, v.W}); }
    case G_POSITION: { auto v = a->getPosition(); return nums({double(v.X), double(v.Y)}); }
    case G_RECT: {
      auto r = a->getRect();
      return nums({double(r.UpperLeftCorner.X), double(r.UpperLeftCorner.Y), double(r.LowerRightCorner.X),
                   double(r.LowerRightCorner.Y)});
    }
    case G_QUATERNION: { auto q = a->getQuaternion(); return nums({q.X, q.Y, q.Z, q.W}); }
    case G_MATRIX: {
      auto m = a->getMatrix();
      std::string out;
      // Each element is formatted by itself, since a braced list can't be filled from a loop, and
      // the spaces are added here.
      for (unsigned i = 0; i < 16; ++i) out += (i ? " " : "") + nums({m[i]});
      return out;
    }
    case G_TRIANGLE: {
      auto t = a->getTriangle();
      return nums({t.pointA.X, t.pointA.Y, t.pointA.Z, t.pointB.X, t.pointB.Y, t.pointB.Z, t.pointC.X,
                   t.pointC.Y, t.pointC.Z});
    }
    case G_VECTOR2DI: { auto v = a->getVector2di(); return nums({double(v.X), double(v.Y)}); }
    case G_VECTOR3DI: { auto v = a->getVector3di(); return nums({double(v.X), double(v.Y), double(v.Z)}); }
    case G_VECTOR4DI: {
      auto v = a->getVector4di();
      return nums({double(v.X), double(v.Y), double(v.Z), double(v.W)});
    }
    case G_LINE2D: { auto l = a->getLine2d(); return nums({l.start.X, l.start.Y, l.end.X, l.end.Y}); }
    case G_LINE2DI: {
      auto l = a->getLine2di();
      return nums({double(l.start.X), double(l.start.Y), double(l.end.X), double(l.end.Y)});
    }
    case G_LINE3D: {
      auto l = a->getLine3d();
      return nums({l.start.X, l.start.Y, l.start.Z, l.end.X, l.end.Y, l.end.Z});
    }
    case G_LINE3DI: {
      auto l = a->getLine3di();
      return nums({double(l.start.X), double(l.start.Y), double(l.start.Z), double(l.end.X), double(l.end.Y),
                   double(l.end.Z)});
    }
    case G_DIMENSION: { auto d = a->getDimension2d(); return nums({double(d.Width), double(d.Height)}); }
    case G_BBOX: {
      auto b = a->getBBox();
      return nums({b.MinEdge.X, b.MinEdge.Y, b.MinEdge.Z, b.MaxEdge.X, b.MaxEdge.Y, b.MaxEdge.Z});
    }
    case G_PLANE: { auto p = a->getPlane(); return nums({p.Normal.X, p.Normal.Y, p.Normal.Z, p.D}); }
    case G_TEXTURE: {
      auto t = a->getTexture();
      // The null check comes first because the next line asks the texture for its driver.
      if (!t) return "null";
      return io::toString(t, t->getDriver()).c_str();
    }
    case G_LIGHT: return a->getLight() ? "light" : "null";
    case G_ENUM: return a->getEnum() ? a->getEnum() : "null";
    case G_USERPOINTER: return a->getUserPointer() ? "set" : "null";
    case G_ARRAY: {
      std::string out;
      // The separator is written once there is text before it, so {x, y} gives "x|y", while an
      // empty first string leaves no trace.
      for (const core::stringw& s : a->getArray()) out += (out.empty() ? "" : "|") + narrow(s);
      return out;
    }
    case G_BINARY: {
      // The filling of 0xee tells bytes that the getter wrote from those it left alone: the two
      // sample bytes read as 0aff0000, zeros included, while a class without binary data leaves
      // eeeeeeee.
      unsigned char bytes[4] = {0xee, 0xee, 0xee, 0xee};
      a->getBinary(bytes, 4);
      char b[16];
      std::snprintf(b, sizeof(b), "%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
      return b;
    }
    case G_COUNT: break;
  }
  return "?";
}

// What the base answers for a conversion a class does not offer.
const std::map<G, std::string> kDefaults = {
    {G_INT, "0"}, {G_FLOAT, "0"}, {G_BOOL, "false"}, {G_STRING, ""}, {G_STRINGW, ""},
    {G_COLORF, "1 1 1 1"}, {G_COLOR, "ffffffff"}, {G_VECTOR2D, "0 0"}, {G_VECTOR3D, "0 0 0"},
    {G_VECTOR4D, "0 0 0 0"}, {G_POSITION, "0 0"}, {G_RECT, "0 0 0 0"}, {G_QUATERNION, "0 0 0 1"},
    {G_MATRIX, "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"}, {G_TRIANGLE, "0 0 0 0 0 0 0 0 0"}, {G_VECTOR2DI, "0 0"},
    {G_VECTOR3DI, "0 0 0"}, {G_VECTOR4DI, "0 0 0 0"}, {G_LINE2D, "0 0 1 1"}, {G_LINE2DI, "0 0 1 1"},
    {G_LINE3D, "0 0 0 1 1 1"}, {G_LINE3DI, "0 0 0 1 1 1"}, {G_DIMENSION, "0 0"}, {G_BBOX, "-1 -1 -1 1 1 1"},
    {G_PLANE, "0 1 0 -0"}, {G_TEXTURE, "null"}, {G_LIGHT, "null"}, {G_ENUM, "null"}, {G_USERPOINTER, "null"},
    {G_ARRAY, ""}, {G_BINARY, "eeeeeeee"},
};

// The list ends with a null pointer, which is how its length is known.
const char* const kLiterals[] = {"a", "b", nullptr};
// As hex text these two bytes are 0aff, the value expected wherever binary data is read or set
// below.
unsigned char kBytes[] = {10, 255};
// Its address alone is used, never its value.
int kPointee = 0;

// Holds the driver's first reference. Declared at the top of a test, it is destroyed after the
// attributes declared later, so those can still release their own hold on the driver.
struct SFixture {
  xmltest::TestDriver* driver = new xmltest::TestDriver();
  ~SFixture() { driver->drop(); }
};

// A fresh attribute of each kind holding its sample value.
IAttribute* make(const std::string& kind, video::IVideoDriver* driver) {
  // The caller gets an object with one reference and has to drop it; an unknown kind gives null.
  // The kind "stringw" is a label of this test for a string attribute made from wide text, not a
  // type of its own.
  if (kind == "int") return new CIntAttribute("a", 7);
  // As an int this reads -2: the fraction is cut off towards zero, not rounded down.
  if (kind == "float") return new CFloatAttribute("a", -2.75f);
  if (kind == "bool") return new CBoolAttribute("a", true);
  // Mixed text shows where each conversion stops: the int is 12, the float 12.5, and the bool
  // false. As hex it is taken in pairs, with the dot counting as 0: 12, 05, ab, and a last c
  // filled up to c0.
  if (kind == "string") return new CStringAttribute("a", "12.5abc");
  if (kind == "stringw") return new CStringAttribute("a", L"TRUE");
  if (kind == "binary") return new CBinaryAttribute("a", kBytes, 2);
  // The literal is found without regard to case, so "B" has the index 1 of "b", yet the text is
  // handed back as it was given.
  if (kind == "enum") return new CEnumAttribute("a", "B", kLiterals);
  if (kind == "stringwarray") return new CStringWArrayAttribute("a", vector<core::stringw>{L"x", L"y"});
  if (kind == "texture")
    return new CTextureAttribute("a", xmltest::registerTexture(driver, "p", "n"), driver);
  if (kind == "light")
    return new CLightAttribute("a", xmltest::makeLight(), driver);
  if (kind == "userPointer") return new CUserPointerAttribute("a", &kPointee);
  // The channels are red, green, blue and alpha, packed with red in the lowest byte: ff0080ff.
  // Rotated left by 8 bits this is 0080ffff, or 8454143, the int answer. The wide text has the
  // order alpha, red, green, blue: ffff8000.
  if (kind == "color") return new CColorAttribute("a", video::SColor(255, 128, 0, 255));
  // Turning a float channel into a byte multiplies by 255 and cuts off: 0.25 gives 63.75, so 3f,
  // 0.5 gives 7f and 0.75 gives bf. The int is again the packed colour rotated, bf7f3fff, which is
  // negative as a signed int.
  if (kind == "colorf") return new CColorfAttribute("a", video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
  if (kind == "vector2d") return new CVector2DAttribute("a", core::vector2d<float>(1.5f, -2.25f));
  // Read as a matrix, this kind gives an identity with the vector in elements 12 to 14, the
  // translation, where a colour, a position or a rectangle fills the elements from 0 on.
  if (kind == "vector3d") return new CVector3DAttribute("a", core::vector3d<float>(1.5f, -2.25f, 3.0f));
  if (kind == "vector4d") return new CVector4DAttribute("a", core::vector4d<float>(1, 2, 3, 4));
  if (kind == "vector2di") return new CVector2DIAttribute("a", core::vector2d<int>(3, -4));
  if (kind == "vector3di") return new CVector3DIAttribute("a", core::vector3d<int>(1, -1, 3));
  if (kind == "vector4di") return new CVector4DIAttribute("a", core::vector4d<int>(1, 2, 3, 4));
  if (kind == "position") return new CPosition2DAttribute("a", core::position2d<int>(5, 6));
  // Ints read as a float colour are divided by 255, so 10 gives 0.0392157, while the packed colour
  // takes them as bytes: 0a, 14, 1e and 28 from the lowest up, which is 281e140a.
  if (kind == "rect") return new CRectAttribute("a", core::rect<int>(10, 20, 30, 40));
  if (kind == "matrix") {
    // A new matrix is the identity, so setting these three elements makes a pure translation by
    // (1, 2, 3). Its rotation is still none, hence the quaternion 0 0 0 1.
    core::CMatrix4<float> m;
    m[12] = 1;
    m[13] = 2;
    m[14] = 3;
    return new CMatrixAttribute("a", m);
  }
  // A unit quaternion, as 0.36 + 0.64 = 1, turning about Z. Its matrix has 1 - 2 x 0.36 = 0.28 on
  // the diagonal and 2 x 0.6 x 0.8 = 0.96 beside it.
  if (kind == "quaternion") return new CQuaternionAttribute("a", core::quaternion(0, 0, 0.6f, 0.8f));
  if (kind == "box3d") return new CBBoxAttribute("a", core::aabbox3d<float>(-1, -2, -3, 4, 5, 6));
  if (kind == "plane") return new CPlaneAttribute("a", core::plane3d<float>(0, 0, 1, -5));
  // All three corners lie at Z = 2. The plane through them has the normal (0, 0, -1), and its D is
  // the negated product of normal and corner, -(-1 x 2) = 2.
  if (kind == "triangle")
    return new CTriangleAttribute("a", core::triangle3d<float>(core::vector3d<float>(0, 0, 2), core::vector3d<float>(1, 0, 2),
                                                               core::vector3d<float>(0, 1, 2)));
  if (kind == "line2d") return new CLine2dAttribute("a", core::line2d<float>(1, 2, 3, 4));
  if (kind == "line3d") return new CLine3dAttribute("a", core::line3d<float>(1, 2, 3, 4, 5, 6));
  // Three floats and no fixed meaning: as ints they are cut to 0, 1 and 2.
  if (kind == "floatlist") return new CNumbersAttribute("a", vector<float>{0.5f, 1.5f, 2.5f});
  if (kind == "intlist") return new CNumbersAttribute("a", vector<int>{1, 2});
  return nullptr;
}

// TypeValues walks this list by index beside its own list of types, so a kind added or moved here
// needs the same change there.
const char* const kKinds[] = {
    "int", "float", "bool", "string", "stringw", "binary", "enum", "stringwarray", "texture", "light",
    "userPointer", "color", "colorf", "vector2d", "vector3d", "vector4d", "vector2di", "vector3di",
    "vector4di", "position", "rect", "matrix", "quaternion", "box3d", "plane", "triangle", "line2d",
    "line3d", "floatlist", "intlist"};

// One row says that the kind, asked through the getter, answers the expected text, in the format
// that probe writes.
struct SCell {
  const char* kind;
  G getter;
  const char* expected;
};

// Every answer that differs from the base's default; every cell not listed must be the default.
const SCell kMatrix[] = {
    {"int", G_INT, "7"}, {"int", G_FLOAT, "7"}, {"int", G_BOOL, "true"}, {"int", G_STRING, "7"},
    {"int", G_STRINGW, "7"},
    {"float", G_INT, "-2"}, {"float", G_FLOAT, "-2.75"}, {"float", G_BOOL, "true"},
    {"float", G_STRING, "-2.75"}, {"float", G_STRINGW, "-2.75"},
    {"bool", G_INT, "1"}, {"bool", G_FLOAT, "1"}, {"bool", G_BOOL, "true"}, {"bool", G_STRING, "true"},
    {"bool", G_STRINGW, "true"},
    {"string", G_INT, "12"}, {"string", G_FLOAT, "12.5"}, {"string", G_STRING, "12.5abc"},
    {"string", G_STRINGW, "12.5abc"}, {"string", G_BINARY, "1205abc0"},
    {"stringw", G_BOOL, "true"}, {"stringw", G_STRING, "TRUE"}, {"stringw", G_STRINGW, "TRUE"},
    {"stringw", G_BINARY, "00000000"},
    {"binary", G_STRING, "0aff"}, {"binary", G_STRINGW, "0aff"}, {"binary", G_BINARY, "0aff0000"},
    {"enum", G_INT, "1"}, {"enum", G_FLOAT, "1"}, {"enum", G_BOOL, "true"}, {"enum", G_STRING, "B"},
    {"enum", G_STRINGW, "B"}, {"enum", G_ENUM, "B"},
    {"stringwarray", G_ARRAY, "x|y"},
    {"texture", G_BOOL, "true"}, {"texture", G_STRING, "p;n"}, {"texture", G_STRINGW, "p;n"},
    {"texture", G_TEXTURE, "p;n"},
    {"light", G_BOOL, "true"}, {"light", G_STRING, "light"}, {"light", G_STRINGW, "light"},
    {"light", G_LIGHT, "light"},
    {"userPointer", G_BOOL, "true"}, {"userPointer", G_USERPOINTER, "set"},
    // A colour: four floats; int is the packed colour rotated left by 8 bits.
    {"color", G_INT, "8454143"}, {"color", G_FLOAT, "8.45414e+06"}, {"color", G_BOOL, "true"},
    {"color", G_STRING, "1, 0.501961, 0, 1"}, {"color", G_STRINGW, "ffff8000"},
    {"color", G_COLORF, "1 0.501961 0 1"}, {"color", G_COLOR, "ff0080ff"}, {"color", G_VECTOR2D, "1 0.501961"},
    {"color", G_VECTOR3D, "1 0.501961 0"}, {"color", G_VECTOR4D, "1 0.501961 0 1"}, {"color", G_POSITION, "1 0"},
    {"color", G_RECT, "1 0 0 1"}, {"color", G_QUATERNION, "1 0.501961 0 1"},
    {"color", G_MATRIX, "1 0.501961 0 1 0 1 0 0 0 0 1 0 0 0 0 1"}, {"color", G_TRIANGLE, "1 0.501961 0 1 0 0 0 0 0"},
    {"color", G_VECTOR2DI, "1 0"}, {"color", G_VECTOR3DI, "1 0 0"}, {"color", G_VECTOR4DI, "1 0 0 1"},
    {"color", G_LINE2D, "1 0.501961 0 1"}, {"color", G_LINE3D, "1 0.501961 0 1 0 0"},
    {"color", G_BBOX, "1 0.501961 0 1 0 0"}, {"color", G_PLANE, "1 0.501961 0 1"},
    {"colorf", G_INT, "-1082179585"}, {"colorf", G_FLOAT, "-1.08218e+09"}, {"colorf", G_BOOL, "true"},
    {"colorf", G_STRING, "0.25, 0.5, 0.75, 1"}, {"colorf", G_STRINGW, "0.25, 0.5, 0.75, 1"},
    {"colorf", G_COLORF, "0.25 0.5 0.75 1"}, {"colorf", G_COLOR, "ffbf7f3f"}, {"colorf", G_VECTOR2D, "0.25 0.5"},
    {"colorf", G_VECTOR3D, "0.25 0.5 0.75"}, {"colorf", G_VECTOR4D, "0.25 0.5 0.75 1"},
    {"colorf", G_POSITION, "0 0"}, {"colorf", G_RECT, "0 0 0 1"}, {"colorf", G_QUATERNION, "0.25 0.5 0.75 1"},
    {"colorf", G_MATRIX, "0.25 0.5 0.75 1 0 1 0 0 0 0 1 0 0 0 0 1"},
    {"colorf", G_TRIANGLE, "0.25 0.5 0.75 1 0 0 0 0 0"}, {"colorf", G_VECTOR4DI, "0 0 0 1"},
    {"colorf", G_LINE2D, "0.25 0.5 0.75 1"}, {"colorf", G_LINE3D, "0.25 0.5 0.75 1 0 0"},
    {"colorf", G_BBOX, "0.25 0.5 0.75 1 0 0"}, {"colorf", G_PLANE, "0.25 0.5 0.75 1"},
    // A float vector of three: missing components read 0, ints are truncated.
    {"vector3d", G_INT, "1"}, {"vector3d", G_FLOAT, "1.5"}, {"vector3d", G_BOOL, "true"},
    {"vector3d", G_STRING, "1.5, -2.25, 3"}, {"vector3d", G_STRINGW, "1.5, -2.25, 3"},
    {"vector3d", G_COLORF, "1.5 -2.25 3 0"}, {"vector3d", G_COLOR, "00fd007e"},
    {"vector3d", G_VECTOR2D, "1.5 -2.25"}, {"vector3d", G_VECTOR3D, "1.5 -2.25 3"},
    {"vector3d", G_VECTOR4D, "1.5 -2.25 3 0"}, {"vector3d", G_POSITION, "1 -2"}, {"vector3d", G_RECT, "1 -2 3 -2"},
    {"vector3d", G_QUATERNION, "1.5 -2.25 3 0"}, {"vector3d", G_MATRIX, "1 0 0 0 0 1 0 0 0 0 1 0 1.5 -2.25 3 1"},
    {"vector3d", G_TRIANGLE, "1.5 -2.25 3 0 0 0 0 0 0"}, {"vector3d", G_VECTOR2DI, "1 -2"},
    {"vector3d", G_VECTOR3DI, "1 -2 3"}, {"vector3d", G_VECTOR4DI, "1 -2 3 0"},
    {"vector3d", G_LINE2D, "1.5 -2.25 3 0"}, {"vector3d", G_LINE3D, "1.5 -2.25 3 0 0 0"},
    {"vector3d", G_BBOX, "1.5 -2.25 3 0 0 0"}, {"vector3d", G_PLANE, "1.5 -2.25 3 0"},
    // An int list of four.
    {"rect", G_INT, "10"}, {"rect", G_FLOAT, "10"}, {"rect", G_BOOL, "true"}, {"rect", G_STRING, "10, 20, 30, 40"},
    {"rect", G_STRINGW, "10, 20, 30, 40"}, {"rect", G_COLORF, "0.0392157 0.0784314 0.117647 0.156863"},
    {"rect", G_COLOR, "281e140a"}, {"rect", G_VECTOR2D, "10 20"}, {"rect", G_VECTOR3D, "10 20 30"},
    {"rect", G_VECTOR4D, "10 20 30 40"}, {"rect", G_POSITION, "10 20"}, {"rect", G_RECT, "10 20 30 40"},
    {"rect", G_QUATERNION, "10 20 30 40"}, {"rect", G_MATRIX, "10 20 30 40 0 1 0 0 0 0 1 0 0 0 0 1"},
    {"rect", G_TRIANGLE, "10 20 30 40 0 0 0 0 0"}, {"rect", G_VECTOR2DI, "10 20"}, {"rect", G_VECTOR3DI, "10 20 30"},
    {"rect", G_VECTOR4DI, "10 20 30 40"}, {"rect", G_LINE2D, "10 20 30 40"}, {"rect", G_LINE3D, "10 20 30 40 0 0"},
    {"rect", G_BBOX, "10 20 30 40 0 0"}, {"rect", G_PLANE, "10 20 30 40"},
    // Each of the other number lists: its own value and the overrides.
    {"vector2d", G_VECTOR2D, "1.5 -2.25"}, {"vector2d", G_STRING, "1.5, -2.25"}, {"vector2d", G_RECT, "1 -2 1 -2"},
    {"vector4d", G_VECTOR4D, "1 2 3 4"}, {"vector4d", G_STRINGW, "1, 2, 3, 4"},
    {"vector2di", G_VECTOR2DI, "3 -4"}, {"vector2di", G_STRING, "3, -4"}, {"vector2di", G_VECTOR2D, "3 -4"},
    {"vector3di", G_VECTOR3DI, "1 -1 3"}, {"vector3di", G_STRING, "1, -1, 3"},
    {"vector4di", G_VECTOR4DI, "1 2 3 4"}, {"vector4di", G_COLOR, "04030201"},
    {"position", G_POSITION, "5 6"}, {"position", G_STRING, "5, 6"},
    {"position", G_MATRIX, "5 6 0 0 0 1 0 0 0 0 1 0 0 0 0 1"},
    {"matrix", G_MATRIX, "1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1"},
    {"matrix", G_STRING, "1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1"}, {"matrix", G_QUATERNION, "0 0 0 1"},
    {"quaternion", G_QUATERNION, "0 0 0.6 0.8"}, {"quaternion", G_STRING, "0, 0, 0.6, 0.8"},
    {"quaternion", G_MATRIX, "0.28 -0.96 0 0 0.96 0.28 0 0 0 0 1 0 0 0 0 1"},
    {"box3d", G_BBOX, "-1 -2 -3 4 5 6"}, {"box3d", G_STRING, "-1, -2, -3, 4, 5, 6"},
    {"box3d", G_LINE3D, "-1 -2 -3 4 5 6"},
    {"plane", G_PLANE, "0 0 1 -5"}, {"plane", G_STRING, "0, 0, 1, -5"}, {"plane", G_VECTOR3D, "0 0 1"},
    {"triangle", G_TRIANGLE, "0 0 2 1 0 2 0 1 2"}, {"triangle", G_PLANE, "0 0 -1 2"},
    {"triangle", G_STRING, "0, 0, 2, 1, 0, 2, 0, 1, 2"},
    {"line2d", G_LINE2D, "1 2 3 4"}, {"line2d", G_STRING, "1, 2, 3, 4"}, {"line2d", G_LINE2DI, "0 0 1 1"},
    {"line3d", G_LINE3D, "1 2 3 4 5 6"}, {"line3d", G_STRING, "1, 2, 3, 4, 5, 6"}, {"line3d", G_LINE3DI, "0 0 0 1 1 1"},
    {"floatlist", G_STRING, "0.5, 1.5, 2.5"}, {"floatlist", G_INT, "0"}, {"floatlist", G_VECTOR3DI, "0 1 2"},
    {"intlist", G_STRING, "1, 2"}, {"intlist", G_VECTOR3D, "1 2 0"},
};

// The number lists answer every fixed-size getter; the rows above list only some of
// them for the lesser kinds, so those kinds are checked on the listed cells alone.
bool fullyListed(const std::string& kind) {
  // For a kind in this list a missing row means that the default is expected, not that the cell is
  // skipped. Before adding a kind here, give it a row for each getter whose answer differs from
  // the default.
  static const char* const full[] = {"int", "float", "bool", "string", "stringw", "binary", "enum",
                                     "stringwarray", "texture", "light", "userPointer", "color",
                                     "colorf", "vector3d", "rect"};
  for (const char* k : full)
    if (kind == k) return true;
  return false;
}

}  // namespace

TEST(AttributeTypes, ConversionMatrix) {
  SFixture fixture;
  std::map<std::pair<std::string, G>, std::string> expected;
  // The rows go into a map, so a second row for the same kind and getter would silently replace
  // the first.
  for (const SCell& c : kMatrix) expected[{c.kind, c.getter}] = c.expected;
  for (const char* kind : kKinds) {
    IAttribute* a = make(kind, fixture.driver);
    ASSERT_NE(nullptr, a) << kind;
    // The label "stringw" has to be turned back into "string", the type name that both string
    // samples report.
    EXPECT_EQ(std::string(kind == std::string("stringw") ? "string" : kind), narrow(a->getTypeString()));
    // The address itself varies from run to run.
    expected[{"userPointer", G_INT}] =
        std::to_string(int(uint32_t(reinterpret_cast<uintptr_t>(&kPointee))));
    for (int g = 0; g < G_COUNT; ++g) {
      auto it = expected.find({kind, G(g)});
      // A cell without a row is passed over for the partly listed kinds; for the others the next
      // line takes the default.
      if (it == expected.end() && !fullyListed(kind)) continue;
      const std::string want = it != expected.end() ? it->second : kDefaults.at(G(g));
      EXPECT_EQ(want, probe(a, G(g))) << kind << " as " << kGetterNames[g];
    }
    a->drop();
  }
  // All attributes have been dropped by now, so a light still alive would mean that the light
  // attribute kept or leaked a reference.
  EXPECT_EQ(0, xmltest::TestLight::Alive);
}

TEST(AttributeTypes, TypeValues) {
  SFixture fixture;
  // Entry i belongs to kKinds[i]. EAVT_STRING stands twice because "string" and "stringw" are the
  // same type made from narrow and from wide text.
  const E_ATTRIBUTE_VALUE_TYPE types[] = {
      EAVT_INT, EAVT_FLOAT, EAVT_BOOL, EAVT_STRING, EAVT_STRING, EAVT_BINARY, EAVT_ENUM, EAVT_STRINGWARRAY,
      EAVT_TEXTURE, EAVT_LIGHT, EAVT_USERPOINTER, EAVT_COLOR, EAVT_COLORF, EAVT_VECTOR2D, EAVT_VECTOR3D,
      EAVT_VECTOR4D, EAVT_VECTOR2DI, EAVT_VECTOR3DI, EAVT_VECTOR4DI, EAVT_POSITION, EAVT_RECT, EAVT_MATRIX,
      EAVT_QUATERNION, EAVT_BOX3D, EAVT_PLANE, EAVT_TRIANGLE, EAVT_LINE2D, EAVT_LINE3D, EAVT_FLOATLIST,
      EAVT_INTLIST};
  for (size_t i = 0; i < sizeof(types) / sizeof(types[0]); ++i) {
    IAttribute* a = make(kKinds[i], fixture.driver);
    EXPECT_EQ(types[i], a->getType()) << kKinds[i];
    a->drop();
  }
  // These two numbers are pinned, so putting a new type in front of either one makes the test
  // fail.
  EXPECT_EQ(28, EAVT_USERPOINTER);
  EXPECT_EQ(30, EAVT_UNKNOWN);
}

// Setters: each action on a fresh sample attribute, then its narrow text.
TEST(AttributeTypes, SettersConvertIntoTheHeldKind) {
  SFixture fixture;
  // The setter runs on the sample value from make, so a call without effect shows that sample:
  // setBool(false) leaves the int at 7, a line of ints leaves the float vector as it was, and text
  // leaves the light alone.
  struct SCase {
    // Numbers in text are read as far as they go: "  -42xyz" gives -42, "abc" gives 0, and
    // 99999999999 stops at the largest int. For a float an exponent counts only after a decimal
    // point, so "2e3" is 2 but "2.5e3" is 2500.
    const char* kind;
    // A number list keeps its length: "1, 2" on three floats gives 1, 2, 0, and a fourth number is
    // dropped. Its text is scanned for numbers in a simpler way: ".5" is found as 5, while "-.5"
    // is -0.5, and "1e-06, 2" falls apart into 1, -6 and 2.
    std::function<void(IAttribute*)> set;
    // Colour text is read from the left as alpha, red, green, blue, so "80" sets alpha to 128 /
    // 255 = 0.501961 and the rest to 0. For an enumeration a number outside the list gives an
    // empty text, but a text that isn't a literal is kept.
    const char* text;
  } cases[] = {
      {"int", [](IAttribute* a) { a->setFloat(-2.9f); }, "-2"},
      {"int", [](IAttribute* a) { a->setString("  -42xyz"); }, "-42"},
      {"int", [](IAttribute* a) { a->setString("abc"); }, "0"},
      {"int", [](IAttribute* a) { a->setString(L"99999999999"); }, "2147483647"},
      {"int", [](IAttribute* a) { a->setBool(false); }, "7"},
      {"float", [](IAttribute* a) { a->setString(".5"); }, "0.5"},
      {"float", [](IAttribute* a) { a->setString("-.5"); }, "-0.5"},
      {"float", [](IAttribute* a) { a->setString("2e3"); }, "2"},
      {"float", [](IAttribute* a) { a->setString("2.5e3"); }, "2500"},
      {"float", [](IAttribute* a) { a->setInt(3); }, "3"},
      {"float", [](IAttribute* a) { a->setFloat(1000000.0f); }, "1e+06"},
      {"float", [](IAttribute* a) { a->setFloat(0.000001f); }, "1e-06"},
      {"float", [](IAttribute* a) { a->setFloat(123456.7f); }, "123457"},
      {"bool", [](IAttribute* a) { a->setString("True"); }, "false"},
      {"bool", [](IAttribute* a) { a->setString(L"true"); }, "true"},
      {"bool", [](IAttribute* a) { a->setInt(5); }, "true"},
      {"bool", [](IAttribute* a) { a->setFloat(0.0f); }, "false"},
      {"string", [](IAttribute* a) { a->setInt(-5); }, "-5"},
      {"string", [](IAttribute* a) { a->setFloat(0.25f); }, "0.25"},
      {"string", [](IAttribute* a) { a->setBinary(kBytes, 2); }, "0aff"},
      {"string", [](IAttribute* a) { a->setString(L"wide"); }, "wide"},
      {"stringw", [](IAttribute* a) { a->setInt(12); }, "12"},
      {"stringw", [](IAttribute* a) { a->setString("narrow"); }, "narrow"},
      {"stringw", [](IAttribute* a) { a->setBinary(kBytes, 2); }, "TRUE"},  // hex goes to the narrow text
      {"enum", [](IAttribute* a) { a->setInt(2); }, ""},
      {"enum", [](IAttribute* a) { a->setInt(-1); }, ""},
      {"enum", [](IAttribute* a) { a->setInt(1); }, "b"},
      {"enum", [](IAttribute* a) { a->setFloat(0.9f); }, "a"},
      {"enum", [](IAttribute* a) { a->setString("c"); }, "c"},
      {"vector3d", [](IAttribute* a) { a->setString("1, 2"); }, "1, 2, 0"},
      {"vector3d", [](IAttribute* a) { a->setString("1 2 3 4"); }, "1, 2, 3"},
      {"vector3d", [](IAttribute* a) { a->setString(""); }, "0, 0, 0"},
      {"vector3d", [](IAttribute* a) { a->setString(L"(1;2;3)"); }, "1, 2, 3"},
      {"vector3d", [](IAttribute* a) { a->setString("+1 .5 -.5"); }, "1, 5, -0.5"},
      {"vector3d", [](IAttribute* a) { a->setString("1e-06, 2"); }, "1, -6, 2"},
      {"vector3d", [](IAttribute* a) { a->setInt(3); }, "3, 3, 3"},
      {"vector3d", [](IAttribute* a) { a->setBool(true); }, "1, 1, 1"},
      {"vector3d", [](IAttribute* a) { a->setColor(video::SColorf(0.5f, 0.25f, 1.0f, 0.75f)); }, "0.5, 0.25, 1"},
      {"vector3d", [](IAttribute* a) { a->setRect(core::rect<int>(1, 2, 3, 4)); }, "1, 2, 3"},
      {"vector3d", [](IAttribute* a) { a->setMatrix(core::CMatrix4<float>()); }, "1, 0, 0"},
      {"vector3d", [](IAttribute* a) { a->setVector2d(core::vector2d<float>(7, 8)); }, "7, 8, 0"},
      {"vector3d", [](IAttribute* a) { a->setLine3d(core::line3d<int>(1, 2, 3, 4, 5, 6)); }, "1.5, -2.25, 3"},
      {"vector3d", [](IAttribute* a) { a->setDimension2d(core::dimension2d<int>(4, 5)); }, "4, 5, 0"},
      {"vector3di", [](IAttribute* a) { a->setString("1.9, -1.9, 3"); }, "1, -1, 3"},
      {"vector3di", [](IAttribute* a) { a->setVector3d(core::vector3d<float>(1.9f, -1.9f, 2.5f)); }, "1, -1, 2"},
      {"vector3di", [](IAttribute* a) { a->setColor(video::SColor(1, 2, 3, 4)); }, "1, 2, 3"},
      {"vector3di", [](IAttribute* a) { a->setColor(video::SColorf(0.5f, 1.0f, 0.0f, 0.0f)); }, "127, 255, 0"},
      {"vector3di", [](IAttribute* a) { a->setFloat(-7.5f); }, "-7, -7, -7"},
      {"vector2d", [](IAttribute* a) { a->setString(".5, .25"); }, "5, 25"},
      {"vector2d", [](IAttribute* a) { a->setString("-.5"); }, "-0.5, 0"},
      {"rect", [](IAttribute* a) { a->setString("10, 20"); }, "10, 20, 0, 0"},
      {"rect", [](IAttribute* a) { a->setPosition(core::position2d<int>(-1, -2)); }, "-1, -2, 0, 0"},
      {"matrix", [](IAttribute* a) { a->setVector3d(core::vector3d<float>(1, 2, 3)); },
       "1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"},
      {"box3d", [](IAttribute* a) { a->setTriangle(core::triangle3d<float>()); }, "0, 0, 0, 0, 0, 0"},
      {"plane", [](IAttribute* a) { a->setQuaternion(core::quaternion(1, 2, 3, 4)); }, "1, 2, 3, 4"},
      {"line2d", [](IAttribute* a) { a->setLine2d(core::line2d<int>(5, 6, 7, 8)); }, "5, 6, 7, 8"},
      {"colorf", [](IAttribute* a) { a->setColor(video::SColor(0, 0, 255, 255)); }, "0, 0, 1, 1"},
      {"color", [](IAttribute* a) { a->setString("ffff8000"); }, "1, 0.501961, 0, 1"},
      {"color", [](IAttribute* a) { a->setString(L"FFFF8000"); }, "1, 0.501961, 0, 1"},
      {"color", [](IAttribute* a) { a->setString("80"); }, "0, 0, 0, 0.501961"},
      {"color", [](IAttribute* a) { a->setInt(0x0080ffff); }, "1, 0.501961, 0, 1"},
      {"color", [](IAttribute* a) { a->setFloat(255.0f); }, "0, 0, 0, 1"},
      {"light", [](IAttribute* a) { a->setString("x"); }, "light"},
      {"binary", [](IAttribute* a) { a->setString(L"ABC"); }, "ABC"},
      {"intlist", [](IAttribute* a) { a->setString("5 6 7"); }, "5, 6"},
      {"floatlist", [](IAttribute* a) { a->setVector4d(core::vector4d<float>(1, 2, 3, 4)); }, "1, 2, 3"},
  };
  for (const SCase& c : cases) {
    // A new attribute for each case, so that one setter's result can't hide in the next.
    IAttribute* a = make(c.kind, fixture.driver);
    c.set(a);
    // The narrow text is compared even where the setter took wide text, so these cases pass
    // through the conversion between the two as well.
    EXPECT_EQ(std::string(c.text), a->getString().c_str()) << c.kind;
    a->drop();
  }
}

TEST(AttributeTypes, ColorIntRoundTripsForEveryChannelValue) {
  for (unsigned v = 0; v < 256; ++v) {
    // Since 7 and 13 are odd, multiplying by them modulo 256 hits each value once. Over the loop
    // all four channels therefore run through 0 to 255, each in another order.
    const video::SColor color(v, 255 - v, (v * 7) & 255, (v * 13) & 255);
    CColorAttribute a("c", color);
    EXPECT_EQ(color.color, a.getColor().color) << v;
    const int packed = a.getInt();
    // Red, the lowest byte, moves up by one place and alpha comes round to the bottom. setInt has
    // to undo exactly this rotation.
    EXPECT_EQ(int(color.color << 8 | color.color >> 24), packed);
    CColorAttribute b("c", video::SColor(0));
    b.setInt(packed);
    EXPECT_EQ(color.color, b.getColor().color) << v;
    // The wide text is used because it is the hex form that setString reads; the narrow text of a
    // colour is four floats.
    b.setString(a.getStringW().c_str());
    EXPECT_EQ(color.color, b.getColor().color) << v;
  }
}

TEST(AttributeTypes, FloatTextEqualsTheOutputStream) {
  // The values surround the points where the format changes: 999999 is written in full but 1000000
  // as 1e+06, and 0.0001 in full but 0.00001 as 1e-05. The largest float and the smallest normal
  // one are there too.
  const float values[] = {0.0f, 1.0f, 0.5f, -0.25f, 1000000.0f, 999999.0f, 0.0001f, 0.00001f, 123.456f,
                          3.4028235e38f, 1.17549435e-38f, -1e-20f, 2.5e7f, 1.0f / 3.0f, 100.0f, 65536.5f};
  for (float v : values) {
    // A stream left at its defaults writes six significant digits, the form that attribute text
    // must have, alone or in a list joined by ", ".
    std::ostringstream expected;
    expected << double(v);
    CFloatAttribute a("f", v);
    EXPECT_EQ(expected.str(), a.getString().c_str()) << v;
    CVector2DAttribute vec("v", core::vector2d<float>(v, v));
    EXPECT_EQ(expected.str() + ", " + expected.str(), vec.getString().c_str());
  }
}

TEST(AttributeTypes, BinaryHexText) {
  CBinaryAttribute a("b", kBytes, 2);
  EXPECT_EQ(std::string("0aff"), a.getString().c_str());
  // max is the room in the buffer. Text shorter than that is filled up with zero bytes, longer
  // text is cut, and with 0 or a negative max nothing is written, so the 0xee bytes stay.
  struct SCase {
    const char* text;
    int max;
    // Pairs of digits make bytes: "abc" is ab = 171 and c0 = 192, the missing digit counting as 0.
    // Characters other than lower-case hex digits count as 0 too, so "0AFF" gives zeros and "zz12"
    // gives 0 and 0x12.
    unsigned char bytes[4];
  } cases[] = {
      {"0AFF", 4, {0, 0, 0, 0}},
      {"abc", 4, {171, 192, 0, 0}},
      {"0aff0a", 2, {10, 255, 0xee, 0xee}},
      {"zz12", 4, {0, 0x12, 0, 0}},
      {"ff", 0, {0xee, 0xee, 0xee, 0xee}},
      {"ff", -3, {0xee, 0xee, 0xee, 0xee}},
  };
  for (const SCase& c : cases) {
    a.setString(c.text);
    unsigned char out[4] = {0xee, 0xee, 0xee, 0xee};
    a.getBinary(out, c.max);
    EXPECT_EQ(0, std::memcmp(c.bytes, out, 4)) << c.text;
  }
  // Null data with a length of 5 must give an empty value and not be read.
  a.setBinary(nullptr, 5);
  EXPECT_EQ(std::string(""), a.getString().c_str());
}

TEST(AttributeTypes, EnumerationLiterals) {
  CEnumAttribute e("e", "B", kLiterals);
  EXPECT_EQ(1, e.getInt());
  e.setString("c");
  // A text outside the list is kept as the value, but its index is -1, which the bool on the next
  // line counts as true.
  EXPECT_EQ(-1, e.getInt());
  EXPECT_TRUE(e.getBool());  // -1 is not zero
  const char* const more[] = {"c", nullptr};
  // The new literal joins a and b instead of replacing them: the list grows to three and "C" finds
  // "c" at index 2.
  e.setEnum("C", more);
  EXPECT_EQ(2, e.getInt());
  EXPECT_EQ(3u, e.EnumLiterals.size());
  // A null list leaves the literals as they are, so "a" is still found at 0.
  e.setEnum("a", nullptr);
  EXPECT_EQ(0, e.getInt());
  // A null value reads back as an empty string, not as null, and has no index.
  CEnumAttribute empty("e", nullptr, nullptr);
  EXPECT_EQ(-1, empty.getInt());
  EXPECT_STREQ("", empty.getEnum());
}

TEST(AttributeTypes, WideAndNarrowTextConversion) {
  CStringAttribute narrowAttr("s", "\xe9t\xe9");
  const core::stringw w = narrowAttr.getStringW();
  ASSERT_EQ(3u, w.size());
  EXPECT_EQ(wchar_t(-23), w[0]);  // 0xE9 as a signed byte
  CStringAttribute wideAttr("s", L"\u0141x");
  // Narrowing keeps the low byte of each character: U+0141 becomes 0x41, the letter A.
  EXPECT_EQ(std::string("\x41x"), wideAttr.getString().c_str());
  CIntAttribute i("i", 0);
  i.setString(static_cast<const wchar_t*>(nullptr));
  EXPECT_EQ(0, i.getInt());
  // Null empties the text that was there, as an empty string would.
  narrowAttr.setString(static_cast<const char*>(nullptr));
  EXPECT_EQ(std::string(""), narrowAttr.getString().c_str());
}

TEST(AttributeTypes, TexturesThroughTheDriver) {
  SFixture fixture;
  CTextureAttribute t("t", nullptr, fixture.driver);
  // One reference is the fixture's and one is the attribute's, which holds the driver even without
  // a texture.
  EXPECT_EQ(2, fixture.driver->getReferenceCount());
  EXPECT_EQ(std::string(""), t.getString().c_str());
  EXPECT_TRUE(t.getStringW().empty());
  // Without a ';' the whole text is the path and the name.
  boost::intrusive_ptr<video::ITexture> whole = xmltest::registerTexture(fixture.driver, "whole", "whole");
  t.setString("whole");
  EXPECT_EQ(whole, t.getTexture());
  EXPECT_EQ(std::string("whole;whole"), t.getString().c_str());
  boost::intrusive_ptr<video::ITexture> a = xmltest::registerTexture(fixture.driver, "path/a.png", "a");
  // The part behind the semicolon is the name under which the texture was registered, so the
  // registered object itself comes back and not a copy.
  t.setString(L"path/a.png;a");
  EXPECT_EQ(a, t.getTexture());
  EXPECT_EQ(std::string("path/a.png;a"), narrow(t.getStringW()));
  char buffer[8];
  // Eight bytes have room for seven characters and the terminator, so "path/a.png;a" ends after
  // "path/a.".
  t.getString(buffer, sizeof(buffer));
  EXPECT_STREQ("path/a.", buffer);  // cut to the buffer
  t.setString("");  // an empty text changes nothing
  EXPECT_EQ(a, t.getTexture());
  EXPECT_TRUE(t.getBool());
  // The test's own pointer is released first so that the count below can be told exactly.
  a.reset();
  boost::intrusive_ptr<video::ITexture> held = t.getTexture();
  EXPECT_EQ(3, held->getReferenceCount());  // the registry, the attribute and held
  t.setTexture(nullptr);
  EXPECT_EQ(2, held->getReferenceCount());
  // A texture without a driver can't be turned into text, so the answer is empty although a
  // texture is held.
  CTextureAttribute noDriver("t", held, nullptr);
  EXPECT_EQ(std::string(""), noDriver.getString().c_str());
}

TEST(AttributeTypes, LightsAndUserPointers) {
  SFixture fixture;
  {
    CLightAttribute l("l", nullptr, fixture.driver);
    // With no light set, the three text getters differ: the narrow one still says "light", the
    // wide one is empty, and the one with a buffer writes an empty string over the old contents.
    EXPECT_EQ(std::string("light"), l.getString().c_str());
    EXPECT_TRUE(l.getStringW().empty());
    char buffer[8] = "junk";
    l.getString(buffer, sizeof(buffer));
    EXPECT_STREQ("", buffer);
    boost::intrusive_ptr<video::CLight> light = xmltest::makeLight();
    l.setLight(light);
    EXPECT_EQ(2, light->getReferenceCount());
    // A size of 3 leaves room for two characters and the terminator.
    l.getString(buffer, 3);
    EXPECT_STREQ("li", buffer);
    // After this the attribute holds the last reference, so the light lives on until the block
    // ends.
    light.reset();
    EXPECT_EQ(1, xmltest::TestLight::Alive);
  }
  EXPECT_EQ(0, xmltest::TestLight::Alive);
  // The attribute gave back its hold on the driver when the block ended, leaving the fixture's
  // reference.
  EXPECT_EQ(1, fixture.driver->getReferenceCount());

  CUserPointerAttribute p("p", nullptr);
  p.setString("0x1234abCD");
  EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(0x1234abcd)), p.getUserPointer());
  EXPECT_EQ(0x1234abcd, p.getInt());
  // Text without the 0x prefix, without a hex digit after it, or null changes nothing, so the
  // address set before must still be there.
  p.setString("1234");
  p.setString("0xg");
  p.setString(static_cast<const char*>(nullptr));
  EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(0x1234abcd)), p.getUserPointer());
  int object = 0;
  p.setUserPointer(&object);
  // Room for 0x and the 16 digits of a 64-bit address with space to spare. A shorter buffer would
  // cut the text, and reading it back would give another pointer.
  char text[32];
  p.getString(text, sizeof(text));
  CUserPointerAttribute q("q", nullptr);
  q.setString(text);
  EXPECT_EQ(&object, q.getUserPointer());  // the whole 64-bit address
  EXPECT_TRUE(p.getStringW().empty());
}

TEST(AttributeTypes, NumberListArrays) {
  CNumbersAttribute f("f", vector<float>{1.9f, -2.5f, 3.0f});
  EXPECT_EQ((vector<int>{1, -2, 3}), f.getIntArray());
  EXPECT_TRUE(f.isFloat());
  EXPECT_TRUE(f.isNumberList());
  f.setIntArray(vector<int>{7});
  // The list stays three long: the 7 goes first and the places without a new value become 0
  // instead of keeping the old numbers.
  EXPECT_EQ((vector<float>{7, 0, 0}), f.getFloatArray());
  // Five values for three places: the last two are dropped and Count doesn't grow.
  f.setFloatArray(vector<float>{1, 2, 3, 4, 5});
  EXPECT_EQ(3u, f.Count);
  EXPECT_EQ(std::string("1, 2, 3"), f.getString().c_str());
  CNumbersAttribute i("i", vector<int>{1, 2});
  i.setVector2d(core::vector2d<int>(5, 6));
  EXPECT_EQ(std::string("5, 6"), i.getString().c_str());
  // Six floats for two ints: 1.5 and 2.5 are cut to 1 and 2, and the other four have no place.
  i.setBoundingBox(core::aabbox3d<float>(1.5f, 2.5f, 0, 0, 0, 0));
  EXPECT_EQ(std::string("1, 2"), i.getString().c_str());
  EXPECT_FALSE(CNumbersAttribute("z", vector<int>{0, 0}).getBool());
  // A list of length 0 has no element to read, so the getters must fall back to 0, an empty text
  // and the identity matrix.
  CNumbersAttribute none("n", 0, true);
  EXPECT_EQ(0, none.getInt());
  EXPECT_EQ(std::string(""), none.getString().c_str());
  EXPECT_EQ(std::string("1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"), probe(&none, G_MATRIX));
  // The matrix must also know that it is the identity, which its sixteen elements alone don't
  // show.
  EXPECT_TRUE(none.getMatrix().getDefinitelyIdentityMatrix());
}
