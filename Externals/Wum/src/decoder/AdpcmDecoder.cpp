/*
 * Rebuilds 16-bit samples from 4-bit codes by adding a scaled step to a running prediction, one
 * state per channel. DecodeBlock loads the states from the block's header and passes codes to
 * DecodeNibble, which updates the state in place, so a channel's codes must be decoded in order.
 * Since the header overwrites predicted and stepIndex, a block can be decoded without the one
 * before it.
 */
#include "decoder/AdpcmDecoder.h"

namespace wum {

const int16_t AdpcmDecoder::cAdpcmStepSizeTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

const int8_t AdpcmDecoder::cAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// From predicted 0 and stepIndex 0 (step 7), code 7 gives diff 0 + 7 + 3 + 1 = 11, so the sample
// is 11 and the index becomes 8, where the step is 16. Bit 8 is the sign.
int16_t AdpcmDecoder::DecodeNibble(AdpcmState& state, unsigned code) {
  int step = cAdpcmStepSizeTable[state.stepIndex];
  int diff = step >> 3;
  if (code & 4) diff += step;
  if (code & 2) diff += step >> 1;
  if (code & 1) diff += step >> 2;
  int sample = state.predicted;
  sample += (code & 8) ? -diff : diff;
  if (sample > 32767) sample = 32767;
  if (sample < -32768) sample = -32768;
  state.predicted = static_cast<int16_t>(sample);
  int index = state.stepIndex + cAdpcmIndexTable[code & 15];
  if (index < 0) index = 0;
  if (index > 88) index = 88;
  state.stepIndex = static_cast<uint8_t>(index);
  return state.predicted;
}

int AdpcmDecoder::FramesInBlock(int bytes, int channels) {
  if (channels <= 0 || bytes < 4 * channels) return 0;
  // A trailing partial group is dropped: 256 mono bytes give 252 / 4 = 63 groups, so 505 frames.
  return 8 * ((bytes - 4 * channels) / (4 * channels)) + 1;
}

int AdpcmDecoder::DecodeBlock(const unsigned char* block, int bytes, int channels, AdpcmState* states, int16_t* out,
                              int maxFrames) {
  if (channels <= 0 || bytes < 4 * channels || maxFrames <= 0) return 0;
  for (int c = 0; c < channels; ++c) {
    const unsigned char* h = block + 4 * c;
    states[c].predicted = static_cast<int16_t>(h[0] | (h[1] << 8));
    states[c].stepIndex = h[2] > 88 ? 88 : h[2];
    states[c].reserved = h[3];
    out[c] = states[c].predicted;
  }
  int frames = 1;
  const unsigned char* p = block + 4 * channels;
  int groups = (bytes - 4 * channels) / (4 * channels);
  for (int g = 0; g < groups && frames < maxFrames; ++g) {
    for (int c = 0; c < channels; ++c) {
      const unsigned char* group = p + 4 * c;
      for (int i = 0; i < 8; ++i) {
        // Code 5 is in byte 2, shifted by 4: the high nibble.
        unsigned code = (group[i >> 1] >> ((i & 1) * 4)) & 15;
        int16_t sample = DecodeNibble(states[c], code);
        int frame = frames + i;
        // The group is decoded to its end even past maxFrames; the store alone is skipped.
        if (frame < maxFrames) out[frame * channels + c] = sample;
      }
    }
    frames += 8;
    p += 4 * channels;
  }
  // With maxFrames 5, one group takes frames from 1 to 9, so the result is cut to 5.
  return frames < maxFrames ? frames : maxFrames;
}

}  // namespace wum
