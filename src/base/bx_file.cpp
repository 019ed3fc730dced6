/*
 * Gives one stream interface to several kinds of storage: a bx_file holds an opaque handle and a
 * set of callbacks, and its basic operations forward to them. The callbacks come from the caller,
 * from the registered file callbacks, or from the AFILE and memory sets defined here. The string,
 * copy and printf helpers sit on top of read_bytes and write_bytes, so they work over any of
 * these. After close the callbacks are null, and later calls log an assertion and return a neutral
 * or failure value.
 */
#include "base/bx_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/bx_assert.h"
#include "base/file_callbacks.h"
#include "base/membuf.h"
#include "platform/file/AFile.h"

namespace swfcore {

// ---- the game's file layer ----

namespace {

int afile_read(void* destination, int bytes, void* handle) {
  return Fread(destination, 1, bytes, static_cast<AFILE*>(handle));
}
int afile_write(const void* source, int bytes, void* handle) {
  return static_cast<int>(Fwrite(source, 1, bytes, static_cast<AFILE*>(handle)));
}
int afile_seek(int position, void* handle) {
  return Fseek(static_cast<AFILE*>(handle), position, SEEK_SET) == -1 ? bx_file::SEEK_FAILED : 0;
}
int afile_seek_to_end(void* handle) {
  return Fseek(static_cast<AFILE*>(handle), 0, SEEK_END) == -1 ? bx_file::SEEK_FAILED : 0;
}
int afile_tell(const void* handle) {
  return static_cast<int>(Ftell(static_cast<AFILE*>(const_cast<void*>(handle))));
}
bool afile_get_eof(void* handle) { return Feof(static_cast<AFILE*>(handle)) != 0; }
int afile_close(void* handle) { return Fclose(static_cast<AFILE*>(handle)) == -1 ? bx_file::CLOSE_FAILED : 0; }

// ---- memory streams ----

struct memory_state {
  SWF_PLAYER_ALLOCATED
  membuf buffer;
  int position = 0;
  // Set only by the constructor over given data; memory_write then refuses before it touches the
  // buffer.
  bool read_only = false;
};

// Checks the rule the memory callbacks keep: position stays between 0 and the buffer's size. A
// null handle is logged and handed back, so callers test the result.
memory_state* memory_of(const void* handle) {
  memory_state* state = static_cast<memory_state*>(const_cast<void*>(handle));
  BX_ASSERT(state);
  if (state) BX_ASSERT(state->position >= 0 && state->position <= state->buffer.size());
  return state;
}

int memory_read(void* destination, int bytes, void* handle) {
  memory_state* state = memory_of(handle);
  if (!state || bytes <= 0) return 0;
  int left = state->buffer.size() - state->position;
  int count = bytes < left ? bytes : left;
  if (count <= 0) return 0;
  const membuf& held = state->buffer;  // read-only buffers are read through the const view
  std::memcpy(destination, static_cast<const unsigned char*>(held.data()) + state->position,
              static_cast<size_t>(count));
  state->position += count;
  return count;
}

int memory_write(const void* source, int bytes, void* handle) {
  memory_state* state = memory_of(handle);
  if (!state || state->read_only || bytes <= 0) return 0;
  // Compared by subtraction, because position + bytes could overflow an int before it was tested.
  if (bytes > 0x7FFFFF00 - state->position) return 0;
  int end = state->position + bytes;
  // Only a write past the end grows the buffer: with size 10 and position 8, writing 4 bytes
  // resizes to 12, while writing 2 leaves the size alone. If growing fails, nothing is written and
  // the position stays.
  if (end > state->buffer.size() && !state->buffer.resize(end)) return 0;
  std::memcpy(static_cast<unsigned char*>(state->buffer.data()) + state->position, source, static_cast<size_t>(bytes));
  state->position = end;
  return bytes;
}

// A seek out of range still moves, to the nearer end, and reports failure: with size 10, seeking
// to 15 leaves the position at 10 and returns SEEK_FAILED, while seeking to 10 succeeds.
int memory_seek(int position, void* handle) {
  memory_state* state = memory_of(handle);
  if (!state) return bx_file::SEEK_FAILED;
  if (position < 0) {
    state->position = 0;
    return bx_file::SEEK_FAILED;
  }
  if (position > state->buffer.size()) {
    state->position = state->buffer.size();
    return bx_file::SEEK_FAILED;
  }
  state->position = position;
  return 0;
}

int memory_seek_to_end(void* handle) {
  memory_state* state = memory_of(handle);
  if (state) state->position = state->buffer.size();
  return 0;
}

int memory_tell(const void* handle) {
  memory_state* state = memory_of(handle);
  return state ? state->position : 0;
}

bool memory_get_eof(void* handle) {
  memory_state* state = memory_of(handle);
  // True as soon as the position reaches the size, without a read having to fail first; an empty
  // buffer is at its end from the start.
  return !state || state->position >= state->buffer.size();
}

int memory_close(void* handle) {
  delete memory_of(handle);
  return 0;
}

}  // namespace

// ---- bx_file ----

bx_file::bx_file(void* handle, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
                 tell_func tell, get_eof_func get_eof, close_func close)
    : m_handle(handle),
      m_open(nullptr),
      m_read(read),
      m_write(write),
      m_seek(seek),
      m_seek_to_end(seek_to_end),
      m_tell(tell),
      m_get_eof(get_eof),
      m_close(close),
      m_error(NO_ERROR) {}

// Starts out as OPEN_FAILED with no callbacks and clears the error only once open has returned a
// handle, so each early return leaves a stream that is marked as failed and can still be called.
bx_file::bx_file(const char* name, const char* mode) : m_handle(nullptr), m_open(nullptr), m_error(OPEN_FAILED) {
  clear_callbacks();
  BX_ASSERT(name);
  const file_callbacks* callbacks = get_file_callbacks();
  if (!name || !callbacks || !callbacks->open) return;
  m_open = callbacks->open;
  void* handle = callbacks->open(name, mode);
  if (!handle) return;
  m_handle = handle;
  m_read = callbacks->read;
  m_write = callbacks->write;
  m_seek = callbacks->seek;
  m_seek_to_end = callbacks->seek_to_end;
  m_tell = callbacks->tell;
  m_get_eof = callbacks->get_eof;
  m_close = callbacks->close;
  m_error = NO_ERROR;
}

// Without auto_close there is no close callback: closing the stream merely forgets the handle, and
// the AFILE stays open for its owner.
bx_file::bx_file(AFILE* file, bool auto_close)
    : bx_file(file, afile_read, afile_write, afile_seek, afile_seek_to_end, afile_tell, afile_get_eof,
              auto_close ? afile_close : nullptr) {}

bx_file::bx_file(memory_buffer_enum)
    : bx_file(new (swf::MEMHINT_DEFAULT) memory_state, memory_read, memory_write, memory_seek, memory_seek_to_end,
              memory_tell, memory_get_eof, memory_close) {}

bx_file::bx_file(memory_buffer_enum, int size, const void* data)
    : bx_file(memory_buffer) {
  memory_state* state = static_cast<memory_state*>(m_handle);
  // The delegated constructor has already made a writable buffer, so that one is destroyed before
  // the read-only one is built in the same storage.
  state->buffer.~membuf();
  ::new (&state->buffer) membuf(membuf::READ_ONLY, data, size);
  state->read_only = true;
}

bx_file::~bx_file() { close(); }

void bx_file::clear_callbacks() {
  m_read = nullptr;
  m_write = nullptr;
  m_seek = nullptr;
  m_seek_to_end = nullptr;
  m_tell = nullptr;
  m_get_eof = nullptr;
  m_close = nullptr;
}

int bx_file::read_bytes(void* destination, int bytes) {
  BX_ASSERT(m_read);
  if (!m_read || bytes <= 0) return 0;
  return m_read(destination, bytes, m_handle);
}

int bx_file::write_bytes(const void* source, int bytes) {
  BX_ASSERT(m_write);
  if (!m_write || bytes <= 0) return 0;
  return m_write(source, bytes, m_handle);
}

int bx_file::set_position(int position) {
  BX_ASSERT(m_seek);
  if (!m_seek) return SEEK_FAILED;
  return m_seek(position, m_handle);
}

int bx_file::go_to_end() {
  BX_ASSERT(m_seek_to_end);
  if (!m_seek_to_end) return SEEK_FAILED;
  return m_seek_to_end(m_handle);
}

int bx_file::get_position() const {
  BX_ASSERT(m_tell);
  if (!m_tell) return 0;
  return m_tell(m_handle);
}

bool bx_file::get_eof() {
  BX_ASSERT(m_get_eof);
  // Answering true without a callback lets loops that run until the end of the stream stop.
  if (!m_get_eof) return true;
  return m_get_eof(m_handle);
}

int bx_file::close() {
  int result = 0;
  // Clearing the callbacks below makes this run once: an explicit close followed by the destructor
  // releases the handle a single time, and the second call returns 0.
  if (m_close) result = m_close(m_handle);
  m_handle = nullptr;
  clear_callbacks();
  return result;
}

// Fills the buffer from its start and never grows it; -1 asks for its whole current size, and a
// larger count is cut to that size. Reads repeat because a callback may deliver less than asked,
// so the result can still be short at the end of the stream.
int bx_file::read_fully(membuf* buffer, int count) {
  BX_ASSERT(buffer);
  if (!buffer) return 0;
  if (count == -1) count = buffer->size();
  BX_ASSERT(count <= buffer->size());
  if (count > buffer->size()) count = buffer->size();
  if (count <= 0 || buffer->is_read_only()) return 0;
  unsigned char* bytes = static_cast<unsigned char*>(buffer->data());
  int done = 0;
  while (done < count && m_error == NO_ERROR) {
    int got = read_bytes(bytes + done, count - done);
    if (got <= 0) break;
    done += got;
    if (get_eof()) break;
  }
  return done;
}

void bx_file::copy_to(membuf* buffer) {
  BX_ASSERT(buffer);
  if (!buffer || buffer->is_read_only()) return;
  const int chunk = 4096;
  while (!get_eof() && m_error == NO_ERROR) {
    int old = buffer->size();
    // Appends after what the buffer already holds, growing by a chunk before each read and
    // trimming to what arrived. For 5000 bytes into an empty buffer the sizes go 4096, 8192, then
    // 5000.
    if (!buffer->resize(old + chunk)) return;
    int got = read_bytes(static_cast<unsigned char*>(buffer->data()) + old, chunk);
    if (got < 0) got = 0;
    // Trimmed before the test for 0, so that a read with no data leaves no unfilled chunk behind.
    buffer->resize(old + got);
    if (got == 0) return;
  }
}

void bx_file::copy_from(bx_file* source) {
  BX_ASSERT(source);
  if (!source) return;
  while (!source->get_eof() && source->get_error() == NO_ERROR) {
    unsigned char byte;
    if (source->read_bytes(&byte, 1) != 1) break;
    write_bytes(&byte, 1);
  }
}

int bx_file::copy_bytes(bx_file* source, int count) {
  BX_ASSERT(source);
  if (!source) return 0;
  unsigned char chunk[4096];
  int copied = 0;
  while (copied < count) {
    // A count of 10000 is read as 4096, 4096 and 1808 bytes.
    int want = count - copied < 4096 ? count - copied : 4096;
    int got = source->read_bytes(chunk, want);
    if (got <= 0) break;
    int written = write_bytes(chunk, got);
    if (written > 0) copied += written;
    // After a short write the source has already moved past the whole chunk, so it can stand
    // further on than the returned count says.
    if (written != got) break;
  }
  return copied;
}

void bx_file::write_string(const char* text) {
  if (!text) return;
  for (const char* p = text;; ++p) {
    write_bytes(p, 1);
    // Tested after the write so that the terminator goes out too: "ab" writes three bytes and ""
    // writes one.
    if (*p == 0) break;
  }
}

// Returns the length before the delimiter, or -1 if max bytes held none. With max 4 and delimiter
// 0, "abc" and its zero return 3; "abcd" returns -1 and leaves "abc", the fourth byte having been
// consumed.
int bx_file::read_string(char* buffer, int max, char delimiter) {
  BX_ASSERT(buffer && max >= 1);
  if (!buffer || max < 1) return -1;
  for (int i = 0; i < max; ++i) {
    char c = 0;
    // With delimiter 0 this ends a string cut off by the end of the data; with another delimiter
    // the loop goes on storing zeros up to max.
    if (read_bytes(&c, 1) != 1) c = 0;  // past the end: zero bytes
    buffer[i] = c;
    if (c == delimiter) {
      buffer[i] = 0;
      return i;
    }
  }
  buffer[max - 1] = 0;
  return -1;
}

int bx_file::printf(const char* format, ...) {
  char text[1000];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return 0;
  // vsnprintf returns the length the full text would need, so a 1500-character result is written
  // as the 999 characters that fit. The terminator is not written.
  if (n > 999) n = 999;
  return write_bytes(text, n);
}

}  // namespace swfcore
