/*
 * Checks CBatchMesh, which packs source buffers into one buffer per batch and keeps a record of
 * the range each segment occupies. Typically a test bakes quads with bakeBatch(), lets sort()
 * settle the order, then reads back segment records, triangle positions or boxes. Segment ids stay
 * fixed while positions within a batch may change, so ids serve as identity and positions as
 * layout. State outside the mesh matters too: the driver's world transform, the bindings of the
 * sources and the timer tick.
 */
#include <gtest/gtest.h>

#include "engine/scene/BatchFixture.h"
#include "support/EngineLogCapture.h"
#include "video/CDriverBinding.h"
#include "video/CVertexStreams.h"

using namespace strova;
using namespace strova::scene;
using boost::intrusive_ptr;
using kestrtest::SBakedDraw;
using kestrtest::translation;

namespace {

class BatchMeshTest : public kestrtest::BatchFixture {};

// Ranges are running sums within a batch: vertex counts 4, 6 and 3 give 0-4, 4-10 and 10-13, and
// index counts 6, 12 and 3 give 0-6, 6-18 and 18-21. A new segment has no spare room, so its
// reserved ends equal its ends.
TEST_F(BatchMeshTest, SegmentsFollowEachOtherInTheirBatch) {
  intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
  EXPECT_EQ(sizeof(CBatchMesh::SSegment), mesh->getSegmentStride());
  EXPECT_FALSE(mesh->clone());
  EXPECT_EQ(0u, mesh->addBatch());
  const uint16_t vertices[3] = {4, 6, 3};
  const uint32_t indices[3] = {6, 12, 3};
  const uint32_t firstVertex[3] = {0, 4, 10}, firstIndex[3] = {0, 6, 18};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(uint32_t(k), mesh->addSegment(vertices[k], indices[k], static_cast<int16_t>(k)));
    const CBatchMesh::SSegment* s = mesh->getSegment(k);
    EXPECT_EQ(firstVertex[k], s->FirstVertex);
    EXPECT_EQ(firstVertex[k] + vertices[k], s->EndVertex);
    EXPECT_EQ(s->EndVertex, s->ReservedEndVertex);
    EXPECT_EQ(firstIndex[k], s->FirstIndex);
    EXPECT_EQ(firstIndex[k] + indices[k], s->EndIndex);
    EXPECT_EQ(s->EndIndex, s->ReservedEndIndex);
    EXPECT_EQ(uint32_t(k), s->Id);
    EXPECT_EQ(&mesh->getSegmentTable(), s->Table);
    EXPECT_EQ(0u, s->VisibleTick);
    EXPECT_EQ(1, s->Visible);
    EXPECT_FALSE(s->Box);
  }
  EXPECT_EQ(1u, mesh->addBatch());
  // Ids count through the whole mesh, so this is segment 3, while its vertex, index and position
  // start again at 0 in the new batch.
  EXPECT_EQ(3u, mesh->addSegment(5, 9, 0));
  EXPECT_EQ(0u, mesh->getSegment(3)->FirstVertex);
  EXPECT_EQ(0u, mesh->getSegment(3)->FirstIndex);
  EXPECT_EQ(1u, mesh->getSegmentTable()[3].Batch);
  EXPECT_EQ(0u, mesh->getSegmentTable()[3].Position);
  uint32_t first = 0, end = 0;
  // The last argument is a segment id: segment 1 holds indices 6 to 18, whereas batch 1 holds 0 to
  // 9.
  mesh->getIndexRange(first, end, 1);
  EXPECT_EQ(6u, first);
  EXPECT_EQ(18u, end);
  // A derived mesh's extra bytes come after the record.
  intrusive_ptr<CBatchMesh> wide = new CBatchMesh(sizeof(CBatchMesh::SSegment) + 5);
  // The stride is rounded up to a multiple of 8: after a record whose size is such a multiple, 5
  // extra bytes take up 8.
  EXPECT_EQ((sizeof(CBatchMesh::SSegment) + 5 + 7) & ~size_t(7), wide->getSegmentStride());
}

