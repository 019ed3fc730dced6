// Batch mesh archives whose batch materials come from the archive's scene file through
// the asset database: a mesh made with two materials of a writer-made scene, saved, given
// that scene as "materials.bdae", and read back over a null-driver device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "engine/collada/SceneFileFixture.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CZipReader.h"
#include "io/CZipWriter.h"
#include "scene/batch/CBatchMesh.h"
#include "support/AssetSceneWriter.h"
#include "support/scene/BatchSamples.h"
#include "video/CVertexAttributeMap.h"
#include "video/EVertexAttributes.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using boost::intrusive_ptr;

class BatchMeshMaterialsTest : public SceneFileTest {};

// The archive's members again with the scene file added as "materials.bdae".
std::vector<unsigned char> withMember(const io::CMemoryWriteFile& archive, const std::vector<unsigned char>& scene) {
  // The reader goes on reading this file after the local reference is dropped below, so it has to
  // hold a reference of its own.
  io::IReadFile* file = io::createMemoryReadFile(archive.getBuffer(), long(archive.getBufferSize()), "a", false);
  io::CZipReader* reader = new io::CZipReader(file, false, false, 0);
  file->drop();
  io::CMemoryWriteFile out(4096);
  io::CZipWriter* writer = new io::CZipWriter(&out);
  // Copies a fixed list of names, so a member the mesh writer adds under another name would be
  // lost here. A listed member that is absent fails the test but is skipped, which avoids passing
  // a null file to the writer.
  for (const char* name : {"header.bin", "segments_table.bin", "batch_info.bin", "segments_info.bin", "batch_data.bin"}) {
    io::IReadFile* entry = reader->openFile(name);
    EXPECT_NE(nullptr, entry) << name;
    if (!entry) continue;
    writer->addNewFile(name, entry);
    entry->drop();
  }
  writer->addNewFile("materials.bdae", scene.data(), unsigned(scene.size()));
  // A zip keeps its central directory after the members, so the bytes of out are taken only once
  // the writer has been closed.
  writer->close();
  writer->drop();
  reader->drop();
  // Copies the bytes because out and its buffer end with this function.
  return std::vector<unsigned char>(out.getBuffer(), out.getBuffer() + out.getBufferSize());
}

// Batch b is built with the scene's material b, and the reloaded mesh has to show the same
// pairing. Names, renderer identity and the attribute map of each pass are compared between the
// saved mesh and the loaded one.
TEST_F(BatchMeshMaterialsTest, EachBatchGetsTheSceneFilesMaterialOfItsIndex) {
  const kestrtest::SAssetScene sample;
  const std::vector<unsigned char> scene = kestrtest::assetSceneBytes(sample);
  data.write("scene.bdae", scene);
  data.write("tex.tga", kestrtest::solidTga(sample.TextureColour));
  video::IVideoDriver* driver = device->getVideoDriver();
  intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
  {
    // The handle lives only in this block. Saving and comparing happen after it is gone, with the
    // materials held through intrusive pointers.
    CColladaDatabase db("scene.bdae");
    ASSERT_TRUE(db.getResFile());
    for (int b = 0; b < 2; ++b) {
      intrusive_ptr<video::CMaterial> material = db.constructMaterial(driver, b, nullptr);
      ASSERT_TRUE(material && material->Renderer);
      kestrtest::CVertexBytes v({{video::EVA_POSITION, video::EVAVT_FLOAT, 3}, {video::EVA_TEXCOORD0, video::EVAVT_FLOAT, 2},
                                 {video::EVA_COLOR0, video::EVAVT_UBYTE, 4}});
      // The bits of k walk the corners of a unit square, and 3 * b moves the second batch aside.
      // For b = 1 and k = 3 the position is (4, 1, 0) and the texture coordinate (1, 1). The nine
      // values follow the declared layout of 3, 2 and 4 components.
      for (int k = 0; k < 4; ++k) v.add({double(k & 1) + 3 * b, double(k >> 1), 0, double(k & 1), double(k >> 1), 255, 255, 255, 255});
      mesh->addBatch();
      // The 4 and 6 match the buffer set next: four corners, and six indices for two triangles
      // that share the diagonal from corner 0 to corner 3.
      mesh->addSegment(4, 6, 0);
      mesh->setBuffer(uint32_t(b), kestrtest::makeMeshBuffer(driver, v, {0, 1, 3, 0, 3, 2}, video::EPT_TRIANGLES),
                      material);
    }
  }
  ASSERT_EQ(2u, mesh->sort(driver));
  mesh->initStaticSegmentBoundingBoxes();
  io::CMemoryWriteFile archive(1024);
  mesh->save(&archive, driver, os::EE_BIG, false, false);
  const std::vector<unsigned char> zip = withMember(archive, scene);

  intrusive_ptr<scene::CBatchMesh> back = new scene::CBatchMesh();
  io::IReadFile* file = io::createMemoryReadFile(zip.data(), long(zip.size()), "batch.zip", false);
  back->load(file, driver, fs, nullptr, nullptr);
  file->drop();
  // Stops the test on a wrong count, since the loop below reads batches 0 and 1, and prints the
  // log to show why loading fell short.
  ASSERT_EQ(2u, back->getMeshBufferCount()) << logs.all();
  const char* names[2] = {"mat_tex", "mat_col"};
  for (uint32_t b = 0; b < 2; ++b) {
    SCOPED_TRACE(b);
    ASSERT_TRUE(back->getMaterial(b));
    EXPECT_STREQ(names[b], back->getMaterial(b)->Name.get());
    // Compares identity and not contents: loading has to end up with the renderer that the first
    // mesh still holds, not with an equal copy.
    EXPECT_EQ(mesh->getMaterial(b)->Renderer, back->getMaterial(b)->Renderer);
    const video::CMaterialRenderer& renderer = *back->getMaterial(b)->Renderer;
    for (uint8_t t = 0; t < renderer.TechniqueCount; ++t)
      for (uint8_t p = 0; p < renderer.getTechnique(t).PassCount; ++p) {
        const intrusive_ptr<video::CVertexAttributeMap>& saved = mesh->getMaterialVertexAttributeMap(b)->get(t, p);
        const intrusive_ptr<video::CVertexAttributeMap>& loaded = back->getMaterialVertexAttributeMap(b)->get(t, p);
        ASSERT_TRUE(saved && loaded);
        // memcmp counts bytes, so EVA_COUNT covers the whole table only while an entry is one byte
        // wide.
        EXPECT_EQ(0, std::memcmp(saved->getEntries(), loaded->getEntries(), video::EVA_COUNT));
      }
  }
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
