// Seed corpus for fuzz_ear_clip: squares with holes and random polygons with holes on
// integer coordinates, closed and filled on the right, some edges read as curves.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "swfcore/polygon_fixture.h"

namespace {

void write(const std::string& dir, int n, const std::vector<kestrtest::Outline>& outlines, uint8_t curves) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(n % 3 == 2 ? 8 | (3 << 4) : 0), static_cast<uint8_t>(outlines.size())};
  for (const kestrtest::Outline& o : outlines) {
    out.push_back(static_cast<uint8_t>(o.size()));
    for (float f : o) {
      int16_t v = static_cast<int16_t>(f * 16);
      out.push_back(static_cast<uint8_t>(v & 0xff));
      out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    }
  }
  for (size_t i = 0; i < outlines.size(); ++i) {
    out.push_back(0x84);  // fill 0 on the right, a line style, closed
    for (int k = 0; k < 7; ++k) out.push_back(curves);
  }
  std::string name = dir + "/seed_" + std::to_string(n);
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return;
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = argv[1];
  write(dir, 0, {{0, 0, 10, 0, 10, 10, 0, 10}, {3, 3, 3, 7, 7, 7, 7, 3}}, 0);
  write(dir, 1, {{0, 0, 20, 0, 20, 10, 0, 10}, {3, 3, 3, 7, 7, 7, 7, 3}, {13, 3, 13, 7, 17, 7, 17, 3}}, 0x55);
  for (int n = 2; n < 12; ++n) {
    std::mt19937 rng(n);
    write(dir, n, kestrtest::randomPolygonWithHoles(rng), n % 2 ? 0x24 : 0);
  }
  return 0;
}
