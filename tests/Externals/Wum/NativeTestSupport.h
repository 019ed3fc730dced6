// Interactive-music fixtures: DC and tone segments in containers, and a cursor over one.
#pragma once

#include <memory>

#include "WumTestSupport.h"
#include "native/DecoderNative.h"
#include "support/WavWriter.h"
#include "support/WmnWriter.h"

namespace wumtest {

inline std::vector<int16_t> dc(int frames, int16_t value, int channels = 1) {
  return std::vector<int16_t>(static_cast<size_t>(frames) * channels, value);
}

// A cursor on its own decoder and memory stream.
struct MusicCursor {
  explicit MusicCursor(const std::vector<uint8_t>& bytes) : memory(bytes), decoder(new wum::DecoderNative()) {
    cursor = static_cast<wum::DecoderNativeCursor*>(decoder->CreateNewCursor(memory.cursor));
  }
  ~MusicCursor() {
    decoder->DestroyCursor(cursor);
    delete decoder;
  }
  std::vector<int16_t> decode(int frames, int channels = 1) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    int n = cursor->Decode(out.data(), frames * channels * 2);
    out.resize(n > 0 ? static_cast<size_t>(n) / 2 : 0);
    return out;
  }
  // Decodes in calls of `chunk` frames until the music ends or `limit` frames came.
  std::vector<int16_t> decodeAll(int chunk, int limit, int channels = 1) {
    std::vector<int16_t> all;
    while (static_cast<int>(all.size()) < limit * channels) {
      std::vector<int16_t> part = decode(chunk, channels);
      if (part.empty()) break;
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  const wum::TrackParams& params() const { return cursor->GetTrackParams(); }
  MemoryStream memory;
  wum::DecoderNative* decoder;
  wum::DecoderNativeCursor* cursor;
};

}  // namespace wumtest
