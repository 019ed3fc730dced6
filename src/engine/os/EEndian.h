// Byte orders of the files the engine writes.
#pragma once

namespace strova {
namespace os {

enum E_ENDIAN { EE_LITTLE = 0, EE_BIG = 1 };

}  // namespace os
}  // namespace strova
