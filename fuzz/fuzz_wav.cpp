// RIFF WAVE (PCM and IMA ADPCM) from outside bytes: parse, decode whole, seek to the
// edges, loop across the end and back; then a second cursor of the same stream parses and
// reads on its own. The engine's console lines go to a sink that drops them, and its queue
// of warnings is emptied after each input, so that an input leaves no memory behind it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoder/DecoderMSWav.h"
#include "files/StreamMemoryBuffer.h"
#include "system/Console.h"

using namespace wum;

namespace {

void dropLine(int, const char*, void*) {}

void decodeEverywhere(DecoderCursorInterface* cursor, std::vector<unsigned char>& buffer) {
  const int frames = cursor->GetTrackParams().frames;
  const int whole = static_cast<int>(buffer.size());
  for (int i = 0; i < 256 && cursor->HasData(); ++i) {
    if (cursor->Decode(buffer.data(), whole) <= 0) break;
  }
  for (unsigned target : {0u, static_cast<unsigned>(frames / 2), static_cast<unsigned>(frames),
                          static_cast<unsigned>(frames) + 1u, 0xFFFFFFFFu}) {
    cursor->Seek(target);
    cursor->Decode(buffer.data(), 333);
  }
  // From the last frame across the end: the loop goes back to the start (and, in a sound
  // shorter than the read, round again).
  cursor->SetLoop(true);
  cursor->Seek(frames > 0 ? static_cast<unsigned>(frames - 1) : 0u);
  cursor->Decode(buffer.data(), 333);
  cursor->HasData();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  static const bool quiet = (Console::SetSink(dropLine, nullptr), true);
  (void)quiet;
  StreamMemoryBufferParams params{const_cast<unsigned char*>(data), static_cast<int>(size), true, false};
  StreamMemoryBuffer stream(&params);
  StreamCursorInterface* first = stream.CreateNewCursor();
  StreamCursorInterface* second = stream.CreateNewCursor();
  if (!first) return 0;
  DecoderMSWav decoder;
  std::vector<unsigned char> buffer(4099);
  DecoderCursorInterface* cursor = decoder.CreateNewCursor(first);
  decodeEverywhere(cursor, buffer);
  decoder.DestroyCursor(cursor);
  if (second) {
    cursor = decoder.CreateNewCursor(second);
    const int frames = cursor->GetTrackParams().frames;
    cursor->Decode(buffer.data(), 333);
    cursor->Seek(static_cast<unsigned>(frames / 2));
    cursor->Decode(buffer.data(), 333);
    decoder.DestroyCursor(cursor);
  }
  stream.DestroyCursor(first);
  stream.DestroyCursor(second);
  Console::GetInstance()->Flush();
  return 0;
}
