// An attribute set with every kind the XML attribute reader reads back (textures and
// lights aside, which need a video driver), in the root and two nested groups.
#pragma once

#include "core/CMatrix4.h"

namespace strova {
namespace io {
class IAttributes;
}
}  // namespace strova

namespace kestrtest {

// What the sample holds where a test checks values read back: the enumeration's literals
// ("Type" is "Spot", index 1), the five bytes of "Binary" and the "Matrix".
extern const char* const SampleEnumLiterals[];
extern const unsigned char SampleBytes[5];
strova::core::CMatrix4<float> sampleMatrix();

void fillSampleAttributes(strova::io::IAttributes* set);

}  // namespace kestrtest
