// The recording batch driver over a recording real driver: draws made through setMaterial
// and draw are baked by the generic baker into the append buffer, pieces are reported to
// the segment callback and closed batches to the end-of-batch callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/scene/BatchFixture.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchDriver.h"
#include "scene/CSceneManager.h"
#include "support/EngineLogCapture.h"
#include "video/IBuffer.h"

namespace kestrtest {
namespace {

using boost::intrusive_ptr;
using namespace strova;

// A closed batch: its vertex bytes and indices, copied when the driver hands it over.
struct SClosedBatch {
  std::vector<uint8_t> Vertices;
  std::vector<uint16_t> Indices;
  // Bytes from one vertex to the next, taken from the append buffer. Vertex v starts at v *
  // Stride, so this is needed to read anything out of Vertices.
  unsigned int Stride = 0;
  // Kept only to compare identity. No reference is held, so it must not be dereferenced once the
  // driver may have let go of the material.
  video::CMaterial* Material = nullptr;
};

// Collects closed batches in the order they are handed over. Entries pile up until a test clears
// them, also across a second start() in the same test.
class CRecordBatches : public scene::IEndOfBatchCallback {
 public:
  void operator()(const scene::CAppendMeshBuffer& buffer, const intrusive_ptr<video::CMaterial>& material) override {
    SClosedBatch b;
    const uint8_t* v = static_cast<const uint8_t*>(buffer.VertexBuffer->getData());
    // Only the used bytes are taken, not the capacity, so the size of Vertices tells how many
    // vertices the batch holds: two quads of 16-byte vertices give 128.
    b.Vertices.assign(v, v + buffer.VertexBytesUsed);
    // Indices are 16-bit, hence two bytes each: 24 used bytes make 12 entries.
    b.Indices.resize(buffer.IndexBytesUsed / 2);
    std::memcpy(b.Indices.data(), buffer.IndexBuffer->getData(), buffer.IndexBytesUsed);
    b.Stride = buffer.VertexStride;
    b.Material = material.get();
    Batches.push_back(b);
  }
  // The position of vertex v of batch b.
  std::vector<float> position(size_t b, unsigned int v) const {
    // Reads three floats from the start of the vertex, which relies on the baked layout putting
    // the position first. Both b and v must exist; nothing here checks them.
    std::vector<float> p(3);
    std::memcpy(p.data(), Batches[b].Vertices.data() + v * Batches[b].Stride, 12);
    return p;
  }
  std::vector<SClosedBatch> Batches;
};

// A reported piece: vertex and index counts, the source buffer.
struct SPieceSeen {
  unsigned int Vertices;
  unsigned int Indices;
  const scene::CMeshBuffer* Source;
};

// Notes each piece when it is baked, which is at draw time and not at flush. The tests use this to
// tell pieces from batches.
class CRecordSegments : public scene::ISegmentCompileCallback {
 public:
  void operator()(scene::CBatchMesh* mesh, void* data, const scene::SCompileInfo& info) override {
    // These tests drive the recorder directly, without a batch mesh, user data or a scene manager,
    // so all three must arrive as null.
    EXPECT_EQ(nullptr, mesh);
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(nullptr, info.SceneManager);
    // VertexEnd is exclusive, so the difference is a count. Indices are counted as a triangle
    // list, three per primitive: a strip of 6 indices has 4 triangles and is recorded as 12.
    Pieces.push_back({info.PrimitiveStream->VertexEnd - info.PrimitiveStream->VertexStart,
                      3 * info.PrimitiveStream->getPrimitiveCount(), info.MeshBuffer.get()});
  }
  std::vector<SPieceSeen> Pieces;
};

// Gives the same answer to every split question. The call count lets a test check that a draw asks
// exactly once, whatever comes of it.
class CSplitAnswer : public scene::ISplitSegmentChoiceCallback {
 public:
  bool operator()(scene::CBatchMesh*, void*, const scene::SCompileInfo& info) override {
    ++Calls;
    EXPECT_TRUE(info.PrimitiveStream != nullptr);
    return Answer;
  }
  bool Answer = true;
  int Calls = 0;
};

class BatchDriverTest : public BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // here before a material is built on a fixture that is not ready.
    if (HasFatalFailure()) return;
    m = material("batched material");
  }
  void TearDown() override {
    if (recorder) {
      // The append buffers were constructed with the recorder as their driver, so they are let go
      // before the recorder is dropped. Both go before the base TearDown, which ends the fixture
      // the recorder was built on. Tests that release the recorder themselves set it to null, and
      // this is skipped.
      recorder->resetCompileState();
      recorder->drop();
    }
    recorder = nullptr;
    m.reset();
    BatchFixture::TearDown();
  }

