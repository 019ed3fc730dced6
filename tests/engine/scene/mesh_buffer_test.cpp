/*
 * Checks mesh buffers, their file records and the animated mesh that groups whole meshes into
 * frames. Cloning is followed through reference counts, which show what is shared and what is
 * separate. For the file format, sampleRecord builds the bytes of a one-triangle record, load
 * passes them through loadMB, and save has to produce the same bytes again. Every shortened record
 * must fail to load. The animated mesh is tested empty, with two meshes and as a clone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/MeshBufferFile.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "support/scene/CTestMesh.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/GeometryStreamWriter.h"
#include "video/CDriverBinding.h"

using boost::intrusive_ptr;
using strova::core::aabbox3d;
using strova::core::vector3df;
using strova::scene::CMeshBuffer;
using strova::scene::IMesh;
using strova::scene::SAnimatedMesh;
using namespace strova::video;

namespace {

// One triangle with float positions and byte colours, so the record holds two vertex streams. The
// flag comes back as the segment source, and indexType selects how the three indices are stored.
std::vector<uint8_t> sampleRecord(uint8_t flag, uint32_t indexType) {
  kestrtest::SGeometryVertices v;
  v.vertexCount = 3;
  v.attributes.push_back({EVA_POSITION, EVAVT_FLOAT, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}});
  v.attributes.push_back({EVA_COLOR0, EVAVT_UBYTE, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}});
  kestrtest::SGeometryPrimitives p;
  p.indexType = indexType;
  p.indices = {0, 1, 2};
  p.primitiveCount = 1;
  p.vertexEnd = 3;
  return kestrtest::writeGeometryRecord(flag, v, p, false);
}

// Reads a record from memory and returns null when it can't be loaded. The file is dropped before
// the buffer is returned, so the buffer has to stand without it.
intrusive_ptr<CMeshBuffer> load(const std::vector<uint8_t>& bytes, IVideoDriver* driver, bool swap = false) {
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "mb", false);
  intrusive_ptr<CMeshBuffer> mb = strova::io::loadMB(file, swap, driver);
  file->drop();
  return mb;
}

}  // namespace

TEST(MeshBuffer, StartsUncountedAndClonesShareHardwareBuffers) {
  // detach() gives up the pointer without lowering the count, which leaves the single reference in
  // raw.
  CMeshBuffer* raw = kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}).detach();
  EXPECT_EQ(raw->getReferenceCount(), 1);  // the one pointer detached above
  // false takes over that reference without adding one. With an added reference the count would
  // never fall back to zero.
  intrusive_ptr<CMeshBuffer> mb(raw, false);
  mb->setSegmentSource(1);
  mb->DriverBinding = new CDriverBinding(nullptr);

  intrusive_ptr<CMeshBuffer> copy = mb->clone();
  ASSERT_TRUE(copy);
  // The clone has its own stream table, but the table refers to the same vertex buffer, and the
  // index buffer is shared as well. Writing to that data through one mesh buffer therefore changes
  // both.
  EXPECT_NE(copy->VertexStreams.get(), mb->VertexStreams.get());
  EXPECT_EQ(copy->VertexStreams->getStreams()[0].Buffer.get(), mb->VertexStreams->getStreams()[0].Buffer.get());
  EXPECT_EQ(copy->PrimitiveStream.IndexBuffer.get(), mb->PrimitiveStream.IndexBuffer.get());
  EXPECT_EQ(mb->PrimitiveStream.IndexBuffer->getReferenceCount(), 2);
  EXPECT_EQ(copy->PrimitiveStream.IndexCount, 3u);
  EXPECT_EQ(copy->getSegmentSource(), 1);
  // The binding belongs to one mesh buffer and is destroyed with it, so a clone starts without
  // one. A shared pointer would be deleted twice.
  EXPECT_EQ(copy->getDriverBinding(), nullptr);
  IBuffer* indices = mb->PrimitiveStream.IndexBuffer.get();
  copy.reset();
  EXPECT_EQ(indices->getReferenceCount(), 1);
  // The binding goes with the buffer (the leak checker sees it otherwise).
}

TEST(MeshBufferFile, RecordsReadBackAndWriteTheSameBytes) {
  kestrtest::CRecordingVideoDriver driver;
  for (uint32_t indexType : {0u, 1u, 2u}) {
    for (uint8_t flag : {0, 1}) {
      // Numbers the six combinations from 0 to 5: index type 2 with flag 1 is 5.
      SCOPED_TRACE(indexType * 2 + flag);
      const std::vector<uint8_t> bytes = sampleRecord(flag, indexType);
      intrusive_ptr<CMeshBuffer> mb = load(bytes, &driver);
      ASSERT_TRUE(mb);
      EXPECT_EQ(mb->getReferenceCount(), 1);
      EXPECT_EQ(mb->getSegmentSource(), flag);
      EXPECT_EQ(mb->PrimitiveStream.IndexCount, 3u);
      EXPECT_EQ(mb->PrimitiveStream.IndexType, indexType);
      EXPECT_EQ(mb->VertexStreams->getVertexCount(), 3u);

      strova::io::CMemoryWriteFile out(64);
      // save() fills these with the number of header bytes that precede the vertex data and the
      // index data.
      unsigned beforeVertices = 0, beforeIndices = 0;
      ASSERT_TRUE(strova::io::save(*mb, &out, false, beforeVertices, beforeIndices));
      const std::vector<uint8_t> written(out.getBuffer(), out.getBuffer() + out.getBufferSize());
      // Comparing all the bytes also covers the fields that aren't checked one by one above.
      EXPECT_EQ(written, bytes);
      // Flag, 32-byte block head, two stream headers of 12 bytes; the primitive header.
      EXPECT_EQ(beforeVertices, 1u + 32 + 2 * 12);
      EXPECT_EQ(beforeIndices, 24u);
    }
  }
}

TEST(MeshBufferFile, EveryShortRecordFailsWithoutABuffer) {
  kestrtest::CRecordingVideoDriver driver;
  const std::vector<uint8_t> bytes = sampleRecord(1, 1);
  // Tries every prefix, from no bytes at all to all but the last one. The full record is left out
  // because it loads.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> shortRecord(bytes.begin(), bytes.begin() + static_cast<long>(n));
    EXPECT_FALSE(load(shortRecord, &driver)) << n;
  }
  EXPECT_FALSE(strova::io::loadMB(nullptr, false, &driver));
}

TEST(AnimatedMesh, BoxFollowsItsMeshesAndCallsForwardToTheFirst) {
  SAnimatedMesh empty;
  // Without meshes the box is a point at the origin, not an inverted box.
  EXPECT_EQ(empty.getBoundingBox().MinEdge, vector3df(0, 0, 0));
  EXPECT_EQ(empty.getBoundingBox().MaxEdge, vector3df(0, 0, 0));
  EXPECT_EQ(empty.getMeshBufferCount(), 0u);
  EXPECT_FALSE(empty.getMeshBuffer(0));
  EXPECT_FALSE(empty.getMesh(0, 255, -1, -1));
  EXPECT_EQ(empty.getUserProperty(), nullptr);
  empty.setMaterial(0, nullptr, nullptr);  // nothing to forward to

  intrusive_ptr<kestrtest::CTestMesh> a = new kestrtest::CTestMesh();
  a->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}));
  // The boxes are set by hand and don't fit the triangle, so the results show that the animated
  // mesh joins the Box values and doesn't measure vertices.
  a->Box = aabbox3d<float>(vector3df(-2, 0, 0), vector3df(1, 1, 1));
  intrusive_ptr<kestrtest::CTestMesh> b = new kestrtest::CTestMesh();
  b->Box = aabbox3d<float>(vector3df(0, -3, 0), vector3df(0, 0, 5));

  intrusive_ptr<SAnimatedMesh> animated = new SAnimatedMesh(a, 7);
  EXPECT_EQ(animated->getReferenceCount(), 1);
  EXPECT_EQ(animated->getBoundingBox().MinEdge, vector3df(-2, 0, 0));
  animated->addMesh(b);
  // The union takes the smaller minimum and the larger maximum on each axis: (-2,0,0) with
  // (0,-3,0) gives (-2,-3,0), and (1,1,1) with (0,0,5) gives (1,1,5).
  EXPECT_EQ(animated->getBoundingBox().MinEdge, vector3df(-2, -3, 0));
  EXPECT_EQ(animated->getBoundingBox().MaxEdge, vector3df(1, 1, 5));
  EXPECT_EQ(animated->getFrameCount(), 2u);
  EXPECT_EQ(animated->getMesh(1, 0, 0, 0).get(), b.get());
  // Buffer calls go to the first mesh only. Its single buffer is counted, whatever the number of
  // frames.
  EXPECT_EQ(animated->getMeshBufferCount(), 1u);
  EXPECT_EQ(animated->getMeshBuffer(0).get(), a->Buffers[0].get());
  EXPECT_EQ(animated->getMeshType(), 7u);

  intrusive_ptr<IMesh> copy = animated->clone();
  SAnimatedMesh* c = static_cast<SAnimatedMesh*>(copy.get());
  EXPECT_EQ(c->Meshes.size(), 2u);
  EXPECT_EQ(c->Meshes[0].get(), a.get());
  EXPECT_EQ(c->getMeshType(), 7u);
  EXPECT_EQ(c->getBoundingBox().MaxEdge, vector3df(1, 1, 5));
  // Held by the local pointer, the animated mesh and its clone: cloning copies the list of meshes
  // but shares the meshes.
  EXPECT_EQ(a->getReferenceCount(), 3);
}
