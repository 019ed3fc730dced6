// The skin record of a skin controller, read once and checked: the joints with their
// scope ids and inverse bind matrices, the bind shape matrix, the source URL, the per-joint
// boxes and the per-vertex weight records.
//
// A weight record is 4 joint-index bytes and n weight floats (n the record's maximum
// influences). The weight buffer made from them (one per skin record, in the file's side
// table, shared by every mesh of the record) keeps at most 4 weights and only influences
// whose joint exists, moved to the front of the record in their order: a joint index at
// or past the joint count is dropped (logged once), so a shader never indexes past its
// bone arrays and the software blend never past its matrices.
#pragma once

#include <cstdint>

#include "collada/file/ResRecord.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "video/IBuffer.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video
namespace collada {

class SSkin {
 public:
  static const uint32_t MaxUsedInfluences = 4;

  explicit SSkin(const res::Record& skin);
  SSkin(const SSkin&) = delete;
  SSkin& operator=(const SSkin&) = delete;

  const res::Record& getRecord() const { return Record; }
  // The source id without its number sign ("" for none).
  const char* getSource() const;
  // False when the joint arrays are not all in the file (the skin is then not built).
  bool isReadable() const { return Readable; }
  uint32_t getJointCount() const { return JointCount; }
  const char* getJointScopeId(uint32_t joint) const;
  const core::CMatrix4<float>& getInverseBindMatrix(uint32_t joint) const { return InverseBindMatrices[joint]; }
  const core::CMatrix4<float>& getBindShapeMatrix() const { return BindShape; }
  // Influences per vertex as used: the record's maximum, at most 4.
  uint32_t getMaxInfluences() const { return Influences; }
  // Bytes per record of the weight buffer: (influences + 1) * 4.
  uint32_t getWeightStride() const { return (Influences + 1) * 4; }
  // Weight records in the file.
  uint32_t getWeightRecordCount() const { return RecordCount; }
  // Per-joint boxes (min x, y, z, max x, y, z), when there is one for every joint.
  bool hasJointBoxes() const { return !JointBoxes.empty(); }
  const float* getJointBox(uint32_t joint) const { return &JointBoxes[6 * joint]; }

  // The record's weight buffer (side table), null until made.
  boost::intrusive_ptr<video::IBuffer> getWeightBuffer() const;
  // The weight buffer of at least vertexCount records: the kept one when it is large
  // enough, else a new one (usage 4) stored for every mesh of the record; null when the
  // file holds fewer records or the driver makes none.
  boost::intrusive_ptr<video::IBuffer> useWeightBuffer(video::IVideoDriver* driver, uint32_t vertexCount) const;

 private:
  res::Record Record;
  res::Record Weights;
  uint32_t JointCount = 0;
  uint32_t FileInfluences = 0;
  uint32_t Influences = 0;
  uint32_t RecordCount = 0;
  bool Readable = false;
  core::CMatrix4<float> BindShape;
  core::vector<core::CMatrix4<float>> InverseBindMatrices;
  core::vector<float> JointBoxes;
};

}  // namespace collada
}  // namespace strova
