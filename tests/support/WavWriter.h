// RIFF WAVE files as the tests need them, including layouts sox does not make: several
// data chunks, 18- or 20-byte fmt chunks, no fact chunk, files cut short, odd chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

struct WavChunk {
  std::string id;
  std::vector<uint8_t> payload;
  int64_t declaredSize = -1;  // -1: the payload's size
};

struct WavLayout {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t sampleRate = 22050;
  uint16_t blockAlign = 2;
  uint16_t bitsPerSample = 16;
  int fmtSize = 16;               // 18 or 20 add zero extension bytes (20: the samples-per-block word)
  int32_t factSamples = -1;       // -1: no fact chunk
  std::vector<std::vector<uint8_t>> data;  // one data chunk each
  std::vector<WavChunk> extraBeforeData;   // e.g. "LIST"
  size_t truncateTo = 0;          // 0: whole file
};

std::vector<uint8_t> writeWav(const WavLayout& layout);
// Little-endian 16-bit samples as bytes.
std::vector<uint8_t> pcm16Bytes(const std::vector<int16_t>& samples);
// A sine tone, interleaved, identical on every channel but shifted by channel.
std::vector<int16_t> toneSamples(int frames, int channels, double frequency, int rate, double amplitude);

// IMA ADPCM encoding in the WAVE block layout (independent of the engine's decoder).
std::vector<uint8_t> encodeImaAdpcm(const std::vector<int16_t>& samples, int channels, int blockAlign);
int imaSamplesPerBlock(int blockAlign, int channels);

}  // namespace kestrtest
