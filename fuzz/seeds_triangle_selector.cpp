// Writes the seed corpus of fuzz_triangle_selector: mesh buffer records of a dozen float or
// short positions in four triangles, in both byte orders (a leading byte selects the
// order), with each index size and unindexed.
#include <cstdio>
#include <string>
#include <vector>

#include "support/video/GeometryStreamWriter.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  int n = 0;
  for (uint16_t valueType : {uint16_t(6), uint16_t(2)}) {
    SGeometryVertices v;
    v.vertexCount = 12;
    std::vector<double> positions;
    for (int i = 0; i < 12; ++i) {
      positions.push_back((i % 3) * 4 - 4);
      positions.push_back((i / 3) * 3 - 5);
      positions.push_back(i % 2 ? 6 : -6);
    }
    v.attributes.push_back({0, valueType, 3, positions});
    for (int swap = 0; swap < 2; ++swap) {
      for (uint32_t indexType : {0u, 1u, 2u, 255u}) {
        SGeometryPrimitives p;
        p.indexType = indexType;
        p.vertexEnd = 12;
        p.primitiveCount = 4;
        if (indexType != 255) p.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 10, 9};
        std::vector<uint8_t> bytes = writeGeometryRecord(0, v, p, swap != 0);
        bytes.insert(bytes.begin(), static_cast<uint8_t>(swap));
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
    }
  }
  return 0;
}
