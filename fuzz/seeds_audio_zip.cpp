// Seed corpus for fuzz_audio_zip: both signatures, descriptors, deflated entries.
#include <string>

#include "support/AudioZipWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Writes two archives, one with plain entries and one with a replaced signature, a described entry
// with extra bytes, and a deflated entry.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = std::string(argv[1]) + "/";
  std::vector<uint8_t> bytes(300, 7);
  // The base names differ only in case and folder.
  writeWholeFile(dir + "stored.zip", writeAudioZip({{"a.wav", bytes}, {"dir/A.WAV", {1, 2, 3}}}));
  AudioZipEntry described("b", {4, 5, 6, 7}, 0, true);
  described.extra = {1, 2};
  writeWholeFile(dir + "alt.zip", writeAudioZip({described, {"x\\a.wav", bytes, 8}}, 0x05044C51u));
  return 0;
}