  // A recording driver with one append buffer of the capacities and the callbacks.
  void start(unsigned int vertexBytes, unsigned int indexBytes, scene::ISplitSegmentChoiceCallback* split = nullptr) {
    // The old pointer is simply overwritten, so a test that starts more than once must reset and
    // drop the previous recorder first, as the looping tests do.
    recorder = new video::CBatchDriver(vertexBytes, indexBytes, driver);
    recorder->setCallbacks(&batches, &segments, split);
    // Buffer and driver get the same capacities, so the limits a test passes in are the ones that
    // close a batch. The last argument has one bit set for each attribute below EVA_COUNT.
    recorder->addAppendBuffer(new scene::CAppendMeshBuffer(vertexBytes, indexBytes, recorder, video::EBU_DYNAMIC,
                                                           (1u << video::EVA_COUNT) - 1u));
  }
  void draw(const intrusive_ptr<scene::CMeshBuffer>& b, const core::CMatrix4<float>& world = core::CMatrix4<float>()) {
    // Setting the material makes its baker current. It has to come before draw, since a draw with
    // no current baker is left out.
    recorder->setMaterial(m, 0, nullptr);
    recorder->setTransform(video::ETS_WORLD, world);
    // The mesh buffer is passed along as the source, and comes back to the segment callback as
    // info.MeshBuffer.
    recorder->draw(b->VertexStreams, b->PrimitiveStream, b->getDriverBindingSlot(), b.get());
  }

  // Vertices of a w x h grid of unit quads in the z = 0 plane, row by row, grey.
  static CVertexBytes gridVertices(int w, int h) {
    // There are (w + 1) * (h + 1) vertices of 16 bytes, 12 for the position and 4 for the colour.
    // Vertex (x, y) has index y * (w + 1) + x, so in a 2 x 1 grid the one at (1, 1) is number 4.
    CVertexBytes v({{video::EVA_POSITION, video::EVAVT_FLOAT, 3}, {video::EVA_COLOR0, video::EVAVT_UBYTE, 4}});
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) v.add({double(x), double(y), 0, 128, 128, 128, 255});
    return v;
  }

  intrusive_ptr<video::CMaterial> m;
  // Owned by the fixture through a manual reference, released with drop(). Null in the tests that
  // never call start().
  video::CBatchDriver* recorder = nullptr;
  // Both recorders are handed to the driver by address. As fixture members they outlive it,
  // because TearDown drops the driver before they are destroyed.
  CRecordBatches batches;
  CRecordSegments segments;
};

TEST_F(BatchDriverTest, ConstructionTurnsBatchingOnCopiesFeatureBitsAndHoldsNoAppendBuffer) {
  CRecordingVideoDriver* real = new CRecordingVideoDriver(CRecordingVideoDriver::ERF_DRAWING, nullptr,
                                                          0x8u | 0x800u | 0x4u | (1u << 24) | (1u << 25));
  video::CBatchDriver* d = new video::CBatchDriver(1000, 200, real);
  EXPECT_TRUE(d->getOptions() & video::IVideoDriver::EVDO_BATCHING);
  EXPECT_EQ(real->getCapabilities() & 0x1ffffffu, d->getCapabilities() & 0x1ffffffu);
  // Bit 25 was passed to the real driver too, but lies just above the 0x1ffffff mask, which covers
  // bits 0 to 24. It must not show up in the recorder.
  EXPECT_FALSE(d->getCapabilities() & (1u << 25));
  EXPECT_EQ(0u, d->getAppendBufferCount());
  EXPECT_EQ(nullptr, d->getCurrentAppendBuffer());
  EXPECT_EQ(1000u, d->getVertexCapacity());
  EXPECT_EQ(200u, d->getIndexCapacity());
  EXPECT_EQ(real->getMaterialRendererManager(), d->getMaterialRendererManager());
  EXPECT_EQ(real->getTextureManager(), d->getTextureManager());
  d->drop();
  real->drop();
}

