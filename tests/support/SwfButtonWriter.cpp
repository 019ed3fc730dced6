#include "SwfButtonWriter.h"

#include <cstddef>

namespace kestrtest {

namespace {

void writeRecord(SwfBitWriter& out, const SwfButtonRecord& record, bool button2) {
  out.u8(record.flags);
  out.u16(static_cast<uint16_t>(record.characterId));
  out.u16(static_cast<uint16_t>(record.depth));
  writeMatrix(out, record.matrix);
  if (!button2) return;
  writeCxform(out, record.cxform, true);
  if (record.flags & kButtonHasFilters) out.bytes(record.filters);
  if (record.flags & kButtonHasBlendMode) out.u8(record.blendMode);
}

}  // namespace

std::vector<unsigned char> writeButton(int id, const std::vector<SwfButtonRecord>& records,
                                       const std::vector<unsigned char>& actions) {
  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(id));
  for (const SwfButtonRecord& record : records) writeRecord(out, record, false);
  out.u8(0);
  out.bytes(actions);
  return out.data();
}

std::vector<unsigned char> writeButton2(const SwfButton2& button) {
  SwfBitWriter records;
  for (const SwfButtonRecord& record : button.records) writeRecord(records, record, true);
  records.u8(0);
  const std::vector<unsigned char> recordBytes = records.data();
  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(button.id));
  out.u8(button.trackAsMenu);
  int offset = button.actionOffset;
  if (offset < 0) offset = button.actions.empty() ? 0 : 2 + static_cast<int>(recordBytes.size());
  out.u16(static_cast<uint16_t>(offset));
  out.bytes(recordBytes);
  for (std::size_t i = 0; i < button.actions.size(); ++i) {
    const SwfButtonCondAction& action = button.actions[i];
    int size = action.size;
    if (size < 0) size = i + 1 == button.actions.size() ? 0 : 4 + static_cast<int>(action.actions.size());
    out.u16(static_cast<uint16_t>(size));
    out.u16(action.conditions);
    out.bytes(action.actions);
  }
  out.bytes(button.trailing);
  return out.data();
}

std::vector<unsigned char> writeButtonSound(int buttonId, const SwfButtonSound (&sounds)[4]) {
  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(buttonId));
  for (const SwfButtonSound& sound : sounds) {
    out.u16(sound.soundId);
    if (sound.soundId == 0) continue;
    out.ub(2, 0);
    out.ub(1, sound.stopPlayback);
    out.ub(1, sound.noMultiple);
    out.ub(1, sound.hasEnvelope);
    out.ub(1, sound.hasLoops);
    out.ub(1, sound.hasOutPoint);
    out.ub(1, sound.hasInPoint);
    if (sound.hasInPoint) out.u32(sound.inPoint);
    if (sound.hasOutPoint) out.u32(sound.outPoint);
    if (sound.hasLoops) out.u16(sound.loopCount);
    if (sound.hasEnvelope) {
      out.u8(static_cast<uint8_t>(sound.envelopes.size()));
      for (const SwfSoundEnvelope& point : sound.envelopes) {
        out.u32(point.mark44);
        out.u16(point.level0);
        out.u16(point.level1);
      }
    }
  }
  return out.data();
}

}  // namespace kestrtest
