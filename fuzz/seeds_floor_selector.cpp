// Seed corpus for fuzz_floor_selector: float and short positions with and without
// colours, indexed and not, and an index past the vertices.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

namespace {

// Packs vertex positions, optional colours and optional indices into the one flat layout that main
// writes out four times from the same six points. A twelve-byte header comes first, then the
// position bytes, the colour bytes and the indices. Two-byte numbers go low byte first. Since the
// header carries the vertex count, index count and position size, a change to its order or width
// changes each seed.
std::vector<uint8_t> input(uint8_t type, uint8_t components, uint8_t size, bool colour, bool indexed,
                           const std::vector<float>& positions, const std::vector<uint16_t>& indices) {
  const unsigned vertices = static_cast<unsigned>(positions.size() / 3);
  std::vector<uint8_t> bytes;
  for (unsigned v = 0; v < vertices; ++v)
    for (unsigned c = 0; c < components; ++c) {
      // The source holds three floats per vertex, so a fourth component is set to 1; reading on
      // would give the next vertex's x, and run off the end at the last vertex.
      const float f = c < 3 ? positions[3 * v + c] : 1.0f;
      uint8_t raw[4];
      if (size == 4) {
        std::memcpy(raw, &f, 4);
      } else {
        const int16_t s = static_cast<int16_t>(f);
        std::memcpy(raw, &s, 2);
      }
      bytes.insert(bytes.end(), raw, raw + size);
    }
  const unsigned count = indexed ? static_cast<unsigned>(indices.size()) : vertices;
  // Six vertices of three floats give a stride of 12 and a position size of 72, stored as 72, 0.
  std::vector<uint8_t> out = {type, components, static_cast<uint8_t>(components * size), 0,
                              static_cast<uint8_t>(colour ? 4 : 0), static_cast<uint8_t>(indexed ? 1 : 0),
                              static_cast<uint8_t>(vertices), static_cast<uint8_t>(vertices >> 8),
                              static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                              static_cast<uint8_t>(bytes.size()), static_cast<uint8_t>(bytes.size() >> 8)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  if (colour)
    for (size_t i = 0; i < bytes.size(); ++i) out.push_back(static_cast<uint8_t>(i * 37));
  for (uint16_t i : indices) {
    out.push_back(static_cast<uint8_t>(i));
    out.push_back(static_cast<uint8_t>(i >> 8));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::vector<float> quad = {-50, 0, -50, 50, 0, -50, 50, 0, 50, -50, 0, 50, 0, 10, 0, 1, 10, 1};
  kestrtest::writeWholeFile(dir + "float_indexed_colour.bin", input(6, 3, 4, true, true, quad, {0, 1, 2, 0, 2, 3, 3, 4, 5}));
  kestrtest::writeWholeFile(dir + "float_plain.bin", input(6, 3, 4, false, false, quad, {}));
  kestrtest::writeWholeFile(dir + "short_two.bin", input(2, 2, 2, true, true, quad, {0, 1, 2}));
  // Valid indices run from 0 to 5, so 40 lies well past the end.
  kestrtest::writeWholeFile(dir + "float_four_past.bin", input(6, 4, 4, false, true, quad, {0, 1, 2, 0, 2, 40}));
  return 0;
}
