// What the text fuzz targets share: a recording render handler whose bitmaps lock into
// memory, file callbacks that serve the current input under one name, and a font table
// that maps every name to that file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/text/font_file.h"

namespace textfuzz {

// Borrows the bytes and the name without copying them, so both must outlive every read made
// through the callbacks.
struct Input {
  const uint8_t* data = nullptr;
  size_t size = 0;
  const char* name = "";
};

inline Input& input() {
  static Input current;
  return current;
}

// Holds a position only. The bytes are looked up in input() at each call, so an open handle
// follows a change of input and should be closed before one.
struct Handle {
  size_t position;
};

// A name other than the current one fails to open. The handle is the caller's until closeInput
// deletes it.
inline void* openInput(const char* name, const char*) {
  if (std::strcmp(name, input().name) != 0) return nullptr;
  return new Handle{0};
}
// Drops const because tellInput gets a const pointer while the other callbacks get a plain one.
inline Handle* of(const void* h) { return static_cast<Handle*>(const_cast<void*>(h)); }
inline int readInput(void* destination, int bytes, void* h) {
  Handle* handle = of(h);
  // Testing the position first keeps the subtraction below from wrapping. With 10 bytes of input
  // and the position at 8, a read of 4 returns 2 and the next returns 0.
  if (bytes <= 0 || handle->position >= input().size) return 0;
  size_t n = input().size - handle->position;
  if (n > static_cast<size_t>(bytes)) n = static_cast<size_t>(bytes);
  std::memcpy(destination, input().data + handle->position, n);
  handle->position += n;
  return static_cast<int>(n);
}
inline int writeInput(const void*, int, void*) { return 0; }
inline int seekInput(int position, void* h) {
  // Zero means success. The end itself is a valid position, and a refused seek leaves the handle
  // where it was.
  if (position < 0 || static_cast<size_t>(position) > input().size) return 1;
  of(h)->position = static_cast<size_t>(position);
  return 0;
}
inline int seekInputToEnd(void* h) {
  of(h)->position = input().size;
  return 0;
}
inline int tellInput(const void* h) { return static_cast<int>(of(h)->position); }
inline bool inputAtEnd(void* h) { return of(h)->position >= input().size; }
inline int closeInput(void* h) {
  delete of(h);
  return 0;
}

// Ignores the font name and both style flags. A path cut short by size would no longer match the
// name that openInput compares.
inline bool everyNameIsTheInput(const char*, bool, bool, char* path, int size) {
  std::snprintf(path, static_cast<size_t>(size), "%s", input().name);
  return true;
}

// Installs everything once for the process.
inline void setUp(const char* name) {
  static kestrtest::RecordingRenderHandler handler;
  static bool done = false;
  // Set before the early return, so a later call still changes the name although the rest is
  // installed once.
  input().name = name;
  if (done) return;
  done = true;
  swfcore::s_render_handler = &handler;
  swfcore::file_callbacks callbacks = {openInput, readInput, writeInput, seekInput,
                                       seekInputToEnd, tellInput, inputAtEnd, closeInput};
  swfcore::register_file_callbacks(&callbacks);
  swfcore::register_fontfile_callback(everyNameIsTheInput);
}

}  // namespace textfuzz