TEST_F(BatchMeshTest, SortBatchesPutsBlendedBatchesLast) {
  intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
  intrusive_ptr<video::CMaterial> blended = material("blend", true), solid = material("solid");
  bakeBatch(*mesh, blended, {{quad(0, 0, 1, 0xff0000ffu), strova::core::CMatrix4<float>(), false, 0}});
  bakeBatch(*mesh, solid, {{quad(2, 0, 1, 0xff00ff00u), strova::core::CMatrix4<float>(), false, 0}});
  bakeBatch(*mesh, solid, {{quad(4, 0, 1, 0xffff0000u), strova::core::CMatrix4<float>(), false, 0}});
  const intrusive_ptr<CMeshBuffer> first = mesh->getMeshBuffer(0), last = mesh->getMeshBuffer(2);
  uint32_t permutation[3];
  EXPECT_EQ(2u, mesh->sortBatches(driver, permutation));
  // The blended batch moves from 0 to 2, the last solid one takes its place and the middle one
  // stays. This exchange is its own inverse, so the array reads the same from old to new as from
  // new to old. The 2 returned above is the number of solid batches.
  EXPECT_EQ((std::vector<uint32_t>{2, 1, 0}), std::vector<uint32_t>(permutation, permutation + 3));
  EXPECT_EQ(first, mesh->getMeshBuffer(2));
  EXPECT_EQ(last, mesh->getMeshBuffer(0));
  EXPECT_TRUE(mesh->getMaterial(2)->Renderer->getTechnique(0).Passes[0].RenderState.BlendEnable);
  // setBuffer gave each batch its own copy of the material, named at random.
  EXPECT_NE(blended, mesh->getMaterial(2));
  EXPECT_EQ(14u, std::strlen(mesh->getMaterial(2)->Name.get()));
}

TEST_F(BatchMeshTest, SortRebuildsAMixedBatchStaticsFirstAndKeepsEveryTriangle) {
  intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
  intrusive_ptr<video::CMaterial> m = material("m");
  std::vector<SBakedDraw> draws;
  for (int k = 0; k < 4; ++k)
    draws.push_back({quad(float(k), float(k) * 0.5f, 1.0f + k, 0xff000000u | (40u * k)),
                     translation(10.0f * k, 0, 1), k % 2 == 1, static_cast<int16_t>(k)});
  bakeBatch(*mesh, m, draws);
  // Read by id before sorting, because sort() moves the data and each id must still yield the same
  // triangles afterwards.
  std::vector<std::vector<float>> before;
  for (uint32_t id = 0; id < 4; ++id) before.push_back(trianglePositions(*mesh, id));

  // The source of segment 1 has a driver binding: it learns where its copy lies.
  video::CDriverBinding* binding = new video::CDriverBinding(driver);
  *mesh->getSegment(1)->Source->getDriverBindingSlot() = binding;

  EXPECT_EQ(1u, mesh->sort(driver));
  EXPECT_EQ(2u, mesh->getBatch(0).StaticSegmentCount);
  EXPECT_EQ(1u, mesh->getDynamicBatchCount());
  EXPECT_TRUE(mesh->getMeshBuffer(0)->getSegmentSource());
  // Statics 0 and 2 come first, then dynamics 1 and 3, each group in its old order.
  const uint32_t order[4] = {0, 2, 1, 3};
  uint32_t vertex = 0, index = 0;
  for (uint32_t p = 0; p < 4; ++p) {
    const CBatchMesh::SSegment* s = mesh->getSegment(0, p);
    EXPECT_EQ(order[p], s->Id);
    EXPECT_EQ(p, mesh->getSegmentTable()[s->Id].Position);
    EXPECT_EQ(vertex, s->FirstVertex);
    EXPECT_EQ(index, s->FirstIndex);
    vertex = s->EndVertex;
    index = s->EndIndex;
  }
  for (uint32_t id = 0; id < 4; ++id) EXPECT_EQ(before[id], trianglePositions(*mesh, id)) << id;
  EXPECT_EQ(mesh.get(), binding->BakedData);
  // The entry is the segment's id, 1, not its position, which is 2 after the sort.
  EXPECT_EQ(1u, binding->BakedEntry);

  // Boxes: static ones from their vertices, the mesh's from statics and node boxes, equal
  // to a pass over every baked vertex.
  mesh->initStaticSegmentBoundingBoxes();
  core::aabbox3d<float> brute;
  // Spans all four segments: only the very first point resets the box, since adding to a default
  // box would keep that box's start value in the result.
  bool first = true;
  for (uint32_t id = 0; id < 4; ++id) {
    core::aabbox3d<float> own;
    for (size_t k = 0; k < before[id].size(); k += 3) {
      const core::vector3d<float> p(before[id][k], before[id][k + 1], before[id][k + 2]);
      if (k == 0) own.reset(p); else own.addInternalPoint(p);
      if (first) brute.reset(p); else brute.addInternalPoint(p);
      first = false;
    }
    EXPECT_EQ(own, *mesh->getSegment(id)->Box) << id;
  }
  EXPECT_EQ(brute, mesh->getBoundingBox());

  mesh->clear();
  // The binding is still there after clear(), so its link to the mesh has to be undone.
  EXPECT_EQ(nullptr, binding->BakedData);
  EXPECT_EQ(0u, binding->BakedEntry);
}

