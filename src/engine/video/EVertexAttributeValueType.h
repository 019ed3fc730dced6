// Component type of a vertex stream; the values are those written to geometry stream
// and shader description files.
#pragma once

namespace strova {
namespace video {

enum E_VERTEX_ATTRIBUTE_VALUE_TYPE {
  EVAVT_BYTE = 0,
  EVAVT_UBYTE = 1,
  EVAVT_SHORT = 2,
  EVAVT_USHORT = 3,
  EVAVT_INT = 4,
  EVAVT_UINT = 5,
  EVAVT_FLOAT = 6,
  EVAVT_COUNT = 7,  // "None": no type
};

}  // namespace video
}  // namespace strova
