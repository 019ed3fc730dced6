// Seed corpus for fuzz_collision_scene: a floor and a wall, then dynamic pieces and a
// low-detail mesh, in the record layout of the target.
#include <cstdint>
#include <string>
#include <vector>

#include "support/TempDataFolder.h"

namespace {

void record(std::vector<unsigned char>& out, uint8_t name, uint8_t parent, const std::vector<float>& triangles) {
  out.push_back(name);
  out.push_back(parent);
  out.push_back(static_cast<uint8_t>(triangles.size() / 9));
  for (float f : triangles) {
    const int16_t v = static_cast<int16_t>(f * 8);
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const std::vector<float> floor = {-100, 0, -100, 100, 0, -100, 100, 0, 100, -100, 0, -100, 100, 0, 100, -100, 0, 100};
  const std::vector<float> wall = {0, 0, -100, 0, 0, 100, 0, 50, 100, 0, 0, -100, 0, 50, 100, 0, 50, -100};
  std::vector<unsigned char> main;
  record(main, 0, 0, floor);
  record(main, 1, 0, wall);
  kestrtest::writeWholeFile(dir + "main.bin", main);
  std::vector<unsigned char> full = main;
  record(full, 2, 0, wall);
  record(full, 3, 0, {-10, 20, -10, 10, 20, -10, 10, 20, 10});
  record(full, 4, 0, {-10, 5, -10, 10, 5, -10, 10, 5, 10});
  record(full, 6, 1, wall);
  record(full, 7, 2, {});
  kestrtest::writeWholeFile(dir + "dynamic_and_lod.bin", full);
  return 0;
}
