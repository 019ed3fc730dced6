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

namespace kestrtest {

namespace {

SwfTag placeTag(int depth, int id, bool move, int x) {
  SwfPlacement p;
  p.depth = depth;
  p.characterId = move ? -1 : id;
  p.move = move;
  p.hasMatrix = true;
  p.matrix.translateX = x;
  return {26, writePlacement(p), true};
}


}  // namespace

std::vector<SwfTag> buttonMovieTags() {
  SwfLosslessBitmap bitmap;
  bitmap.data = {255, 1, 2, 3};
  SwfBitWriter sound;  // 8-bit mono raw samples
  sound.u16(3);
  sound.ub(4, 0);
  sound.ub(2, 1);
  sound.ub(1, 0);
  sound.ub(1, 0);
  sound.u32(4);
  sound.bytes({1, 2, 3, 4});

  SwfButtonRecord face;
  face.flags = kButtonUp | kButtonOver;
  SwfButtonRecord down;
  down.flags = kButtonDown;
  down.matrix.hasScale = true;
  down.matrix.scaleX = down.matrix.scaleY = 3 << 15;
  SwfButtonRecord hit;
  hit.flags = kButtonHitTest;
  hit.matrix.translateX = 40;
  const std::vector<unsigned char> play = {0x06, 0x00};

  SwfButton2 fancy;
  fancy.id = 5;
  fancy.trackAsMenu = 1;
  SwfButtonRecord glow = face;
  glow.flags |= kButtonHasFilters | kButtonHasBlendMode;
  glow.cxform.hasMultiply = true;
  glow.cxform.multiply[3] = 128;
  glow.filters = {1, 1, 0, 0, 4, 0, 0, 0, 2, 0, 0x08};  // one blur
  glow.blendMode = 2;
  fancy.records = {glow, down, hit};
  fancy.actions = {{0x0009, play}, {0x0004, {0x07, 0x00}}, {static_cast<uint16_t>(13 << 9), play},
                   {static_cast<uint16_t>(65 << 9 | 0x0002), play}};

  SwfButtonSound sounds[4];
  sounds[1].soundId = 3;
  sounds[1].hasLoops = true;
  sounds[1].loopCount = 2;
  sounds[2].soundId = 3;
  sounds[2].stopPlayback = true;
  sounds[3].soundId = 3;
  sounds[3].hasEnvelope = true;
  sounds[3].envelopes = {{0, 100, 200}};

  SwfButton2 showsClip;
  showsClip.id = 6;
  SwfButtonRecord clipFace;
  clipFace.flags = kButtonUp | kButtonOver | kButtonDown | kButtonHitTest;
  clipFace.characterId = 2;
  showsClip.records = {clipFace};

  return {{20, writeLosslessBitmap(bitmap), true},
          spriteTag(2, 2, {placeTag(1, 1, false, 0), {1, {}}, placeTag(1, 1, true, 20), {1, {}}}),
          {14, sound.data()},
          {7, writeButton(4, {face, down, hit}, play), true},
          {34, writeButton2(fancy), true},
          {17, writeButtonSound(5, sounds)},
          {34, writeButton2(showsClip), true},
          spriteTag(7, 1, {placeTag(1, 5, false, 0), {1, {}}}),
          placeTag(1, 4, false, 0),
          placeTag(2, 5, false, 200),
          {1, {}},
          placeTag(3, 6, false, 400),
          placeTag(4, 7, false, 600),
          placeTag(2, 5, true, 240),
          {1, {}},
          {28, {1, 0}},
          {1, {}},
          {0, {}}};
}

}  // namespace kestrtest