TEST_F(BatchDriverTest, TheSceneManagerMakesItWithTheDeviceBatchSizes) {
  SCreationParameters params;
  params.batchSize1 = 4096 * 16;
  params.batchSize2 = 3000;
  video::test::CTestDevice* device = new video::test::CTestDevice(params);
  CRecordingVideoDriver* real = new CRecordingVideoDriver(CRecordingVideoDriver::ERF_DRAWING, device);
  scene::CSceneManager* smgr = new scene::CSceneManager(real, nullptr, nullptr, nullptr);
  ASSERT_TRUE(smgr->getBatchDriver());
  EXPECT_EQ(4096u * 16, smgr->getBatchDriver()->getVertexCapacity());
  EXPECT_EQ(3000u, smgr->getBatchDriver()->getIndexCapacity());
  // The scene manager still reports the real driver as its video driver; the batch driver sits
  // beside it and does not replace it.
  EXPECT_EQ(real, smgr->getVideoDriver());
  smgr->drop();
  // Without a device the defaults.
  smgr = new scene::CSceneManager(driver, nullptr, nullptr, nullptr);
  EXPECT_EQ(0x200000u, smgr->getBatchDriver()->getVertexCapacity());
  EXPECT_EQ(0x40000u, smgr->getBatchDriver()->getIndexCapacity());
  smgr->drop();
  real->drop();
  device->drop();
}

TEST_F(BatchDriverTest, DrawsAreBakedTransformedIntoOneBatchAndEachIsASegment) {
  start(0x200000, 0x40000);
  intrusive_ptr<scene::CMeshBuffer> a = quad(0, 0, 1, 0xff0000ffu), b = quad(0, 0, 2, 0xff00ff00u);
  draw(a, translation(10, 0, 0));
  draw(b, translation(0, 20, 0));
  ASSERT_EQ(2u, segments.Pieces.size());
  EXPECT_EQ(4u, segments.Pieces[0].Vertices);
  EXPECT_EQ(6u, segments.Pieces[0].Indices);
  EXPECT_EQ(a.get(), segments.Pieces[0].Source);
  EXPECT_EQ(b.get(), segments.Pieces[1].Source);
  // Both pieces are already reported, yet the batch stays open until the flush.
  EXPECT_TRUE(batches.Batches.empty());
  recorder->flush();
  ASSERT_EQ(1u, batches.Batches.size());
  const SClosedBatch& batch = batches.Batches[0];
  EXPECT_EQ(8u * batch.Stride, batch.Vertices.size());
  // Each quad uses 0 to 3 in its own buffer. The second one lands behind four vertices, so its
  // indices are raised by 4: 0, 2, 3 become 4, 6, 7.
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), batch.Indices);
  // Corner 2 of the unit quad is (1, 1, 0), moved by 10 in x. Vertex 6 below is corner 2 of the
  // second quad, (2, 2, 0) moved by 20 in y.
  EXPECT_EQ((std::vector<float>{11, 1, 0}), batches.position(0, 2));
  EXPECT_EQ((std::vector<float>{2, 22, 0}), batches.position(0, 6));
  EXPECT_EQ(recorder->getBatchMaterial().get(), batch.Material);
}

TEST_F(BatchDriverTest, AnEmptyFlushMakesNoBatch) {
  start(0x200000, 0x40000);
  // Three flushes have nothing to close: before any material, after a material without a draw, and
  // straight after a flush that closed a batch.
  recorder->flush();
  recorder->setMaterial(m, 0, nullptr);
  recorder->flush();
  EXPECT_TRUE(batches.Batches.empty());
  draw(quad(0, 0, 1, 0xffffffffu));
  recorder->flush();
  recorder->flush();
  EXPECT_EQ(1u, batches.Batches.size());
}

