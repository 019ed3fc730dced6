// Writes the seed corpus of fuzz_batch_mesh: a sample batch mesh saved in both byte
// orders, with and without the streaming member and the materials member.
#include <cstdio>
#include <string>
#include <vector>

#include "EngineInit.h"
#include "support/scene/BatchMeshSamples.h"
#include "support/video/CRecordingVideoDriver.h"

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  strova::init();
  kestrtest::CRecordingVideoDriver driver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
  kestrtest::CBatchMeshSamples samples(&driver);
  boost::intrusive_ptr<strova::scene::CBatchMesh> mesh = samples.mesh();
  int n = 0;
  for (strova::os::E_ENDIAN endian : {strova::os::EE_LITTLE, strova::os::EE_BIG})
    for (bool streaming : {false, true})
      for (bool materials : {false, true}) {
        const std::vector<uint8_t> bytes = samples.archive(*mesh, endian, streaming, materials);
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n++);
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
      }
  mesh.reset();
  return 0;
}
