/*
 * Builds small batch meshes and their zip archives for tests, and answers the engine's material
 * database hooks from a C++ object instead of a real asset. The constructor registers a shader,
 * publishes the object through current() and points the hooks at the functions below. mesh() fills
 * Materials, which constructMaterial later serves by index, so call it before loading an archive
 * that needs materials. The hooks share one current object, so keep one instance alive at a time.
 */
#include "BatchMeshSamples.h"

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CZipReader.h"
#include "io/CZipWriter.h"
#include "io/IReadFile.h"
#include "BatchSamples.h"
#include "../video/CTestShaders.h"
#include "video/EVertexAttributes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/material/ColladaDatabaseHooks.h"
#include "video/shader/IShaderManager.h"

namespace kestrtest {

using namespace strova;

namespace {

// The hooks are plain functions without a user argument, so they reach the samples object through
// this pointer. It is returned by reference so that the constructor and destructor can assign it.
CBatchMeshSamples*& current() {
  static CBatchMeshSamples* samples = nullptr;
  return samples;
}

// The result is just a non-null token, the samples object's own address under another type, and
// must not be dereferenced as a database. Opened counts attempts, including those on an empty
// file, which give null.
collada::CColladaDatabase* openFile(io::IReadFile* file, collada::CColladaFactory*) {
  ++current()->Opened;
  return file->getSize() > 0 ? reinterpret_cast<collada::CColladaDatabase*>(current()) : nullptr;
}

// An index outside Materials gives null: with two materials, -1 and 2 both do. The sign test comes
// first because the cast would turn -1 into a huge number.
boost::intrusive_ptr<video::CMaterial> constructMaterial(collada::CColladaDatabase*, video::IVideoDriver*, int index,
                                                         scene::ISceneNode*) {
  const std::vector<boost::intrusive_ptr<video::CMaterial>>& m = current()->Materials;
  return index >= 0 && size_t(index) < m.size() ? m[size_t(index)] : nullptr;
}

// Nothing to release: the token from openFile points at the samples object, whose lifetime belongs
// to the test.
void close(collada::CColladaDatabase*) {}

}  // namespace

CBatchMeshSamples::CBatchMeshSamples(video::IVideoDriver* driver) : Driver(driver) {
  video::SVertexAttributeDef position, colour;
  position.Name = core::SSharedString("position", true);
  position.Attribute = video::EVA_POSITION;
  colour.Name = core::SSharedString("color", true);
  colour.Attribute = video::EVA_COLOR0;
  Shader = new CTableShader(0, "batch samples", driver, {position, colour}, {}, {});
  driver->getShaderManager()->addShader(Shader);
  current() = this;
  video::detail::SColladaDatabaseHooks& hooks = video::detail::colladaDatabaseHooks();
  hooks.openFile = &openFile;
  hooks.constructMaterial = &constructMaterial;
  hooks.close = &close;
}

// The hooks go back first, while current() is still set, because openFile and constructMaterial
// dereference it unchecked. Clearing Materials here releases them before the Shader member, which
// would otherwise be destroyed ahead of them.
CBatchMeshSamples::~CBatchMeshSamples() {
  video::detail::resetColladaDatabaseHooks();
  current() = nullptr;
  Materials.clear();
}

// Registers a renderer with one technique of one pass and looks it up by the id that
// endMaterialRenderer returns. The begin and end calls must stay nested in this order.
boost::intrusive_ptr<video::CMaterial> CBatchMeshSamples::material(const char* name, bool blend) {
  video::CMaterialRendererManager* manager = Driver->getMaterialRendererManager();
  video::detail::renderpass::SRenderState state;
  state.BlendEnable = blend ? 1 : 0;
  manager->beginMaterialRenderer(name, false);
  manager->beginTechnique("T", true);
  manager->addRenderPass(Shader, state);
  manager->endTechnique(true, 0);
  const uint16_t id = manager->endMaterialRenderer();
  return video::CMaterial::allocate(manager->getMaterialRenderers().get(id), name, 0);
}

// Tile t sits in column t % columns and row t / columns: on a 4 x 4 ground, tile 5 starts at x = 1
// - 2 = -1, z = 1 - 2 = -1. batches must be non-zero and divide columns * rows, since perBatch is
// an integer quotient. Indices are 16-bit and restart in each batch, so a batch can hold at most
// 16384 tiles of four vertices.
boost::intrusive_ptr<scene::CBatchMesh> CBatchMeshSamples::ground(int columns, int rows, int batches) {
  boost::intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
  boost::intrusive_ptr<video::CMaterial> ground = material("ground", false);
  const int perBatch = columns * rows / batches;
  for (int b = 0; b < batches; ++b) {
    const uint32_t batch = mesh->addBatch();
    CVertexBytes v({{video::EVA_POSITION, video::EVAVT_FLOAT, 3}});
    std::vector<uint16_t> indices;
    for (int k = 0; k < perBatch; ++k) {
      const int t = b * perBatch + k;
      const float x = float(t % columns - columns / 2), z = float(t / columns - rows / 2);
      const uint16_t base = static_cast<uint16_t>(v.Count);
      v.add({x, 0, z});
      v.add({x, 0, z + 0.9});
      v.add({x + 0.9, 0, z + 0.9});
      v.add({x + 0.9, 0, z});
      // Corners run so that both triangles have their right-hand normal along +y, facing up.
      for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
      mesh->addSegment(4, 6, 0);
    }
    mesh->setBuffer(batch, makeMeshBuffer(Driver, v, indices, video::EPT_TRIANGLES), ground);
  }
  return mesh;
}

boost::intrusive_ptr<scene::CBatchMesh> CBatchMeshSamples::mesh() {
  boost::intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
  const boost::intrusive_ptr<video::CMaterial> materials[2] = {material("sample glass", true),
                                                               material("sample solid", false)};
  // Each row is x, y, z and side length: {5, 1, 3, 1} spans (5, 1, 3) to (6, 2, 3). The zero row
  // pads the first batch and is not read, as counts stops at 2.
  const float quads[2][3][4] = {{{0, 0, 3, 2}, {5, 1, 3, 1}, {0, 0, 0, 0}},
                                {{-5, 1, 0, 1}, {2, 0, 0, 1}, {1, 4, 0.5f, 3}}};
  const int counts[2] = {2, 3};
  for (int b = 0; b < 2; ++b) {
    const uint32_t batch = mesh->addBatch();
    // All quads of the batch in one buffer, one segment each.
    CVertexBytes v({{video::EVA_POSITION, video::EVAVT_FLOAT, 3}, {video::EVA_COLOR0, video::EVAVT_UBYTE, 4}});
    std::vector<uint16_t> indices;
    for (int k = 0; k < counts[b]; ++k) {
      const float* q = quads[b][k];
      const uint16_t base = static_cast<uint16_t>(v.Count);
      // Red tells the quads of a batch apart (60, 110, 160), and alpha tells the batches apart:
      // 128 for the blended one, 255 for the solid one.
      const double grey = 60.0 + 50.0 * k;
      v.add({q[0], q[1], q[2], grey, 80, 200, b ? 255.0 : 128.0});
      v.add({q[0] + q[3], q[1], q[2], grey, 80, 200, b ? 255.0 : 128.0});
      v.add({q[0] + q[3], q[1] + q[3], q[2], grey, 80, 200, b ? 255.0 : 128.0});
      v.add({q[0], q[1] + q[3], q[2], grey, 80, 200, b ? 255.0 : 128.0});
      for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
      mesh->addSegment(4, 6, static_cast<int16_t>(k));
    }
    mesh->setBuffer(batch, makeMeshBuffer(Driver, v, indices, video::EPT_TRIANGLES), materials[b]);
  }
  mesh->sort(Driver);
  mesh->initStaticSegmentBoundingBoxes();
  mesh->updateBoundingBox();
  // Read back after sort, because constructMaterial is asked by sorted batch index. The local
  // array still has the glass material first, while the sorted mesh has the solid one there.
  Materials = {mesh->getMaterial(0), mesh->getMaterial(1)};
  return mesh;
}

// The mesh is saved once; adding the materials member means copying the saved members into a
// second zip, since the first is already finished.
std::vector<uint8_t> CBatchMeshSamples::archive(const scene::CBatchMesh& mesh, os::E_ENDIAN endian, bool streaming,
                                                bool withMaterials) {
  io::CMemoryWriteFile out(1024);
  mesh.save(&out, Driver, endian, false, streaming);
  std::vector<uint8_t> zip(out.getBuffer(), out.getBuffer() + out.getBufferSize());
  if (!withMaterials) return zip;
  // The members again, in their order, and the materials member after them.
  io::IReadFile* file = io::createMemoryReadFile(zip.data(), long(zip.size()), "archive", false);
  io::CZipReader* reader = new io::CZipReader(file, false, false, 0);
  file->drop();
  io::CMemoryWriteFile again(1024);
  io::CZipWriter* writer = new io::CZipWriter(&again);
  for (const char* name : {"header.bin", "segments_table.bin", "segment_streaming_info.bin", "batch_info.bin",
                           "segments_info.bin", "batch_data.bin"}) {
    io::IReadFile* entry = reader->openFile(name);
    // A member that the saved archive does not have is skipped, so one list of names serves
    // archives with and without streaming.
    if (!entry) continue;
    writer->addNewFile(name, entry);
    entry->drop();
  }
  // Four bytes, without the terminator. The content does not matter to openFile above, which tests
  // the size alone, but it must not be empty.
  writer->addNewFile("materials.bdae", "BRES", 4);
  // A zip's directory is written at its end, so the writer has to be closed before the bytes are
  // copied out.
  writer->close();
  writer->drop();
  reader->drop();
  return std::vector<uint8_t>(again.getBuffer(), again.getBuffer() + again.getBufferSize());
}

}  // namespace kestrtest
