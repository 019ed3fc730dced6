// The standard-I/O calls of the engine's stb_vorbis build, over stream cursors. Seek
// origins 0, 1, 2 are the engine's start, current and end.
#include <cstddef>

#include "system/Console.h"
#include "files/StreamInterface.h"

using wum::StreamCursorInterface;

extern "C" int wum_stb_fgetc(StreamCursorInterface* stream) {
  if (!stream) return -1;
  unsigned char byte;
  if (stream->Read(&byte, 1) != 1) return -1;
  return byte;
}

extern "C" size_t wum_stb_fread(void* buffer, size_t size, size_t count, StreamCursorInterface* stream) {
  if (!stream || size == 0) return 0;
  size_t total = size * count;
  if (count != 0 && total / count != size) return 0;
  if (total > 0x7FFFFFFFu) return 0;
  int n = stream->Read(static_cast<unsigned char*>(buffer), static_cast<int>(total));
  return n > 0 ? static_cast<size_t>(n) / size : 0;
}

extern "C" long wum_stb_ftell(StreamCursorInterface* stream) { return stream ? stream->Tell() : -1; }

extern "C" int wum_stb_fseek(StreamCursorInterface* stream, long offset, int origin) {
  if (!stream) return -1;
  if (offset > 0x7FFFFFFFL || offset < -0x7FFFFFFFL) return 0;
  stream->Seek(static_cast<int>(offset), origin);
  return 0;
}

extern "C" int wum_stb_fclose(StreamCursorInterface*) {
  WUM_ASSERT_REPORT("Must not use this method\n");
  return 0;
}

// Opening by name is not a stream's business: the library's own open-by-name gets null.
extern "C" StreamCursorInterface* wum_stb_fopen(const char*, const char*) { return nullptr; }