TEST_F(BatchDriverTest, ABatchClosesBefore65535VerticesEvenWithByteRoom) {
  // 40000 vertices twice: 80000 would fit the bytes (16-byte vertices, 2 MiB) and the
  // indices, not 16-bit indices.
  start(0x200000, 0x40000);
  CVertexBytes v({{video::EVA_POSITION, video::EVAVT_FLOAT, 3}, {video::EVA_COLOR0, video::EVAVT_UBYTE, 4}});
  std::vector<uint16_t> indices;
  for (int i = 0; i < 40000; ++i) v.add({double(i % 200), double(i / 200), 0, 1, 2, 3, 4});
  // The last triangle starts at 39996, since 39999 + 2 is past the end. That makes 39999 indices
  // with 39998 as the highest; vertex 39999 is unused but is still baked with the rest.
  for (uint16_t i = 0; i + 2 < 40000; i += 3) indices.insert(indices.end(), {i, uint16_t(i + 1), uint16_t(i + 2)});
  intrusive_ptr<scene::CMeshBuffer> big = makeMeshBuffer(driver, v, indices, video::EPT_TRIANGLES);
  draw(big);
  ASSERT_EQ(16u, recorder->getCurrentAppendBuffer()->VertexStride);
  draw(big);
  ASSERT_EQ(1u, batches.Batches.size());
  EXPECT_EQ(40000u * 16, batches.Batches[0].Vertices.size());
  recorder->flush();
  ASSERT_EQ(2u, batches.Batches.size());
  EXPECT_EQ(40000u * 16, batches.Batches[1].Vertices.size());
  // Re-based from 0 in the second batch.
  EXPECT_EQ(39998u, batches.Batches[1].Indices.back());
}

TEST_F(BatchDriverTest, AFullBufferClosesTheBatchAndThePieceGoesIntoTheNextOne) {
  // Room for 10 vertices and 12 indices. Two quads take 8 and 12; a third would need 12 and 18, so
  // it has to open a second batch.
  start(16 * 10, 2 * 12);
  for (int i = 0; i < 3; ++i) draw(quad(float(i), 0, 1, 0xffffffffu));
  recorder->flush();
  ASSERT_EQ(2u, batches.Batches.size());
  EXPECT_EQ(8u * 16, batches.Batches[0].Vertices.size());  // indices full after two quads
  EXPECT_EQ(4u * 16, batches.Batches[1].Vertices.size());
  // The quad that moved to the next batch is reported once, not once per attempt.
  EXPECT_EQ(3u, segments.Pieces.size());
}

TEST_F(BatchDriverTest, APieceLargerThanAnEmptyBufferIsLeftOutWithALogLine) {
  EngineLogCapture log;
  // Room for 8 vertices. The wide mesh is baked whole and needs all 10, although its indices name
  // only four of them.
  start(16 * 8, 2 * 64);
  draw(quad(0, 0, 1, 0xffffffffu));
  CVertexBytes v = gridVertices(4, 1);  // 10 vertices
  intrusive_ptr<scene::CMeshBuffer> wide = makeMeshBuffer(driver, v, {0, 1, 6, 0, 6, 5}, video::EPT_TRIANGLES);
  draw(wide);
  EXPECT_EQ(1, log.count("does not fit an empty batch buffer"));
  EXPECT_EQ(1u, segments.Pieces.size());
  EXPECT_TRUE(batches.Batches.empty());  // the open batch was not closed for it
  draw(quad(5, 0, 1, 0xffffffffu));
  recorder->flush();
  ASSERT_EQ(1u, batches.Batches.size());
  // The quads before and after the rejected piece share one batch and fill it to the last byte: 4
  // + 4 vertices in room for 8. An exact fit is accepted.
  EXPECT_EQ(8u * 16, batches.Batches[0].Vertices.size());
}

TEST_F(BatchDriverTest, ADrawWithoutACurrentBakerIsLeftOutWithALogLine) {
  EngineLogCapture log;
  start(0x10000, 0x1000);
  intrusive_ptr<scene::CMeshBuffer> b = quad(0, 0, 1, 0xffffffffu);
  // Drawn without the fixture's draw(), which would set a material and so bring in a baker.
  recorder->draw(b->VertexStreams, b->PrimitiveStream, nullptr, b.get());
  EXPECT_EQ(1, log.count("no batch baker is current")) << log.all();
  recorder->flush();
  EXPECT_TRUE(segments.Pieces.empty());
  EXPECT_TRUE(batches.Batches.empty());
}

