// Seed corpus for fuzz_wav: PCM and IMA ADPCM files from the WAV writer.
#include <string>

#include "support/TempDataFolder.h"
#include "support/WavWriter.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = std::string(argv[1]) + "/";
  std::vector<int16_t> tone = toneSamples(1200, 2, 440, 22050, 9000);
  WavLayout pcm;
  pcm.channels = 2;
  // Two channels of 2 bytes each. The tone is split at an even sample, 800, so the first chunk is
  // 400 whole blocks.
  pcm.blockAlign = 4;
  pcm.data = {pcm16Bytes(std::vector<int16_t>(tone.begin(), tone.begin() + 800)),
              pcm16Bytes(std::vector<int16_t>(tone.begin() + 800, tone.end()))};
  writeWholeFile(dir + "pcm_two_chunks.wav", writeWav(pcm));
  WavLayout eight;
  eight.bitsPerSample = 8;
  eight.blockAlign = 1;
  eight.fmtSize = 18;
  // 8-bit PCM is unsigned, so 128 is silence.
  eight.data = {std::vector<uint8_t>(300, 128)};
  writeWholeFile(dir + "pcm8.wav", writeWav(eight));
  WavLayout adpcm;
  adpcm.formatTag = 17;
  adpcm.channels = 2;
  // Has to equal the block size given to the encoder below.
  adpcm.blockAlign = 256;
  adpcm.bitsPerSample = 4;
  adpcm.fmtSize = 20;
  adpcm.factSamples = 1200;
  adpcm.data = {encodeImaAdpcm(tone, 2, 256)};
  writeWholeFile(dir + "adpcm.wav", writeWav(adpcm));
  // The RIFF header (12), format chunk (8 + 20), data header (8) and one block (256) already need
  // 304 bytes, so a file cut to 300 has no complete block.
  adpcm.truncateTo = 300;
  writeWholeFile(dir + "adpcm_cut.wav", writeWav(adpcm));
  return 0;
}