TEST_F(BatchMeshTest, DynamicBoxesAreReadOncePerTick) {
  intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
  intrusive_ptr<video::CMaterial> m = material("m");
  // The quads span (2, 3) to (3, 4) and (5, 3) to (7, 5), so their union runs from (2, 3) to (7,
  // 5).
  bakeBatch(*mesh, m, {{quad(2, 3, 1, 0xffffffffu), strova::core::CMatrix4<float>(), true, 0}, {quad(5, 3, 2, 0xffffffffu), strova::core::CMatrix4<float>(), true, 0}});
  mesh->sort(driver);
  mesh->updateBoundingBox();
  mesh->initStaticSegmentBoundingBoxes();
  // Only the nodes' boxes: the (-1, -1, -1)-(1, 1, 1) start value does not leak in.
  EXPECT_EQ(core::aabbox3d<float>(2, 3, 0, 7, 5, 0), mesh->getBoundingBox());
  // Changes the node's box without telling the mesh, which notices only when asked in a later
  // tick.
  nodeBoxes[0]->MinEdge.X = -10;
  EXPECT_EQ(2.0f, mesh->getBoundingBox().MinEdge.X);  // same tick: not recomputed
  os::Timer::tick();
  EXPECT_EQ(-10.0f, mesh->getBoundingBox().MinEdge.X);
  // This tick's box has already been read, so the value set here is returned and not replaced by
  // the union of the node boxes.
  mesh->setBoundingBox(core::aabbox3d<float>(0, 0, 0, 1, 1, 1));
  EXPECT_EQ(core::aabbox3d<float>(0, 0, 0, 1, 1, 1), mesh->getBoundingBox());
}

TEST_F(BatchMeshTest, UpdateSegmentContentRebakesWithinTheReservedRoomOnly) {
  intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
  intrusive_ptr<video::CMaterial> m = material("m");
  bakeBatch(*mesh, m, {{quad(0, 0, 1, 0xffffffffu), strova::core::CMatrix4<float>(), true, 0}, {quad(3, 0, 1, 0xffffffffu), strova::core::CMatrix4<float>(), false, 0}});
  mesh->sort(driver);
  const uint32_t moved = 1;  // the static segment came first; the dynamic one is id 0
  (void)moved;
  // Segment 1 shares the buffer with segment 0, so comparing its positions after each update
  // reveals writes outside segment 0's room.
  const std::vector<float> neighbour = trianglePositions(*mesh, 1);
  const video::CVertexAttributeMap identity(quad(0, 0, 1, 0)->getVertexStreams());
  // A moved copy of the same quad fits.
  driver->setTransform(video::ETS_WORLD, translation(0, 5, 0));
  // The new place comes from the driver's world transform, not from an argument. Element 1 of the
  // positions is the first corner's Y: 0 + 5 = 5.
  EXPECT_TRUE(mesh->updateSegmentContent(0, quad(0, 0, 1, 0xffffffffu), 0xffffffffu, false, m, &identity, driver));
  EXPECT_EQ(5.0f, trianglePositions(*mesh, 0)[1]);
  EXPECT_EQ(neighbour, trianglePositions(*mesh, 1));

  // Eight vertices do not fit the four of the segment's room: refused, nothing written.
  kestrtest::CVertexBytes big({{video::EVA_POSITION, video::EVAVT_FLOAT, 3}, {video::EVA_COLOR0, video::EVAVT_UBYTE, 4}});
  for (int k = 0; k < 8; ++k) big.add({100.0 + k, 100, 100, 1, 2, 3, 4});
  intrusive_ptr<CMeshBuffer> large =
      kestrtest::makeMeshBuffer(driver, big, {0, 1, 2, 3, 4, 5, 5, 6, 7}, video::EPT_TRIANGLES);
  kestrtest::EngineLogCapture log;
  // Taken after the first update, so the refusal must leave the moved quad at Y 5.
  const std::vector<float> kept = trianglePositions(*mesh, 0);
  EXPECT_FALSE(mesh->updateSegmentContent(0, large, 0xffffffffu, false, m, &identity, driver));
  EXPECT_EQ(1, log.count("does not fit"));
  EXPECT_EQ(kept, trianglePositions(*mesh, 0));
  EXPECT_EQ(neighbour, trianglePositions(*mesh, 1));
}

