// IMA ADPCM in the WAVE block layout, shared by the WAV decoder and the music container:
// per channel a 4-byte header (predicted sample, step index, reserved) that is also the
// block's first frame, then groups of 4 bytes per channel, 8 samples each, low nibble
// first, interleaved by channel on output.
#pragma once

#include <cstdint>

namespace wum {

struct AdpcmState {
  int16_t predicted = -1;
  uint8_t stepIndex = 0;
  uint8_t reserved = 0;
};

class AdpcmDecoder {
 public:
  static const int16_t cAdpcmStepSizeTable[89];
  static const int8_t cAdpcmIndexTable[16];

  // One 4-bit code against a channel's state: the new sample.
  static int16_t DecodeNibble(AdpcmState& state, unsigned code);

  // Decodes a block of `bytes` bytes into interleaved 16-bit samples (room for
  // 1 + 8 * groups frames). A step index above 88 in a header is limited to 88. Gives
  // the frames decoded, at most maxFrames; 0 when the block lacks its headers.
  static int DecodeBlock(const unsigned char* block, int bytes, int channels, AdpcmState* states, int16_t* out,
                         int maxFrames);

  // The frames a block of `bytes` bytes yields, without decoding it.
  static int FramesInBlock(int bytes, int channels);
};

}  // namespace wum
