// RIFF WAVE (PCM and IMA ADPCM) from outside bytes: parse, decode whole, seek, loop.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoder/DecoderMSWav.h"
#include "files/StreamMemoryBuffer.h"

using namespace wum;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  StreamMemoryBufferParams params{const_cast<unsigned char*>(data), static_cast<int>(size), true, false};
  StreamMemoryBuffer stream(&params);
  StreamCursorInterface* first = stream.CreateNewCursor();
  StreamCursorInterface* second = stream.CreateNewCursor();
  if (!first) return 0;
  DecoderMSWav decoder;
  std::vector<unsigned char> buffer(4099);
  for (StreamCursorInterface* s : {first, second}) {
    DecoderCursorInterface* cursor = decoder.CreateNewCursor(s);
    int frames = cursor->GetTrackParams().frames;
    for (int i = 0; i < 256 && cursor->HasData(); ++i) {
      if (cursor->Decode(buffer.data(), static_cast<int>(buffer.size())) <= 0) break;
    }
    for (unsigned target : {0u, static_cast<unsigned>(frames / 2), static_cast<unsigned>(frames),
                            static_cast<unsigned>(frames) + 1u, 0xFFFFFFFFu}) {
      cursor->Seek(target);
      cursor->Decode(buffer.data(), 333);
    }
    cursor->SetLoop(true);
    for (int i = 0; i < 8; ++i) cursor->Decode(buffer.data(), static_cast<int>(buffer.size()));
    cursor->HasData();
    decoder.DestroyCursor(cursor);
  }
  stream.DestroyCursor(first);
  stream.DestroyCursor(second);
  return 0;
}
