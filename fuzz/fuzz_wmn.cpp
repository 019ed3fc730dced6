// Interactive-music containers from outside bytes: parse, play with state changes taken
// from the input, rewind by the amounts it names, reset.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/StreamMemoryBuffer.h"
#include "native/DecoderNative.h"

using namespace wum;

// Plays two cursors of one in-memory stream, one after the other, through a single decoder. Each
// of up to 200 calls takes one input byte, starting again from the first when they run out. Its
// low three bits choose a state change, a rewind or a seek, and its upper five set the read
// length.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  StreamMemoryBufferParams params{const_cast<unsigned char*>(data), static_cast<int>(size), true, false};
  StreamMemoryBuffer stream(&params);
  StreamCursorInterface* first = stream.CreateNewCursor();
  StreamCursorInterface* second = stream.CreateNewCursor();
  if (!first) return 0;
  DecoderNative decoder;
  std::vector<int16_t> buffer(4096);
  static const char* const kStates[] = {"main", "a", "b", "two", ""};
  for (StreamCursorInterface* s : {first, second}) {
    auto* cursor = static_cast<DecoderNativeCursor*>(decoder.CreateNewCursor(s));
    NativeMusic* music = decoder.m_music;
    for (int call = 0; call < 200 && cursor->HasData(); ++call) {
      uint8_t control = data[static_cast<size_t>(call) % size];
      if ((control & 7) == 1) cursor->SetInteractiveMusicState(kStates[control % 5]);
      if ((control & 7) == 2 && music) {
        for (const auto& name : music->stateNames) {
          if ((control >> 3) % 3 == 0) cursor->SetInteractiveMusicState(name.first.c_str());
        }
      }
      // Lengths run from 64 to 64 + 31 * 61 = 1955 bytes, well inside the 8192-byte buffer, and
      // the odd step of 61 gives odd lengths such as 125.
      int bytes = 64 + (control >> 3) * 61;
      if (cursor->Decode(buffer.data(), bytes) < 0) break;
      if ((control & 7) == 3) {
        int limit = cursor->GetRewindLimit();
        // The remainder keeps the amount between 0 and the limit; with no limit to work from, 5 is
        // asked for.
        cursor->Rewind(limit > 0 ? (control * 97) % (limit + 1) : 5);
      }
      if ((control & 7) == 4) cursor->Seek(control);
      if (call == 150) cursor->Reset();
    }
    cursor->SetLoop(true);
    decoder.DestroyCursor(cursor);
  }
  WumNativeSubDecoder::Clean();
  stream.DestroyCursor(first);
  stream.DestroyCursor(second);
  return 0;
}
