// How a relocated slot of a binary scene file names a place.
//
// The image keeps its 32-bit slots: relocation turns each stored offset into an address
// of the loaded file's own space, which the typed accessors (ResRecord.h) resolve:
//   0                     no target (a null slot, or a slot relocation left alone)
//   bit 31 clear          this file: [0, image size) is the image (header first), then the
//                         segments back to back, in table order
//   bit 31 set            the same space of the external file this file was relocated against
// No 64-bit pointer is ever stored into a slot.
#pragma once

#include <cstdint>

namespace strova {
namespace res {

const uint32_t ExternalAddressBit = 0x80000000u;

}  // namespace res
}  // namespace strova
