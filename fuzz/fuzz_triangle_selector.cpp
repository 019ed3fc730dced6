// Triangle selectors over mesh buffers from arbitrary bytes: the first byte picks the byte
// order, the rest is a mesh buffer record. A buffer that loads is handed to the flat and
// the octree selector (twice, with its positions marked quantised the second time), which
// answer an all-triangles, a box and a segment query.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "scene/select/CTriangleSelector.h"
#include "scene/mesh/MeshBufferFile.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/CVertexStreams.h"

using namespace strova;

namespace {

void query(const scene::ITriangleSelector& selector) {
  std::vector<core::triangle3df> out(64);
  int count = 0;
  selector.getTriangles(out.data(), 64, count, nullptr);
  selector.getTriangles(out.data(), 64, count, core::aabbox3df(-10, -10, -10, 10, 10, 10), nullptr);
  selector.getTriangles(out.data(), 64, count, core::line3df(-100, -90, -80, 100, 90, 80), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool swap = data[0] & 1;
  kestrtest::CRecordingVideoDriver driver;
  io::IReadFile* file = io::createMemoryReadFile(data + 1, static_cast<long>(size - 1), "fuzz", false);
  boost::intrusive_ptr<scene::CMeshBuffer> buffer = io::loadMB(file, swap, &driver);
  file->drop();
  if (!buffer) return 0;
  boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
  mesh->addBuffer(buffer);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
      video::CVertexStreams& streams = *buffer->getVertexStreams();
      streams.setFlag(video::CVertexStreams::ESF_QUANTIZED_POSITION, true);
      streams.getScaleOffsets()[0] = core::vector3df(0.01f, 0.02f, 0.03f);
      streams.getScaleOffsets()[1] = core::vector3df(1, 2, 3);
    }
    scene::CTriangleSelector* flat =
        new scene::CTriangleSelector(boost::intrusive_ptr<const scene::IMesh>(mesh), nullptr, false);
    query(*flat);
    flat->drop();
    scene::COctTreeTriangleSelector* tree = new scene::COctTreeTriangleSelector(mesh.get(), nullptr, 4, false);
    query(*tree);
    tree->drop();
  }
  return 0;
}
