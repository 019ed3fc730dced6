/*
 * Fills an attribute set with one fixed value for each kind it covers, so that values read back
 * can be compared with known ones. The constants and sampleMatrix give callers the same data that
 * fillSampleAttributes stores. Values go into the root first and then into two nested groups; each
 * push has its pop, so the set ends at the level where it began.
 */
#include "AttributeSamples.h"

#include <cstring>

#include "io/IAttributes.h"

namespace kestrtest {

// The null ends the list, as addEnum is given no count. "Spot" must stay second to keep index 1.
const char* const SampleEnumLiterals[] = {"Point", "Spot", "Directional", nullptr};
const unsigned char SampleBytes[5] = {0, 1, 127, 128, 255};

strova::core::CMatrix4<float> sampleMatrix() {
  strova::core::CMatrix4<float> matrix;
  matrix[1] = 0.5f;
  matrix[12] = -3.25f;
  return matrix;
}

void fillSampleAttributes(strova::io::IAttributes* set) {
  using namespace strova;
  unsigned char bytes[5];
  std::memcpy(bytes, SampleBytes, sizeof(bytes));
  set->addEnum("Type", "Spot", SampleEnumLiterals, false);
  set->addColor("Color", video::SColor(1, 2, 3, 250), false);
  set->addColorf("Colorf", video::SColorf(0.25f, 0.5f, 1.0f, 0.125f), false);
  set->addFloat("Float", -12.375f, false);
  set->addInt("Int", -2147483647, false);
  set->addBool("Bool", true, false);
  // Holds characters outside ASCII and the markup characters &, <, > and ", which XML text has to
  // escape to keep the value.
  set->addString("String", L"w\u00e9de \u4e2d & <x> \"q\"", false);
  set->addVector3d("Vector3d", core::vector3d<float>(1.5f, -2, 0.001f), false);
  set->addVector4d("Vector4d", core::vector4d<float>(1, 2, 3, 4), false);
  set->addPosition2d("Position", core::position2d<int>(-5, 6), false);
  set->addRect("Rect", core::rect<int>(1, 2, 300, 400), false);
  set->addMatrix("Matrix", sampleMatrix(), false);
  // Unit length: 0.36 + 0.64 = 1.
  set->addQuaternion("Quaternion", core::quaternion(0, 0.6f, 0, 0.8f), false);
  set->addBox3d("Box", core::aabbox3d<float>(-1, -2, -3, 1, 2, 3), false);
  set->addPlane3d("Plane", core::plane3d<float>(0, 1, 0, -7.5f), false);
  set->addTriangle3d("Triangle",
                     core::triangle3d<float>(core::vector3d<float>(1, 2, 3), core::vector3d<float>(4, 5, 6),
                                             core::vector3d<float>(7, 8, 9)),
                     false);
  set->addLine2d("Line2d", core::line2d<float>(0.5f, 1, 2, 3), false);
  set->addLine3d("Line3d", core::line3d<float>(1, 2, 3, 4, 5, 6), false);
  set->addArray("Array", core::vector<core::stringw>{L"one", L"", L"th\"ree"}, false);
  set->addBinary("Binary", bytes, 5, false);
  set->push("Group");
  set->addInt("Inner", 3, false);
  set->push("Deeper");
  set->addFloat("Deep", 0.5f, false);
  set->pop();
  set->pop();
}

}  // namespace kestrtest
