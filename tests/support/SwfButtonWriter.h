// Writes the bodies of the SWF button tags from the format's record layouts: DefineButton
// (7), DefineButton2 (34) with its condition actions, and DefineButtonSound (17).
//
//   SwfButtonRecord face;  face.flags = 0x07;  face.characterId = 1;
//   SwfButton2 button;  button.id = 5;  button.records = {face};
//   button.actions = {{0x0009, {0x06, 0x00}}};
//   SwfTag tag = {34, writeButton2(button), true};
#pragma once

#include <cstdint>
#include <vector>

#include "SwfWriter.h"

namespace kestrtest {

// Flag bits of a button record.
enum : uint8_t {
  kButtonUp = 0x01,
  kButtonOver = 0x02,
  kButtonDown = 0x04,
  kButtonHitTest = 0x08,
  kButtonHasFilters = 0x10,
  kButtonHasBlendMode = 0x20,
};

struct SwfButtonRecord {
  uint8_t flags = kButtonUp | kButtonOver | kButtonDown;
  int characterId = 1;
  int depth = 1;
  SwfMatrix matrix;
  // DefineButton2 only: the colour transform, the FILTERLIST bytes written when the
  // filter flag is set (a count byte and the filters) and the blend mode when its flag is.
  SwfCxform cxform;
  std::vector<unsigned char> filters = {0};
  uint8_t blendMode = 0;
};

// The body of a DefineButton: id, records, the 0 flags byte, the action list (with its end).
std::vector<unsigned char> writeButton(int id, const std::vector<SwfButtonRecord>& records,
                                       const std::vector<unsigned char>& actions);

struct SwfButtonCondAction {
  uint16_t conditions = 0;
  std::vector<unsigned char> actions = {0};
  // -1: the distance to the next condition action, 0 for the last; else written as it is.
  int size = -1;
};

struct SwfButton2 {
  int id = 1;
  uint8_t trackAsMenu = 0;
  std::vector<SwfButtonRecord> records;
  std::vector<SwfButtonCondAction> actions;
  // -1: the distance from the offset field to the first condition action (0 when there
  // are none); else written as it is.
  int actionOffset = -1;
  std::vector<unsigned char> trailing;  // bytes after the last condition action
};
std::vector<unsigned char> writeButton2(const SwfButton2& button);

struct SwfSoundEnvelope {
  uint32_t mark44 = 0;
  uint16_t level0 = 0, level1 = 0;
};

// One transition sound; a sound id of 0 writes that id alone.
struct SwfButtonSound {
  uint16_t soundId = 0;
  bool stopPlayback = false, noMultiple = false;
  bool hasInPoint = false, hasOutPoint = false, hasLoops = false, hasEnvelope = false;
  uint32_t inPoint = 0, outPoint = 0;
  uint16_t loopCount = 0;
  std::vector<SwfSoundEnvelope> envelopes;
};
// The body of a DefineButtonSound: the button id and the roll out, roll over, press and
// release sounds.
std::vector<unsigned char> writeButtonSound(int buttonId, const SwfButtonSound (&sounds)[4]);

}  // namespace kestrtest

namespace kestrtest {

// The tags of a three-frame movie (End tag included) with a picture (id 1), a clip (2), a
// sound (3), a DefineButton (4), a DefineButton2 (5) with filters, a blend mode and
// condition actions with key codes, its DefineButtonSound, a DefineButton2 that shows the
// clip (6) and a clip (7) that places a button; frames place, move and remove the buttons.
std::vector<SwfTag> buttonMovieTags();

}  // namespace kestrtest
