// Batch mesh archives from arbitrary bytes, with the batches' materials from a stand-in
// for the asset database. What loads must draw from checked ranges; it is written back and
// must read back with the same segments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "EngineInit.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "scene/batch/CBatchMesh.h"
#include "support/scene/BatchMeshSamples.h"
#include "support/video/CRecordingVideoDriver.h"

using namespace strova;

namespace {

// One driver and database stand-in for the whole run.
struct SEnvironment {
  SEnvironment() : Driver((strova::init(), new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING))), Samples(Driver) {
    Samples.Materials = {Samples.material("fuzz solid", false), Samples.material("fuzz glass", true)};
  }
  kestrtest::CRecordingVideoDriver* Driver;
  kestrtest::CBatchMeshSamples Samples;
};

boost::intrusive_ptr<scene::CBatchMesh> load(const void* data, size_t size, video::IVideoDriver* driver) {
  boost::intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
  io::IReadFile* file = io::createMemoryReadFile(data, static_cast<long>(size), "fuzz.zip", false);
  mesh->load(file, driver, nullptr, nullptr, nullptr);
  file->drop();
  return mesh;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SEnvironment* environment = new SEnvironment();
  kestrtest::CRecordingVideoDriver& driver = *environment->Driver;
  boost::intrusive_ptr<scene::CBatchMesh> mesh = load(data, size, &driver);
  if (mesh->getMeshBufferCount() == 0) return 0;
  for (uint32_t id = 0; id < mesh->getSegmentCount(); ++id) {
    uint32_t first = 0, end = 0;
    mesh->getIndexRange(first, end, id);
    if (first > end || end > mesh->getMeshBuffer(mesh->getSegmentTable()[id].Batch)->getPrimitiveStream().IndexCount)
      std::abort();
  }
  mesh->getBoundingBox();
  io::CMemoryWriteFile out(1024);
  mesh->save(&out, &driver, os::EE_LITTLE, false, true);
  boost::intrusive_ptr<scene::CBatchMesh> back = load(out.getBuffer(), out.getBufferSize(), &driver);
  if (back->getSegmentCount() != mesh->getSegmentCount() || back->getMeshBufferCount() != mesh->getMeshBufferCount())
    std::abort();
  return 0;
}
