/*
 * Builds a zip image in memory by appending, for each entry, a 30-byte local header, the name, the
 * extra field, an optional descriptor and the stored bytes. An empty entry list still yields the
 * 22-byte end record.
 */
#include "AudioZipWriter.h"

#include <zlib.h>

#include "LittleEndianBytes.h"

namespace kestrtest {

std::vector<uint8_t> writeAudioZip(const std::vector<AudioZipEntry>& entries, uint32_t signature) {
  std::vector<uint8_t> out;
  for (const AudioZipEntry& e : entries) {
    uint32_t crc = static_cast<uint32_t>(crc32(0, e.data.data(), static_cast<uInt>(e.data.size())));
    // A negative override means the real size; 0 counts as an override. It changes only the sizes
    // written, while the data still goes out whole.
    uint32_t size = e.compressedSizeOverride >= 0 ? static_cast<uint32_t>(e.compressedSizeOverride)
                                                  : static_cast<uint32_t>(e.data.size());
    put32(out, signature);
    put16(out, 10);
    put16(out, e.descriptor ? 8 : 0);
    put16(out, e.method);
    put16(out, 0);
    put16(out, 0x21);
    put32(out, e.descriptor ? 0 : crc);
    put32(out, e.descriptor ? 0 : size);
    put32(out, e.descriptor ? 0 : size);
    put16(out, static_cast<uint32_t>(e.name.size()));
    put16(out, static_cast<uint32_t>(e.extra.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.extra.begin(), e.extra.end());
    if (e.descriptor) {
      put32(out, crc);
      put32(out, size);
      put32(out, size);
    }
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  // A central directory end record, which the reader never reaches.
  put32(out, 0x06054B50u);
  // With the signature these zeros make 22 bytes, the end record's length without a comment.
  for (int i = 0; i < 18; ++i) out.push_back(0);
  return out;
}

}  // namespace kestrtest
