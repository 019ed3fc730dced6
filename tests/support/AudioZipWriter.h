// Zip archives as the audio engine's zip reader reads them: local headers only, with the
// standard signature or 0x05044C51, and optionally flag bit 3 with the 12-byte descriptor
// placed right after the extra field, before the data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

struct AudioZipEntry {
  AudioZipEntry(std::string entryName, std::vector<uint8_t> bytes, uint16_t compression = 0, bool withDescriptor = false)
      : name(std::move(entryName)), data(std::move(bytes)), method(compression), descriptor(withDescriptor) {}
  std::string name;
  std::vector<uint8_t> data;   // as stored (already deflated for method 8)
  uint16_t method = 0;
  bool descriptor = false;     // flag bit 3: sizes 0 in the header, real ones in the descriptor
  std::vector<uint8_t> extra;
  int64_t compressedSizeOverride = -1;
};

std::vector<uint8_t> writeAudioZip(const std::vector<AudioZipEntry>& entries, uint32_t signature = 0x04034B50u);

}  // namespace kestrtest
