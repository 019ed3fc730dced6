// Options handed to serializeAttributes and deserializeAttributes, possibly null. The
// attribute system passes them through untouched; the objects that save and load
// themselves interpret the flag bits.
#pragma once

#include <cstdint>

namespace strova {
namespace io {

struct SAttributeReadWriteOptions {
  uint32_t Flags = 0;
};

}  // namespace io
}  // namespace strova