TEST_F(BatchMeshTest, QuantizeComponentsReplacesOnlyAllStaticBatches) {
  intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
  intrusive_ptr<video::CMaterial> m = material("m");
  bakeBatch(*mesh, m, {{quad(0, 0, 1, 0xffffffffu), strova::core::CMatrix4<float>(), false, 0}});
  bakeBatch(*mesh, m, {{quad(0, 0, 1, 0xffffffffu), strova::core::CMatrix4<float>(), true, 0}});
  mesh->sort(driver);
  // Fetched after sort(), so only quantizeComponents() can have exchanged it. Holding the pointer
  // keeps the buffer alive, so a replacement cannot reuse its address and pass as equal.
  const intrusive_ptr<CMeshBuffer> dynamic = mesh->getMeshBuffer(1);
  mesh->quantizeComponents(false, true, driver);
  EXPECT_TRUE(mesh->getMeshBuffer(0)->getVertexStreams()->getFlags() & video::CVertexStreams::ESF_QUANTIZED_POSITION);
  EXPECT_EQ(dynamic, mesh->getMeshBuffer(1));
  mesh->strip();
  EXPECT_EQ(2u, mesh->getMeshBufferCount());
}

}  // namespace

namespace {

TEST_F(BatchMeshTest, ABakedSourceReadsItsCopyThroughItsBinding) {
  intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
  intrusive_ptr<video::CMaterial> m = material("m");
  bakeBatch(*mesh, m,
            {{quad(0, 0, 1, 0xffffffffu), strova::core::CMatrix4<float>(), false, 0}, {quad(7, 0, 1, 0xffffffffu), translation(0, 2, 0), true, 0}});
  // The quad made last: the dynamic one, moved by (0, 2, 0) when baked.
  intrusive_ptr<CMeshBuffer> source = keep.back();
  video::CDriverBinding** slot = source->getDriverBindingSlot();
  const intrusive_ptr<video::CVertexStreams>& streams = source->getVertexStreams();
  // Before baking: the binding keeps a buffer of its own (4), is asked for other
  // parameters without keeping (9).
  EXPECT_EQ(video::EDAR_SUCCESS, driver->getProcessBuffer(video::EPBT_BINDING, 0, 4, 1, streams, slot, true));
  EXPECT_EQ(video::EDAR_OTHER_PARAMETERS,
            driver->getProcessBuffer(video::EPBT_BINDING, 0, 3, 1, streams, slot, false));
  driver->releaseProcessBuffer(video::EPBT_BINDING, streams, 0, 1, *slot);

  mesh->sort(driver);
  ASSERT_EQ(mesh.get(), (*slot)->BakedData);
  // Baked: the streams read the segment's copy; a scratch buffer is refused (16).
  EXPECT_EQ(video::EDAR_BAKED, driver->getProcessBuffer(video::EPBT_BINDING, 0, 4, 0x20001u, streams, slot, false));
  EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexStreams()->getStream(video::EVA_POSITION)->Buffer,
            streams->getStream(video::EVA_POSITION)->Buffer);
  for (unsigned int v = 0; v < 4; ++v) {
    // Corners 0 and 1 lie on the lower edge, 2 and 3 on the upper, so Y reads 2, 2, 3, 3.
    std::vector<float> p = kestrtest::readFloats(*streams, video::EVA_POSITION, v, 3);
    EXPECT_EQ(2.0f + (v >= 2 ? 1.0f : 0.0f), p[1]) << v;  // the quad moved up by 2
  }
  EXPECT_EQ(video::EDAR_UNAVAILABLE, driver->getProcessBuffer(video::EPBT_SCRATCH, 0, 4, 1, streams, slot, false));
  mesh->clear();
}

}  // namespace
