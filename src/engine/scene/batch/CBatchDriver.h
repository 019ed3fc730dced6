// The recording video driver of static batch compilation. A subtree of static nodes is
// rendered into it exactly as for a frame; it draws nothing but catches every draw,
// optionally splits it into spatial clusters, bakes each piece into the current append
// buffer with the batch baker that setMaterial chose, and reports:
//
//   driver->setCallbacks(&endOfBatch, &segment, split);   // for one compile
//   driver->setMaterialCallback(&switches);                // optional, for one compile
//   driver->setCellSize(size) / setClusterSize(bytes)      // how draws are clustered
//   driver->addAppendBuffer(buffer);                       // what receives the batches
//   ... the nodes render: setMaterial, draw ...            // -> thisAppendBatch
//   driver->flush();                                       // closes the last batch
//   driver->resetCompileState();                           // back to "between compiles"
//
// A batch is closed (the end-of-batch callback gets the append buffer) when the next
// piece would not fit, when it would take the batch past 65535 vertices (batch indices
// are 16 bits), when setMaterial meets a material the current baker cannot merge, and by
// the final flush. What is left out of a batch: lines and points, quads, draws whose
// indices are not 16 bits, pieces larger than an empty append buffer, and draws made
// while no baker is current (each of the last two with a log line).
//
// Between compiles it holds no append buffer, no baker and no callback.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "core/vector3d.h"
#include "scene/batch/IBatchCompileCallbacks.h"
#include "scene/batch/SCompileInfo.h"
#include "video/CPrimitiveStream.h"
#include "video/null/CNullDriver.h"

namespace strova {
namespace scene {
class CAppendMeshBuffer;
}  // namespace scene

namespace video {

class CMaterial;

// Hears of every material switch of a compile: whenever the driver replaces the material
// a node set (first) by the batch material it bakes with (second). A caller of
// CSceneManager::compile installs it for that compile and removes it afterwards.
class IMaterialCallback {
 public:
  virtual ~IMaterialCallback() {}
  virtual void onSetMaterial(const boost::intrusive_ptr<CMaterial>& first,
                             const boost::intrusive_ptr<CMaterial>& second) = 0;
};

class CBatchDriver : public CNullDriver {
 public:
  // Capacities in bytes of each append buffer's vertex and index buffer. Shares the real
  // driver's device and managers; batching on; the real driver's feature bits 0 to 24.
  CBatchDriver(uint32_t vertexCapacity, uint32_t indexCapacity, IVideoDriver* realDriver);
  ~CBatchDriver() override;

  // The binding is not used: the draw goes to thisAppendBatch.
  void draw(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
            CDriverBinding** binding, const scene::CMeshBuffer* meshBuffer) override;
  // Splits (when asked to) and bakes the draw into the current append buffer. Always 0.
  int thisAppendBatch(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                      const scene::CMeshBuffer* meshBuffer);
  // Closes the current batch: unmapped, handed to the end-of-batch callback when it holds
  // vertices, then emptied. Always true.
  bool flush() override;

  // The callbacks of one compile; any may be null.
  void setCallbacks(scene::IEndOfBatchCallback* endOfBatch, scene::ISegmentCompileCallback* segment,
                    scene::ISplitSegmentChoiceCallback* splitChoice);
  scene::IEndOfBatchCallback* getEndOfBatchCallback() const { return EndOfBatchCallback; }
  scene::ISegmentCompileCallback* getSegmentCallback() const { return SegmentCallback; }
  scene::ISplitSegmentChoiceCallback* getSplitChoiceCallback() const { return SplitChoiceCallback; }
  // The material-switch callback (null: none).
  void setMaterialCallback(IMaterialCallback* callback);
  IMaterialCallback* getMaterialCallback() const { return MaterialSwitches.Callback; }

  // Grid clustering by cell size ((0, 0, 0): none), or clustering by size in bytes (0:
  // none) when the cluster-size mode is on.
  void setCellSize(const core::vector3d<float>& size) { CellSize = size; }
  const core::vector3d<float>& getCellSize() const { return CellSize; }
  void setClusterSize(uint32_t bytes) { ClusterSize = bytes; }
  uint32_t getClusterSize() const { return ClusterSize; }
  void setClusterSizeMode(bool on) { ClusterSizeMode = on; }
  bool getClusterSizeMode() const { return ClusterSizeMode; }

  uint32_t getVertexCapacity() const { return VertexCapacity; }
  uint32_t getIndexCapacity() const { return IndexCapacity; }
  const scene::SCompileInfo& getCompileInfo() const { return CompileInfo; }

  // Appends an append buffer to the list and makes the list's first buffer current.
  void addAppendBuffer(const boost::intrusive_ptr<scene::CAppendMeshBuffer>& buffer);
  // After a compile: every append buffer, the baker, the batch material, the helper
  // data, the callbacks (they lived on the finished compile's stack) and the compile
  // information go.
  void resetCompileState();

 private:
  // A part of a draw baked on its own: the streams and primitives of a cluster, or of
  // the whole draw.
  struct SPiece {
    boost::intrusive_ptr<const CVertexStreams> Streams;
    CPrimitiveStream Primitives;
  };
  // The draw cut into one piece per cluster of its triangles; false (pieces untouched)
  // when the draw cannot be clustered or forms one cluster or none.
  bool splitIntoPieces(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                       core::vector<SPiece>& pieces);
  // Bakes one piece into the current append buffer, flushing first when it does not fit.
  void bakePiece(const SPiece& piece, const scene::CMeshBuffer* meshBuffer);
  void releaseAppendBuffers();

  // The driver's material hook, passing real switches on to the callback.
  struct SMaterialSwitches : IMaterialHook {
    void operator()(const boost::intrusive_ptr<CMaterial>& material,
                    boost::intrusive_ptr<CMaterial>& batchMaterial) override;
    IMaterialCallback* Callback = nullptr;
  };

  SMaterialSwitches MaterialSwitches;
  uint32_t VertexCapacity;
  uint32_t IndexCapacity;
  scene::IEndOfBatchCallback* EndOfBatchCallback;
  scene::ISegmentCompileCallback* SegmentCallback;
  scene::ISplitSegmentChoiceCallback* SplitChoiceCallback;
  scene::SCompileInfo CompileInfo;
  core::vector3d<float> CellSize;
  uint32_t ClusterSize;
  bool ClusterSizeMode;
};

// Whether every stream has the first stream's stride and the attributes of one vertex
// lie within one stride from the smallest offset (minOffset; 0 when the strides differ).
bool isVertexStreamHomolaced(const boost::intrusive_ptr<const CVertexStreams>& streams, int& minOffset);

// Appends vertex index of the source at the cursor: interleaved, the stride bytes from
// interleavedData + index x stride (interleavedEnd: the end of what may be read); else
// each stream's value in stream order. Bytes outside the source buffers are written as 0.
// The target streams are not consulted.
void copyVertex(uint16_t index, const CVertexStreams& source, const CVertexStreams& target,
                const unsigned char* interleavedData, const unsigned char* interleavedEnd, unsigned char*& cursor,
                bool interleaved);

}  // namespace video
}  // namespace strova
