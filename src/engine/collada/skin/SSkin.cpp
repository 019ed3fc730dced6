/*
 * Reads a skin record in the constructor, copying matrices and boxes into the object once their
 * arrays are known to be complete. Weight records stay in the file data until useWeightBuffer
 * packs them into a vertex buffer. That buffer is kept in the record's runtime field, where later
 * calls find it again.
 */
#include "collada/skin/SSkin.h"

#include <cstring>

#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {

namespace {

// Skin record fields.
const uint32_t kInverseBindMatrices = 0x04, kBindShape = 0x10, kSource = 0x70, kJointCount = 0x74,
               kJointScopeIds = 0x78, kWeights = 0x80, kBoxCount = 0x8c, kBoxes = 0x90, kMaxInfluences = 0x98;
const uint32_t kMatrixBytes = 16 * sizeof(float), kBoxBytes = 6 * sizeof(float);

core::CMatrix4<float> readMatrix(const uint8_t* p) {
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  float values[16];
  std::memcpy(values, p, sizeof(values));
  // Writing through the non-constant operator leaves the identity flag clear, so products use
  // these values.
  for (unsigned int i = 0; i < 16; ++i) m[i] = values[i];
  return m;
}

// The readable bytes [0, count * size) of a record, or null.
const uint8_t* arrayOf(const res::Record& r, uint32_t count, uint32_t size) {
  if (count == 0) return nullptr;
  // Dividing instead of multiplying keeps a huge count from overflowing; once this passes, count *
  // size fits in the record.
  if (!r || r.remaining() / size < count) return nullptr;
  return r.bytes(0, count * size);
}

}  // namespace

SSkin::SSkin(const res::Record& skin) : Record(skin) {
  JointCount = skin.u32(kJointCount);
  FileInfluences = skin.u8(kMaxInfluences);
  Influences = FileInfluences < MaxUsedInfluences ? FileInfluences : MaxUsedInfluences;
  Weights = skin.ref(kWeights);
  // Four index bytes plus one float per influence: 6 influences take 28 bytes. The added one also
  // keeps the divisor below from being zero.
  const uint32_t fileStride = (FileInfluences + 1) * 4;
  RecordCount = Weights ? Weights.remaining() / fileStride : 0;
  // Without a readable shape, BindShape stays the identity it was constructed as.
  if (const uint8_t* shape = skin.bytes(kBindShape, kMatrixBytes)) BindShape = readMatrix(shape);
  const uint8_t* matrices = arrayOf(skin.ref(kInverseBindMatrices), JointCount, kMatrixBytes);
  const res::Record ids = skin.ref(kJointScopeIds);
  // arrayOf also returns null for a count of zero, so a skin without joints has to be accepted
  // separately.
  Readable = JointCount == 0 || (matrices && arrayOf(ids, JointCount, 4));
  if (!Readable) {
    os::Printer::logf(ELOG_ERROR, "skin of \"%s\": %u joints but their matrices or scope ids are not in the file",
                      getSource(), JointCount);
    JointCount = 0;
    return;
  }
  InverseBindMatrices.reserve(JointCount);
  for (uint32_t j = 0; j < JointCount; ++j) InverseBindMatrices.push_back(readMatrix(matrices + j * kMatrixBytes));
  // Boxes are used only when every joint has one.
  const uint32_t boxCount = skin.u32(kBoxCount);
  if (boxCount != 0 && JointCount != 0) {
    // Extra boxes are ignored: with 5 boxes and 3 joints the first 3 are copied, with 2 boxes
    // none.
    const uint8_t* boxes = boxCount >= JointCount ? arrayOf(skin.ref(kBoxes), JointCount, kBoxBytes) : nullptr;
    if (boxes) {
      JointBoxes.resize(6 * JointCount);
      std::memcpy(JointBoxes.data(), boxes, JointBoxes.size() * sizeof(float));
    } else {
      os::Printer::logf(ELOG_WARNING, "skin of \"%s\": the joint boxes do not cover its %u joints, not used",
                        getSource(), JointCount);
    }
  }
}

const char* SSkin::getSource() const {
  return withoutHash(Record.string(kSource).text());
}

const char* SSkin::getJointScopeId(uint32_t joint) const {
  return Record.ref(kJointScopeIds).string(4 * joint).text();
}

boost::intrusive_ptr<video::IBuffer> SSkin::getWeightBuffer() const {
  const res::SRuntimeField* field = Record.runtime(rec::controller::SkinBuffer, false);
  return field ? field->Buffer : nullptr;
}

boost::intrusive_ptr<video::IBuffer> SSkin::useWeightBuffer(video::IVideoDriver* driver, uint32_t vertexCount) const {
  const uint32_t stride = getWeightStride();
  boost::intrusive_ptr<video::IBuffer> kept = getWeightBuffer();
  // A kept buffer that is too small is replaced in the runtime field further down, not enlarged.
  if (kept && kept->getSize() / stride >= vertexCount) return kept;
  if (vertexCount > RecordCount || !driver) return nullptr;
  const uint32_t fileStride = (FileInfluences + 1) * 4;
  const uint8_t* from = Weights.bytes(0, vertexCount * fileStride);
  if (!from && vertexCount) return nullptr;
  // The trailing parentheses zero the array, so unused influence slots end up with joint 0 and
  // weight 0.
  unsigned char* data = new unsigned char[size_t(vertexCount) * stride]();
  bool dropped = false;
  for (uint32_t v = 0; v < vertexCount; ++v) {
    const uint8_t* in = from + size_t(v) * fileStride;
    unsigned char* out = data + size_t(v) * stride;
    uint32_t kept = 0;
    // Only the first four influences have joint-index bytes.
    for (uint32_t k = 0; k < FileInfluences && k < 4 && kept < Influences; ++k) {
      float w;
      std::memcpy(&w, in + 4 + 4 * k, sizeof(w));
      // The first zero weight ends the vertex's list; influences after it are not read.
      if (w == 0.0f) break;
      // With 3 joints, indices 1, 7, 2 become 1, 2: the skipped entry does not advance kept, so no
      // gap is left. The remaining weights are not rescaled.
      if (in[k] >= JointCount) {
        dropped = true;
        continue;
      }
      out[kept] = in[k];
      std::memcpy(out + 4 + 4 * kept, &w, sizeof(w));
      ++kept;
    }
  }
  if (dropped)
    os::Printer::logf(ELOG_WARNING, "skin of \"%s\": influences of joints past its %u joints are skipped", getSource(),
                      JointCount);
  boost::intrusive_ptr<video::IBuffer> buffer =
      driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, vertexCount * stride, data, true);
  // The array is freed here only when no buffer was made from it.
  if (!buffer) {
    delete[] data;
    return nullptr;
  }
  Record.runtime(rec::controller::SkinBuffer, true)->Buffer = buffer;
  return buffer;
}

}  // namespace collada
}  // namespace strova
