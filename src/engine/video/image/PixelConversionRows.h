// The row order of a pixel conversion, shared by the general and the packed converters.
//   walkConversionRows(rows, pairRows, convertRow);
// `rows` is an SConversionRows or holds one. Rows go top
// to bottom into the destination rows in order or, flipped, from the last: convertRow(source
// row, destination row). In place and flipped, rows pair up from the outside in (the middle
// row of an odd count with itself): pairRows(upper, lower) converts both, each pixel of the
// lower row before the upper one overwrites it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace strova {
namespace video {
namespace pixel_format {

// The pixels a conversion reads and writes: rows of Width pixels, Height of them.
struct SConversionRows {
  const unsigned char* Source;
  uint32_t SourcePitch;
  unsigned char* Destination;
  uint32_t DestinationPitch;
  uint32_t Width;
  uint32_t Height;
  bool Flip;
  bool InPlace() const { return static_cast<const void*>(Source) == static_cast<const void*>(Destination); }
};

template <typename PairRows, typename ConvertRow>
void walkConversionRows(const SConversionRows& r, PairRows pairRows, ConvertRow convertRow) {
  if (r.Height == 0) return;
  if (r.InPlace() && r.Flip) {
    unsigned char* upper = r.Destination;
    unsigned char* lower = r.Destination + size_t(r.Height - 1) * r.DestinationPitch;
    while (upper <= lower) {
      pairRows(upper, lower);
      if (upper == lower) break;
      upper += r.DestinationPitch;
      lower -= r.DestinationPitch;
    }
    return;
  }
  const unsigned char* src = r.Source;
  unsigned char* dst = r.Flip ? r.Destination + size_t(r.Height - 1) * r.DestinationPitch : r.Destination;
  for (uint32_t row = 0; row < r.Height; ++row) {
    convertRow(src, dst);
    src += r.SourcePitch;
    if (r.Flip)
      dst -= r.DestinationPitch;
    else
      dst += r.DestinationPitch;
  }
}

}  // namespace pixel_format
}  // namespace video
}  // namespace strova