TEST_F(BatchDriverTest, LinesPointsQuadsAndOtherIndexTypesAreLeftOut) {
  start(0x10000, 0x1000);
  CVertexBytes v = gridVertices(1, 1);
  const video::E_PRIMITIVE_TYPE leftOut[] = {video::EPT_POINTS, video::EPT_LINE_STRIP, video::EPT_LINE_LOOP,
                                             video::EPT_LINES, video::EPT_QUAD_STRIP, video::EPT_QUADS};
  for (video::E_PRIMITIVE_TYPE type : leftOut) draw(makeMeshBuffer(driver, v, {0, 1, 3, 2}, type));
  intrusive_ptr<scene::CMeshBuffer> wide = makeMeshBuffer(driver, v, {0, 1, 3, 0, 3, 2}, video::EPT_TRIANGLES);
  wide->PrimitiveStream.IndexType = video::EIT_32BIT;
  // The buffer holds six 16-bit indices, 12 bytes, which is three 32-bit ones. The smaller count
  // keeps the stream inside its data.
  wide->PrimitiveStream.IndexCount = 3;
  draw(wide);
  EXPECT_TRUE(segments.Pieces.empty());
  // Strips and fans are baked as triangles.
  draw(makeMeshBuffer(driver, v, {0, 1, 2, 3}, video::EPT_TRIANGLE_STRIP));
  draw(makeMeshBuffer(driver, v, {0, 1, 3, 2}, video::EPT_TRIANGLE_FAN));
  ASSERT_EQ(2u, segments.Pieces.size());
  // The fan 0, 1, 3, 2 becomes the triangles (0, 1, 3) and (0, 3, 2), so four indices turn into
  // six.
  EXPECT_EQ(6u, segments.Pieces[1].Indices);
}

// A 2 x 1 grid of quads with shared vertices: triangles (0,1,4) (0,4,3) in the left
// cell, (1,2,5) (1,5,4) in the right one.
const std::vector<uint16_t> TwoCells = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};

TEST_F(BatchDriverTest, EachClusterStoresItsSharedVerticesOnceRenumberedInFirstUseOrder) {
  // The same vertices interleaved and in two streams of their own.
  for (bool interleaved : {true, false}) {
    SCOPED_TRACE(interleaved);
    batches.Batches.clear();
    segments.Pieces.clear();
    start(0x10000, 0x1000);
    recorder->setCellSize(core::vector3d<float>(1, 1, 1));
    CVertexBytes v = gridVertices(2, 1);
    intrusive_ptr<scene::CMeshBuffer> b = makeMeshBuffer(driver, v, TwoCells, video::EPT_TRIANGLES);
    if (!interleaved) {
      std::vector<float> positions;
      std::vector<uint8_t> colours;
      for (unsigned int i = 0; i < v.Count; ++i) {
        float p[3];
        std::memcpy(p, &v.Bytes[i * v.Stride], 12);
        positions.insert(positions.end(), p, p + 3);
        // The grid is grey throughout, so the colour is written out instead of being read back
        // from the interleaved bytes.
        colours.insert(colours.end(), {128, 128, 128, 255});
      }
      video::SVertexStream s[2];
      s[0].Buffer = makeBuffer(driver, video::EBT_VERTEX, positions.data(), unsigned(positions.size() * 4));
      s[0].Attribute = video::EVA_POSITION;
      s[0].ValueType = video::EVAVT_FLOAT;
      s[0].ComponentCount = 3;
      s[0].Stride = 12;
      s[1].Buffer = makeBuffer(driver, video::EBT_VERTEX, colours.data(), unsigned(colours.size()));
      s[1].Attribute = video::EVA_COLOR0;
      s[1].ValueType = video::EVAVT_UBYTE;
      s[1].ComponentCount = 4;
      s[1].Stride = 4;
      b->VertexStreams = video::CVertexStreams::allocate(v.Count, (1u << video::EVA_POSITION) | (1u << video::EVA_COLOR0),
                                                         0, 2, s, nullptr);
      b->VertexStreams->updateStates(true);
      // Starts at a value that cannot be the answer, to show that the smallest offset is written
      // even when the function returns false.
      int minOffset = 7;
      EXPECT_FALSE(video::isVertexStreamHomolaced(b->VertexStreams, minOffset));
      EXPECT_EQ(0, minOffset);
    }
    draw(b, translation(0, 0, 5));
    ASSERT_EQ(2u, segments.Pieces.size());
    // Grid vertices 1 and 4 belong to both cells and are stored once in each piece, so the batch
    // has 8 vertices where the grid has 6.
    EXPECT_EQ(4u, segments.Pieces[0].Vertices);
    EXPECT_EQ(6u, segments.Pieces[0].Indices);
    EXPECT_EQ(b.get(), segments.Pieces[1].Source);
    recorder->flush();
    ASSERT_EQ(1u, batches.Batches.size());
    // The left cell uses 0, 1, 4, 0, 4, 3. Numbered by first use, 0, 1, 4, 3 become 0, 1, 2, 3,
    // which gives 0, 1, 2, 0, 2, 3. The right cell follows the same pattern from 4 on, so this
    // holds whichever cell comes first.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), batches.Batches[0].Indices);
    ASSERT_EQ(8u * batches.Batches[0].Stride, batches.Batches[0].Vertices.size());
    // Left cell: vertices 0, 1, 4, 3; right cell: 1, 2, 5, 4; either cell first.
    const std::vector<std::vector<float>> left = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    const std::vector<std::vector<float>> right = {{1, 0, 5}, {2, 0, 5}, {2, 1, 5}, {1, 1, 5}};
    std::vector<std::vector<float>> first, second;
    for (unsigned int i = 0; i < 4; ++i) first.push_back(batches.position(0, i));
    for (unsigned int i = 4; i < 8; ++i) second.push_back(batches.position(0, i));
    EXPECT_TRUE((first == left && second == right) || (first == right && second == left));
    // The colours came along.
    const SClosedBatch& batch = batches.Batches[0];
    // Byte 12 is the first colour byte, right behind the three position floats.
    for (unsigned int i = 0; i < 8; ++i) EXPECT_EQ(128, batch.Vertices[i * batch.Stride + 12]);
    recorder->resetCompileState();
    recorder->drop();
    recorder = nullptr;
  }
}

