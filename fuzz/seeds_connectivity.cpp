// Writes the seed corpus of fuzz_connectivity: the files the connectivity itself writes for
// the fuzz target's buffer (one triangle, both, both merged by position).
#include <cstdio>
#include <string>
#include <vector>

#include "io/CMemoryWriteFile.h"
#include "scene/mesh/CMeshConnectivity.h"
#include "support/scene/CTestMesh.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  const std::vector<std::vector<uint16_t>> meshes = {{0, 1, 2}, {0, 1, 2, 2, 1, 3}, {0, 1, 2, 2, 1, 3, 3, 1, 0}};
  int n = 0;
  for (const std::vector<uint16_t>& indices : meshes) {
    for (bool merge : {false, true}) {
      strova::scene::CMeshConnectivity c(kestrtest::triangleBuffer(positions, indices));
      c.creatEdgeList(merge);
      strova::io::CMemoryWriteFile out(64);
      c.save(&out);
      const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) return 1;
      std::fwrite(out.getBuffer(), 1, out.getBufferSize(), f);
      std::fclose(f);
    }
  }
  return 0;
}
