// Draws a batch mesh: every frame it decides which segments are visible, collects them per
// batch, and draws each batch with one draw call whose index list holds only the indices of
// the visible segments. Solid batches register as one entry or one per batch; transparent
// segments register one by one in the transparent pass (at their box centres, keyed by
// their rendering layer) and are merged into one draw while consecutive entries of the
// sorted list belong to the same batch. With the visible index cache, a solid batch's index
// list is rebuilt only when its set of visible segments changed.
//
// Render data: 0 all solid batches, b + 1 solid batch b, b | ((p + 1) << 16) the segment
// at position p of transparent batch b.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "scene/batch/CBatchMesh.h"
#include "scene/ECullingTypes.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "video/IBuffer.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video

namespace scene {

class CBatchSceneNode : public IMeshSceneNode {
 public:
  // Its own empty mesh; solid batches register once; the node culled by its box.
  explicit CBatchSceneNode(int id);
  CBatchSceneNode(int id, const boost::intrusive_ptr<CBatchMesh>& mesh, bool registerSolidBatchesOnce);
  CBatchSceneNode(int id, const boost::intrusive_ptr<CBatchMesh>& mesh, CSceneManager* manager);
  CBatchSceneNode(int id, const boost::intrusive_ptr<CBatchMesh>& mesh);
  ~CBatchSceneNode() override;

  void setMesh(const boost::intrusive_ptr<IMesh>&) override {}
  boost::intrusive_ptr<IMesh> getMesh() const override { return Mesh; }
  const boost::intrusive_ptr<CBatchMesh>& getBatchMesh() const { return Mesh; }

  // Sorts the mesh, keeps the solid batch count, computes the boxes; postCompile unless
  // skipPostCompile.
  virtual void setup(bool skipPostCompile, video::IVideoDriver* driver);
  // The visibility records, the largest index counts and the cache.
  virtual void postCompile();
  virtual void preRegisterSceneNode() {}
  virtual bool isSegmentVisible(const CBatchMesh::SSegment* segment) const { return segment->Visible != 0; }
  // Copies the indices of the batch's listed visible segments into target; their count.
  virtual uint32_t updateIndices(uint32_t batch, video::IBuffer& target, const video::IBuffer& source);

  bool onRegisterSceneNode() override;
  void render(void* renderData) override;
  const core::aabbox3df& getBoundingBox() const override;
  // Batch geometry is in world space: the same box.
  const core::aabbox3df& getTransformedBoundingBox() const override { return getBoundingBox(); }
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override { return Mesh ? Mesh->getMeshBufferCount() : 0; }
  uint32_t getType() const override;

  // The base attributes, then "SegmentAutomaticCulling", "RegisterSolidBatchesOnce",
  // "HasVisibleIndexCache" and three counts written for information.
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // 0xFFFFFFFF: all batches.
  void invalidateVisibleIndexCache(uint32_t batch);
  void setVisibleIndexCache(bool on);
  bool hasVisibleIndexCache() const { return HasVisibleIndexCache; }
  uint32_t computeMaxIndices(uint32_t batch) const;
  uint32_t clearVisibleSegments();
  uint32_t updateInfo(uint32_t firstBatch, uint32_t endBatch);
  void registerSolidBatches();
  // The solid batches (as one entry or one each) and the transparent segments of what the
  // culling marked visible this frame.
  void registerVisibleBatches();
  void registerTransparentBatches();
  void renderSolidBatch(video::IVideoDriver* driver, uint32_t batch);
  void flushTransparentBatch(video::IVideoDriver* driver);
  void renderTransparentSegment(video::IVideoDriver* driver, CBatchMesh::SSegment* segment);
  void renderBatchBBoxes(video::IVideoDriver* driver, uint32_t batch);

  void setSegmentCulling(E_CULLING_TYPE type) { SegmentCulling = type; }
  E_CULLING_TYPE getSegmentCulling() const { return SegmentCulling; }
  int32_t getSolidBatchCount() const { return SolidBatchCount; }
  uint32_t getMaxSolidIndexCount() const { return MaxSolidIndexCount; }
  uint32_t getMaxTransparentIndexCount() const { return MaxTransparentIndexCount; }
  void setRegisterSolidBatchesOnce(bool once) { RegisterSolidBatchesOnce = once; }

  // One record per batch in the visibility array.
  struct SBatchVisibility {
    uint32_t VisibleCount;  // segments listed this frame
    uint32_t CountAtLastDraw;
    uint32_t Tick;   // when the batch was last registered
    uint32_t Dirty;  // the visible set may have changed since the index list was built
    uint32_t Offset; // of the batch's first slot, in slots from the start of the slots
  };
  const SBatchVisibility& getBatchVisibility(uint32_t batch) const { return Records[batch]; }
  CBatchMesh::SSegment* const* getVisibleSegments(uint32_t batch) const { return Slots + Records[batch].Offset; }
  // Segment culling and marking for the derived grid node.
  void markSegmentVisible(CBatchMesh::SSegment* segment);

 protected:
  void cullBatch(uint32_t batch, E_CULLING_TYPE type, const struct SViewFrustum* frustum);
  void drawBatch(video::IVideoDriver* driver, uint32_t batch, const boost::intrusive_ptr<video::IBuffer>& indices,
                 uint32_t count);
  void freeVisibility();

  boost::intrusive_ptr<CBatchMesh> Mesh;
  E_CULLING_TYPE SegmentCulling;
  uint32_t MaxSolidIndexCount;
  uint32_t MaxTransparentIndexCount;
  int32_t SolidBatchCount;
  bool RegisterSolidBatchesOnce;
  boost::intrusive_ptr<video::IBuffer> TransparentIndexBuffer;
  boost::intrusive_ptr<video::IBuffer> SolidIndexBuffer;
  bool HasVisibleIndexCache;
  // Cache: per solid batch (count, capacity, offset in indices), then the index storage.
  uint32_t* VisibleIndexCache;
  uint16_t* VisibleIndexStorage;
  // The visibility array: the batch records, then the segment slots (pointers, kept apart
  // from the 32-bit words so that no pointer is squeezed into a word).
  SBatchVisibility* Records;
  CBatchMesh::SSegment** Slots;
  int32_t PendingTransparentBatch;
};

}  // namespace scene
}  // namespace strova