TEST_F(BatchDriverTest, InterleavedStreamsAreHomolacedFromTheirSmallestOffset) {
  CVertexBytes v({{video::EVA_POSITION, video::EVAVT_FLOAT, 3}, {video::EVA_COLOR0, video::EVAVT_UBYTE, 4}});
  v.add({0, 0, 0, 1, 2, 3, 4});
  intrusive_ptr<scene::CMeshBuffer> b = makeMeshBuffer(driver, v, {}, video::EPT_POINTS);
  int minOffset = -1;
  EXPECT_TRUE(video::isVertexStreamHomolaced(b->VertexStreams, minOffset));
  EXPECT_EQ(0, minOffset);
  // Moved 8 bytes in: still one vertex per stride from 8 on.
  b->VertexStreams->addOffset(8);
  // The position now starts at 8 and the colour ends at 24, exactly one 16-byte stride after the
  // smallest offset.
  EXPECT_TRUE(video::isVertexStreamHomolaced(b->VertexStreams, minOffset));
  EXPECT_EQ(8, minOffset);
  // The colour reaching past the stride.
  b->VertexStreams->getStream(video::EVA_COLOR0)->Offset += 1;
  // The colour now covers bytes 21 to 25, one past the end of the stride that starts at 8.
  EXPECT_FALSE(video::isVertexStreamHomolaced(b->VertexStreams, minOffset));
  EXPECT_EQ(8, minOffset);
}

