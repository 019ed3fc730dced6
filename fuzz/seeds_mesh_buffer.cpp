// Writes the seed corpus of fuzz_mesh_buffer: well-formed mesh buffer records in both byte
// orders (a leading byte selects the order) with each segment-source flag and index size.
#include <cstdio>
#include <string>
#include <vector>

#include "support/video/GeometryStreamWriter.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  SGeometryVertices v;
  v.vertexCount = 3;
  v.attributes.push_back({0, 6, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}});
  v.attributes.push_back({18, 1, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}});
  int n = 0;
  for (int swap = 0; swap < 2; ++swap) {
    for (uint8_t flag : {0, 1}) {
      for (uint32_t indexType : {0u, 1u, 2u, 255u}) {
        SGeometryPrimitives p;
        p.indexType = indexType;
        p.vertexEnd = 3;
        p.primitiveCount = 1;
        if (indexType != 255) p.indices = {0, 1, 2};
        std::vector<uint8_t> bytes = writeGeometryRecord(flag, v, p, swap != 0);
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
