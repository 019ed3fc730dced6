/*
 * Builds WAVE files byte by byte, along with the sample data to put in them. Samples come from
 * toneSamples or the caller, pass through pcm16Bytes or encodeImaAdpcm, and reach writeWav as
 * finished data payloads. writeWav does not check that the payloads fit the format fields, so the
 * caller must keep formatTag, channels and blockAlign in step with the encoding used.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>

#include "LittleEndianBytes.h"

namespace kestrtest {

namespace {

// A declared value of 0 or more replaces only the size field; the payload is still written whole.
// Padding follows the real length: 3 bytes of payload take 8 + 3 + 1 = 12 bytes, with 3 as the
// default size.
void putChunk(std::vector<uint8_t>& out, const std::string& id, const std::vector<uint8_t>& payload, int64_t declared) {
  out.insert(out.end(), id.begin(), id.end());
  put32(out, static_cast<uint32_t>(declared >= 0 ? declared : static_cast<int64_t>(payload.size())));
  out.insert(out.end(), payload.begin(), payload.end());
  if (payload.size() & 1) out.push_back(0);
}

const int kSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kIndex[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One per channel. The index runs on from block to block, while predicted is set anew by each
// block header.
struct Channel {
  int predicted = 0;
  int index = 0;
};

// Quantises the difference to a sign bit and three magnitude bits, then updates the state as a
// decoder would. From state 0, 0 with sample 10: step 7 sets bit 4 and leaves 3, half a step (3)
// sets bit 2, so the code is 6, predicted becomes 10 and index 6.
uint8_t encodeOne(Channel& c, int sample) {
  int step = kSteps[c.index];
  int diff = sample - c.predicted;
  uint8_t code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  // The delta is summed from the same truncated shifts a decoder uses; an exact product would let
  // the two drift apart.
  int delta = step >> 3;
  if (diff >= step) { code |= 4; diff -= step; delta += step; }
  if (diff >= step >> 1) { code |= 2; diff -= step >> 1; delta += step >> 1; }
  if (diff >= step >> 2) { code |= 1; delta += step >> 2; }
  c.predicted += (code & 8) ? -delta : delta;
  c.predicted = std::max(-32768, std::min(32767, c.predicted));
  c.index = std::max(0, std::min(88, c.index + kIndex[code & 7]));
  return code;
}

}  // namespace

std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  out.reserve(samples.size() * 2);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

// Channel c runs 7 * c samples ahead, so swapped channels can be told apart. The amplitude must
// stay within 16-bit range.
std::vector<int16_t> toneSamples(int frames, int channels, double frequency, int rate, double amplitude) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out[static_cast<size_t>(i) * channels + c] =
          static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * (i + 7 * c) / rate)));
  return out;
}

// The 4-byte header per channel holds one sample and each later byte two: 256 bytes mono give 252
// * 2 + 1 = 505.
int imaSamplesPerBlock(int blockAlign, int channels) {
  if (channels <= 0) return 1;
  return ((blockAlign - 4 * channels) * 2) / channels + 1; }

// Needs at least one channel and a blockAlign of at least 4 * channels; otherwise perBlock falls
// below 1 and the loop does not advance.
std::vector<uint8_t> encodeImaAdpcm(const std::vector<int16_t>& samples, int channels, int blockAlign) {
  std::vector<uint8_t> out;
  int frames = static_cast<int>(samples.size()) / channels;
  int perBlock = imaSamplesPerBlock(blockAlign, channels);
  std::vector<Channel> state(static_cast<size_t>(channels));
  for (int start = 0; start < frames; start += perBlock) {
    size_t blockBegin = out.size();
    for (int c = 0; c < channels; ++c) {
      int first = samples[static_cast<size_t>(start) * channels + c];
      state[c].predicted = first;
      put16(out, static_cast<uint16_t>(first));
      out.push_back(static_cast<uint8_t>(state[c].index));
      out.push_back(0);
    }
    // The first frame is already in the header. A last block of 10 frames leaves 9, which take two
    // groups of 8; the gap is encoded from zero samples.
    int left = std::min(perBlock, frames - start) - 1;
    int groups = (left + 7) / 8;
    for (int g = 0; g < groups; ++g) {
      for (int c = 0; c < channels; ++c) {
        uint8_t bytes[4] = {0, 0, 0, 0};
        for (int i = 0; i < 8; ++i) {
          int frame = start + 1 + g * 8 + i;
          int sample = frame < frames ? samples[static_cast<size_t>(frame) * channels + c] : 0;
          uint8_t code = encodeOne(state[c], sample);
          // The earlier sample of a pair goes into the low four bits.
          bytes[i >> 1] |= static_cast<uint8_t>(code << ((i & 1) * 4));
        }
        out.insert(out.end(), bytes, bytes + 4);
      }
    }
    // Full blocks keep their size; the last one is as long as its samples need.
    if (left + 1 == perBlock) out.resize(blockBegin + static_cast<size_t>(blockAlign), 0);
  }
  return out;
}

std::vector<uint8_t> writeWav(const WavLayout& l) {
  std::vector<uint8_t> body;
  body.insert(body.end(), {'W', 'A', 'V', 'E'});
  std::vector<uint8_t> fmt;
  put16(fmt, l.formatTag);
  put16(fmt, l.channels);
  put32(fmt, l.sampleRate);
  // Bytes per second: 22050 * 2 = 44100 for 16-bit mono, or 22050 * 256 / 505 = 11177 for 256-byte
  // mono ADPCM blocks.
  put32(fmt, l.sampleRate * l.blockAlign / std::max(1, l.formatTag == 17 ? imaSamplesPerBlock(l.blockAlign, l.channels) : 1));
  put16(fmt, l.blockAlign);
  put16(fmt, l.bitsPerSample);
  // This word counts the extension bytes after it: 0 for an 18-byte chunk, 2 for a 20-byte one.
  if (l.fmtSize >= 18) put16(fmt, static_cast<uint32_t>(l.fmtSize - 18));
  if (l.fmtSize >= 20) put16(fmt, static_cast<uint32_t>(imaSamplesPerBlock(l.blockAlign, std::max<int>(1, l.channels))));
  putChunk(body, "fmt ", fmt, -1);
  if (l.factSamples >= 0) {
    std::vector<uint8_t> fact;
    put32(fact, static_cast<uint32_t>(l.factSamples));
    putChunk(body, "fact", fact, -1);
  }
  for (const WavChunk& c : l.extraBeforeData) putChunk(body, c.id, c.payload, c.declaredSize);
  for (const std::vector<uint8_t>& d : l.data) putChunk(body, "data", d, -1);
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  // Cutting comes last, so the RIFF size still states the full length.
  if (l.truncateTo > 0 && l.truncateTo < out.size()) out.resize(l.truncateTo);
  return out;
}

}  // namespace kestrtest