TEST_F(BatchDriverTest, ClusteringChoices) {
  struct SCase {
    const char* Name;
    // Selects which of the next two fields counts: the cell size when false, the cluster size when
    // true. Some cases fill in the other one as well, to show that it is ignored.
    bool SizeMode;
    core::vector3d<float> Cell;
    uint32_t ClusterBytes;
    bool Split;
    size_t Pieces;
  };
  // 6 vertices of 16 bytes: 96 bytes.
  const SCase cases[] = {
      {"no cell size bakes whole", false, core::vector3d<float>(0, 0, 0), 48, true, 1},
      {"grid of unit cells", false, core::vector3d<float>(1, 1, 1), 0, true, 2},
      {"one big cell", false, core::vector3d<float>(10, 10, 10), 0, true, 1},
      {"the split choice says no", false, core::vector3d<float>(1, 1, 1), 0, false, 1},
      {"no cluster size bakes whole", true, core::vector3d<float>(1, 1, 1), 0, true, 1},
      {"size: 96 / 48 = 2 clusters", true, core::vector3d<float>(0, 0, 0), 48, true, 2},
      {"size: 96 / 96 = 1 bakes whole", true, core::vector3d<float>(0, 0, 0), 96, true, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CSplitAnswer split;
    split.Answer = c.Split;
    segments.Pieces.clear();
    start(0x10000, 0x1000, &split);
    recorder->setClusterSizeMode(c.SizeMode);
    recorder->setCellSize(c.Cell);
    recorder->setClusterSize(c.ClusterBytes);
    draw(makeMeshBuffer(driver, gridVertices(2, 1), TwoCells, video::EPT_TRIANGLES));
    // The question is asked once per draw, even where the sizes alone already mean baking whole.
    EXPECT_EQ(1, split.Calls);
    EXPECT_EQ(c.Pieces, segments.Pieces.size());
    unsigned int indices = 0;
    for (const SPieceSeen& p : segments.Pieces) indices += p.Indices;
    // However the mesh is cut, its four triangles must come out once each: 4 * 3 indices.
    EXPECT_EQ(12u, indices);
    // The split callback lives on the stack of this pass, so the recorder has to let go of it
    // before the pass ends.
    recorder->resetCompileState();
    recorder->drop();
    recorder = nullptr;
  }
}

TEST_F(BatchDriverTest, OnlyIndexedTriangleListsAreClusteredAndBadTrianglesAreSkipped) {
  start(0x10000, 0x1000);
  recorder->setCellSize(core::vector3d<float>(1, 1, 1));
  CVertexBytes v = gridVertices(2, 1);
  // A strip whose indices read as a list would fall into two cells: baked whole.
  draw(makeMeshBuffer(driver, v, {0, 3, 1, 4, 2, 5}, video::EPT_TRIANGLE_STRIP));
  ASSERT_EQ(1u, segments.Pieces.size());
  EXPECT_EQ(6u, segments.Pieces[0].Vertices);
  EXPECT_EQ(12u, segments.Pieces[0].Indices);
  // A list with a triangle indexing far past the vertex data: that triangle is dropped
  // from the clusters.
  segments.Pieces.clear();
  std::vector<uint16_t> indices = TwoCells;
  // The bad triangle goes between the two of the left cell, so the test also shows that the good
  // triangles after it are still baked.
  indices.insert(indices.begin() + 3, {60000, 60001, 60002});
  draw(makeMeshBuffer(driver, v, indices, video::EPT_TRIANGLES));
  ASSERT_EQ(2u, segments.Pieces.size());
  EXPECT_EQ(6u, segments.Pieces[0].Indices);
  EXPECT_EQ(6u, segments.Pieces[1].Indices);
}

TEST_F(BatchDriverTest, TheResetLetsGoOfBuffersBakerAndTheCompileCallbacks) {
  start(0x10000, 0x1000);
  draw(quad(0, 0, 1, 0xffffffffu));
  EXPECT_TRUE(recorder->getBatchBaker());
  // The open batch is delivered first, while the end-of-batch callback is still set.
  recorder->flush();
  recorder->resetCompileState();
  EXPECT_EQ(0u, recorder->getAppendBufferCount());
  EXPECT_EQ(nullptr, recorder->getCurrentAppendBuffer());
  EXPECT_FALSE(recorder->getBatchBaker());
  EXPECT_EQ(nullptr, recorder->getEndOfBatchCallback());
  EXPECT_EQ(nullptr, recorder->getSegmentCallback());
  EXPECT_EQ(nullptr, recorder->getSplitChoiceCallback());
  EXPECT_FALSE(recorder->getCompileInfo().VertexStreams);
  EXPECT_FALSE(recorder->getCompileInfo().MeshBuffer);
  // A draw after the reset reaches nothing.
  recorder->setMaterial(m, 0, nullptr);
  intrusive_ptr<scene::CMeshBuffer> b = quad(0, 0, 1, 0xffffffffu);
  recorder->draw(b->VertexStreams, b->PrimitiveStream, nullptr, b.get());
  recorder->flush();
  // The one piece is from the draw before the reset.
  EXPECT_EQ(1u, segments.Pieces.size());
}

}  // namespace
}  // namespace kestrtest
