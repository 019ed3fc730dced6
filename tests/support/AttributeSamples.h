// An attribute set with every kind the XML attribute reader reads back (textures and
// lights aside, which need a video driver), in the root and two nested groups.
#pragma once

namespace strova {
namespace io {
class IAttributes;
}
}  // namespace strova

namespace kestrtest {

void fillSampleAttributes(strova::io::IAttributes* set);

}  // namespace kestrtest
