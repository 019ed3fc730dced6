// The mesh of a morph controller: the positions and normals of a base mesh and its morph
// targets, each with a weight, blended into process buffers that are drawn in place of
// the base mesh's own positions and normals (every other attribute is the base's).
//
// Target 0 is the base mesh (a geometry, or another controller's mesh); targets 1 to n
// are the record's target geometries with its default weights. Persistent process buffers
// blend again when their re-morph mask bit is set; a weight of targets 1 to n that differs
// from what the previous registration saw sets the whole mask, so a weight written as a
// plain float (by an animation track) shows as surely as one whose writer sets the mask.
//
//   mesh->getTargets()[1].Weight = 0.5f;
//   mesh->setRemorphMask(~0u);  // optional: the next registration notices the change too
#pragma once

#include <cstring>

#include "collada/database/CColladaFactory.h"
#include "collada/database/IMesh.h"
#include "core/SAllocator.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace collada {

class CRootSceneNode;

class CMorphingMesh : public IMesh {
 public:
  struct SBuffer {
    boost::intrusive_ptr<scene::CMeshBuffer> Buffer;
    boost::intrusive_ptr<video::CMaterial> Material;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> Map;
  };
  struct STarget {
    boost::intrusive_ptr<IMesh> Mesh;
    float Weight;
  };

  CMorphingMesh(const CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& controller,
                CRootSceneNode* root);
  ~CMorphingMesh() override;
  CMorphingMesh(const CMorphingMesh&) = delete;
  CMorphingMesh& operator=(const CMorphingMesh&) = delete;

  // The base mesh and the targets of the record.
  void instanciateMesh(video::IVideoDriver* driver, CRootSceneNode* root);

  int getType() const override { return EMT_MORPHING; }
  boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
  unsigned int getMeshBufferCount() const override;
  boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override;
  unsigned int getMeshBufferVertexCount(unsigned int i) const override;
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int i) const override;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int i) const override;
  void setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
  const core::aabbox3d<float>& getBoundingBox() const override;
  void setBoundingBox(const core::aabbox3d<float>&) override {}

  // Output buffers over the base's streams; with a false flag each buffer takes its
  // persistent process buffer now.
  void init(video::IVideoDriver* driver, bool flag) override;
  uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                       uint32_t buffer) override;
  void releaseProcessBuffer(video::IVideoDriver* driver, uint32_t buffer) override;
  // Blends buffer i's targets into its output buffer.
  void morph(uint32_t i);

  core::vector<STarget>& getTargets() { return Targets; }
  const core::vector<STarget>& getTargets() const { return Targets; }
  uint32_t getRemorphMask() const { return RemorphMask; }
  void setRemorphMask(uint32_t mask) { RemorphMask = mask; }
  // Bit i: buffer i holds a process buffer.
  uint32_t getProcessBufferMask() const { return NoPreparationMask; }
  // Called by a root that goes away before the mesh: the mesh no longer names it.
  void forgetRoot();

 private:
  // Position and Normal, limited to what the first pass of buffer i's material reads.
  uint32_t blendedAttributes(uint32_t i) const;
  // Buffer i's base range lies within the base's positions (of three floats).
  bool blendable(uint32_t i);
  // Sets the whole re-morph mask when a weight of targets 1 to n changed since the last
  // look, and remembers the weights.
  void noticeWeightChanges();
  // Logs once per mesh a target that cannot be read.
  void reportUnreadableTarget(size_t target, uint32_t buffer);

  core::vector<SBuffer> Buffers;
  core::vector<STarget> Targets;
  res::Record Morph;
  CRootSceneNode* Root;
  uint32_t RemorphMask = ~0u;
  // The weights of targets 1 to n as the last look saw them.
  core::vector<float> SeenWeights;
  bool ReportedUnreadable = false;
};

// Writes count vectors: w times each source vector; with w exactly 0 nothing, with w
// exactly 1 a copy (one block copy when both strides are the vector's size).
template <typename V>
void setWeightedVertex(unsigned char* dst, unsigned int dstStride, const unsigned char* src, unsigned int srcStride,
                       float w, unsigned int count) {
  if (w == 0.0f || count == 0) return;
  if (w == 1.0f && dstStride == sizeof(V) && srcStride == sizeof(V)) {
    std::memmove(dst, src, size_t(count) * sizeof(V));
    return;
  }
  for (unsigned int k = 0; k < count; ++k, dst += dstStride, src += srcStride) {
    V value;
    std::memcpy(&value, src, sizeof(V));
    if (w != 1.0f) value *= w;
    std::memcpy(dst, &value, sizeof(V));
  }
}

}  // namespace collada
}  // namespace strova
