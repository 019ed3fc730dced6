/*
 * Turns draw calls into merged batches in memory. Each draw becomes one piece or several, and
 * bakePiece appends those that qualify to the current append buffer, whose used-byte counters say
 * where the next one goes. A full buffer is handed out by flush and then refilled. Baker, material
 * and attribute map are state inherited from the null driver and must be set before the draw; the
 * last batch needs a flush before resetCompileState.
 */
#include "scene/batch/CBatchDriver.h"

#include <algorithm>
#include <cstring>

#include "os/Printer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexAttributeMap.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/shader/IBatchBaker.h"

namespace strova {
namespace video {

namespace {

// The feature bits taken over from the real driver.
const uint32_t CopiedCapabilityBits = 25;
// Batch indices are 16 bits.
const uint64_t MaxBatchVertices = 0xffff;

}  // namespace

CBatchDriver::CBatchDriver(uint32_t vertexCapacity, uint32_t indexCapacity, IVideoDriver* realDriver)
    : CNullDriver(realDriver),
      VertexCapacity(vertexCapacity),
      IndexCapacity(indexCapacity),
      EndOfBatchCallback(nullptr),
      SegmentCallback(nullptr),
      SplitChoiceCallback(nullptr),
      CellSize(0, 0, 0),
      ClusterSize(0),
      ClusterSizeMode(false) {
  // The null driver's own small append buffers are the dynamic batcher's; a compile
  // brings its own.
  releaseAppendBuffers();
  setOption(EVDO_BATCHING, true);
  const uint32_t real = realDriver ? realDriver->getCapabilities() : 0;
  // Bits 0 to 24 are set or cleared to match the real driver, and higher bits keep the null
  // driver's values. Without a real driver all 25 are cleared.
  for (uint32_t bit = 0; bit < CopiedCapabilityBits; ++bit) {
    const uint32_t mask = 1u << bit;
    if (real & mask)
      Capabilities |= mask;
    else
      Capabilities &= ~mask;
  }
}

CBatchDriver::~CBatchDriver() {
  // The hook points at a member of this object, so it is taken out before that member is
  // destroyed.
  setMaterialCallback(nullptr);
  CompileInfo = scene::SCompileInfo();
  releaseAppendBuffers();
}

void CBatchDriver::draw(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                        CDriverBinding**, const scene::CMeshBuffer* meshBuffer) {
  thisAppendBatch(streams, primitives, meshBuffer);
}

void CBatchDriver::setCallbacks(scene::IEndOfBatchCallback* endOfBatch, scene::ISegmentCompileCallback* segment,
                                scene::ISplitSegmentChoiceCallback* splitChoice) {
  EndOfBatchCallback = endOfBatch;
  SegmentCallback = segment;
  SplitChoiceCallback = splitChoice;
}

void CBatchDriver::setMaterialCallback(IMaterialCallback* callback) {
  MaterialSwitches.Callback = callback;
  // The hook is installed only while there is a callback to pass switches to.
  setMaterialHook(callback ? &MaterialSwitches : nullptr);
}

void CBatchDriver::SMaterialSwitches::operator()(const boost::intrusive_ptr<CMaterial>& material,
                                                 boost::intrusive_ptr<CMaterial>& batchMaterial) {
  // A material that serves as its own batch material is no switch and is not reported.
  if (Callback && material && batchMaterial && batchMaterial != material) Callback->onSetMaterial(material, batchMaterial);
}

void CBatchDriver::addAppendBuffer(const boost::intrusive_ptr<scene::CAppendMeshBuffer>& buffer) {
  if (!buffer) return;
  AppendBuffers.push_back(buffer);
  // The first buffer of the list becomes current again, however many are added.
  AppendRingIndex = 0;
  CurrentAppendBuffer = AppendBuffers.front().get();
}

void CBatchDriver::releaseAppendBuffers() {
  // The current buffer is a plain pointer into the list, so it is unmapped and nulled before the
  // list drops its references.
  if (CurrentAppendBuffer) CurrentAppendBuffer->unmap();
  CurrentAppendBuffer = nullptr;
  AppendBuffers.clear();
  AppendRingIndex = 0;
}

// No end-of-batch callback is made here, so a batch still open is lost unless flush ran first. The
// cell size, cluster size and material callback stay as they are.
void CBatchDriver::resetCompileState() {
  if (CurrentAppendBuffer) releaseAppendBuffers();
  releaseBatchCache();
  clearImplementationDependentData();
  // The callbacks lived on the stack of the compile that set them.
  setCallbacks(nullptr, nullptr, nullptr);
  CompileInfo = scene::SCompileInfo();
}

int CBatchDriver::thisAppendBatch(const boost::intrusive_ptr<const CVertexStreams>& streams,
                                  const CPrimitiveStream& primitives, const scene::CMeshBuffer* meshBuffer) {
  if (!BatchBaker || !CurrentAppendBuffer) {
    os::Printer::logf(ELOG_WARNING, "%s",
                      "Batch compilation: a draw made while no batch baker is current is left out of the batch");
    return 0;
  }
  // Without a split callback every draw may be clustered; with one, its answer counts for this
  // draw only.
  bool mayCluster = true;
  if (SplitChoiceCallback) {
    CompileInfo = scene::SCompileInfo(streams, &primitives, meshBuffer);
    mayCluster = (*SplitChoiceCallback)(nullptr, nullptr, CompileInfo);
  }

  core::vector<SPiece> pieces;
  // The mode picks which setting counts: with cluster-size mode on and ClusterSize 0 nothing is
  // split, even if a cell size is set.
  const bool clustering = (!ClusterSizeMode && CellSize != core::vector3d<float>(0, 0, 0)) ||
                          (ClusterSizeMode && ClusterSize != 0);
  // A refused or failed split falls back to the whole draw as one piece, so no geometry is lost by
  // it.
  if (!(mayCluster && clustering && splitIntoPieces(streams, primitives, pieces))) {
    pieces.clear();
    pieces.push_back(SPiece{streams, primitives});
  }

  if (!CurrentAppendBuffer->isMapped()) CurrentAppendBuffer->map();
  for (const SPiece& piece : pieces) {
    // Points and lines have no triangles; quads no triangle form the bakers write.
    if (piece.Primitives.PrimitiveType <= EPT_LINES || piece.Primitives.PrimitiveType > EPT_TRIANGLES) continue;
    if (piece.Primitives.IndexType != EIT_16BIT) continue;
    bakePiece(piece, meshBuffer);
  }
  return 0;
}

void CBatchDriver::bakePiece(const SPiece& piece, const scene::CMeshBuffer* meshBuffer) {
  scene::CAppendMeshBuffer* b = CurrentAppendBuffer;
  const CPrimitiveStream& primitives = piece.Primitives;
  // Signed 64-bit arithmetic keeps a range whose end lies before its start negative, so the test
  // below rejects it instead of seeing a huge count.
  const int64_t signedCount = int64_t(primitives.VertexEnd) - int64_t(primitives.VertexStart);
  const uint64_t n = signedCount > 0 ? uint64_t(signedCount) : 0;
  const uint64_t p = primitives.getPrimitiveCount();
  // Stride and index size are divisors below; the test checks them for zero before it divides by
  // them.
  const uint64_t stride = b->VertexStride;
  const uint64_t indexSize = b->IndexSize;

  // A piece that an empty buffer cannot hold would be written past its end.
  if (signedCount < 0 || stride == 0 || indexSize == 0 || n > b->VertexCapacity / stride ||
      3 * p > b->IndexCapacity / indexSize || n > MaxBatchVertices) {
    os::Printer::logf(ELOG_WARNING,
                      "Batch compilation: a piece of %lld vertices and %llu triangles does not fit an empty batch "
                      "buffer (%u vertex bytes, %u index bytes); left out",
                      static_cast<long long>(signedCount), static_cast<unsigned long long>(p), b->VertexCapacity,
                      b->IndexCapacity);
    return;
  }

  // This asks whether the piece fits in what is left. With a stride of 32 and 64000 bytes, 2000
  // vertices fit; after 1900 a piece of 150 forces a flush. So does a piece of 600 after 65000
  // vertices, whatever the capacity, because of the index limit.
  const uint64_t usedVertexCount = b->VertexBytesUsed / stride;
  if (n > (b->VertexCapacity - b->VertexBytesUsed) / stride ||
      3 * p > (b->IndexCapacity - b->IndexBytesUsed) / indexSize || usedVertexCount + n > MaxBatchVertices) {
    flush();
  }
  // A flush leaves the buffer unmapped, so it has to be mapped again before the baker writes.
  if (!b->isMapped() && !b->map()) {
    os::Printer::logf(ELOG_ERROR, "%s", "Batch compilation: the batch buffer cannot be mapped; a piece is left out");
    return;
  }

  const unsigned char* sourceMap;
  if (CurrentVertexAttributeMap && *CurrentVertexAttributeMap) {
    sourceMap = (*CurrentVertexAttributeMap)->getEntries();
  } else {
    // Without a current map, one is built from the piece's streams: each attribute gets the
    // position of its stream, and 0xff marks an absent one. If two streams carry the same
    // attribute, the later wins.
    std::fill(DefaultAttribMap, DefaultAttribMap + EVA_COUNT, static_cast<unsigned char>(0xff));
    if (piece.Streams) {
      unsigned char i = 0;
      for (const SVertexStream* s = piece.Streams->getStreams(); s != piece.Streams->getStreamsEnd(); ++s, ++i)
        if (s->Attribute < EVA_COUNT) DefaultAttribMap[s->Attribute] = i;
    }
    sourceMap = DefaultAttribMap;
  }

  // Read again from the counters, since a flush above has made usedVertexCount out of date. These
  // are the places where the baker appends.
  const unsigned int usedVertices = static_cast<unsigned int>(b->VertexBytesUsed / stride);
  const unsigned int usedTriangles = static_cast<unsigned int>(b->IndexBytesUsed / indexSize / 3);
  BatchBaker->bake(piece.Streams, primitives, KeptMaterialCopy, KeptMaterialTechnique, sourceMap, b->VertexStreams,
                   b->PrimitiveStream, BatchMaterial, BatchBaker->getVertexAttributeMap(), this, primitives.VertexStart,
                   primitives.VertexEnd, 0, static_cast<unsigned int>(p), usedVertices, usedTriangles, 0xffffffffu);
  // The counters advance only after the bake. With 10 triangles present, 4 added and 2-byte
  // indices, the index count becomes 14 x 3 x 2 = 84 bytes.
  b->VertexBytesUsed = static_cast<unsigned int>(stride * (usedVertices + n));
  b->IndexBytesUsed = static_cast<unsigned int>((usedTriangles + p) * 3 * indexSize);

  // Only pieces that were baked are reported; those left out returned earlier.
  if (SegmentCallback) {
    CompileInfo = scene::SCompileInfo(piece.Streams, &piece.Primitives, meshBuffer);
    (*SegmentCallback)(nullptr, nullptr, CompileInfo);
  }
}

bool CBatchDriver::flush() {
  scene::CAppendMeshBuffer* b = CurrentAppendBuffer;
  if (!b) return true;
  // The order matters: the callback gets an unmapped buffer with its contents still in place, and
  // clear empties it afterwards, so the receiver must take what it needs before returning. The
  // same buffer then stays current for the next batch.
  if (b->isMapped()) b->unmap();
  if (EndOfBatchCallback && b->VertexBytesUsed != 0) (*EndOfBatchCallback)(*b, BatchMaterial);
  b->clear();
  return true;
}

}  // namespace video
}  // namespace strova
