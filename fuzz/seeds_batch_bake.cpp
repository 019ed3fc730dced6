// Writes the seed corpus of fuzz_batch_bake: well-formed mesh buffer records (positions,
// normals, a texture coordinate set, colours) behind the three leading bytes, for each
// primitive type and index size, with deltas that keep the indices in range.
#include <cstdio>
#include <string>
#include <vector>

#include "support/video/GeometryStreamWriter.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  SGeometryVertices v;
  v.vertexCount = 4;
  v.attributes.push_back({0, 6, 3, {-2, 0, 0, 2, 0, 0, 2, 1, 0, -2, 1, 0}});
  v.attributes.push_back({1, 6, 2, {0, 0, 1, 0, 1, 1, 0, 1}});
  v.attributes.push_back({17, 6, 3, {0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}});
  v.attributes.push_back({18, 1, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 9}});
  int n = 0;
  for (uint8_t type = 0; type < 3; ++type) {
    for (uint32_t indexType : {1u, 2u, 255u}) {
      SGeometryPrimitives p;
      p.indexType = indexType;
      p.vertexEnd = 4;
      p.primitiveCount = 2;
      if (indexType != 255) p.indices = {0, 1, 2, 0, 2, 3};
      std::vector<uint8_t> bytes = writeGeometryRecord(0, v, p, false);
      const uint8_t lead[3] = {static_cast<uint8_t>((type << 3) | (n & 6)), 10, 0};
      bytes.insert(bytes.begin(), lead, lead + 3);
      const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) return 1;
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  return 0;
}
