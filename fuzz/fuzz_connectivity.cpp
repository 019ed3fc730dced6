// Connectivity files from arbitrary bytes, loaded for a small mesh buffer. What loads must
// fit the buffer (every vertex and face in range) and write back as the same lists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "scene/mesh/CMeshConnectivity.h"
#include "support/scene/CTestMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const boost::intrusive_ptr<strova::scene::CMeshBuffer> buffer =
      kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, {0, 1, 2, 2, 1, 3});
  strova::scene::CMeshConnectivity connectivity(buffer);
  strova::io::IReadFile* file = strova::io::createMemoryReadFile(data, static_cast<long>(size), "fuzz", false);
  const int read = connectivity.load(file);
  file->drop();
  if (read < 0 || static_cast<size_t>(read) > size) std::abort();
  const uint32_t triangles = connectivity.getTriangleCount();
  if (connectivity.getTriangles().size() != 3ull * triangles) std::abort();
  for (const strova::scene::CMeshConnectivity::SEdge& e : connectivity.getEdges())
    if (e.Vertex[0] >= 4 || e.Vertex[1] >= 4 || e.Face[0] >= triangles || e.FaceCount < 1 || e.FaceCount > 2)
      std::abort();
  strova::io::CMemoryWriteFile out(64);
  connectivity.save(&out);
  strova::scene::CMeshConnectivity back(buffer);
  strova::io::IReadFile* again =
      strova::io::createMemoryReadFile(out.getBuffer(), static_cast<long>(out.getBufferSize()), "again", false);
  back.load(again);
  again->drop();
  if (!(back.getEdges() == connectivity.getEdges()) || back.getTriangles() != connectivity.getTriangles()) std::abort();
  return 0;
}
