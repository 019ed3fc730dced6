// The player's byte stream: a handle and seven callbacks (read, write, seek, seek to
// end, tell, end test, close) plus an error code. Sources plug their callbacks in: a file
// opened by name through the registered file callbacks (base/file_callbacks.h), a handle
// of the game's file layer, a memory buffer, the buffered reader and the inflater
// (base/buffered_file.h, base/zlib_adapter.h). Positions are 32-bit signed byte offsets.
// Whoever creates a stream deletes it; a wrapper never owns its source.
#pragma once

#include "base/bx_alloc.h"

struct AFILE;

namespace swfcore {

class membuf;

typedef int (*read_func)(void* destination, int bytes, void* handle);
typedef int (*write_func)(const void* source, int bytes, void* handle);
typedef int (*seek_func)(int position, void* handle);
typedef int (*seek_to_end_func)(void* handle);
typedef int (*tell_func)(const void* handle);
typedef bool (*get_eof_func)(void* handle);
typedef int (*close_func)(void* handle);
typedef void* (*open_func)(const char* name, const char* mode);

class bx_file {
 public:
  SWF_PLAYER_ALLOCATED

  enum error_code {
    NO_ERROR = 0,
    OPEN_FAILED = 1,
    SEEK_FAILED = 4,
    CLOSE_FAILED = 5,
  };
  enum memory_buffer_enum { memory_buffer };

  bx_file(void* handle, read_func read, write_func write, seek_func seek, seek_to_end_func seek_to_end,
          tell_func tell, get_eof_func get_eof, close_func close);
  // Opens the name through the registered file callbacks; error 1 when that fails.
  bx_file(const char* name, const char* mode);
  // A stream over a handle of the game's file layer; closing closes the handle when asked.
  bx_file(AFILE* file, bool auto_close);
  // An empty writable memory stream.
  explicit bx_file(memory_buffer_enum);
  // A read-only memory stream over bytes owned by the caller.
  bx_file(memory_buffer_enum, int size, const void* data);
  bx_file(const bx_file&) = delete;
  bx_file& operator=(const bx_file&) = delete;
  ~bx_file();

  int read_bytes(void* destination, int bytes);
  int write_bytes(const void* source, int bytes);
  int set_position(int position);
  int go_to_end();
  int get_position() const;
  bool get_eof();
  int get_error() const { return m_error; }
  bool is_open() const { return m_read != nullptr; }
  int close();

  // Reads count bytes (-1: the buffer's size) into the buffer from its start.
  int read_fully(membuf* buffer, int count = -1);
  // Appends everything up to the end of the data.
  void copy_to(membuf* buffer);
  // Copies the source byte by byte up to its end.
  void copy_from(bx_file* source);
  // Copies up to count bytes in chunks of at most 4096; returns the bytes copied.
  int copy_bytes(bx_file* source, int count);
  void write_string(const char* text);
  // Reads up to the delimiter (replaced by a terminator; returns the bytes before it) or
  // max bytes (the last replaced by a terminator; returns -1).
  int read_string(char* buffer, int max, char delimiter);
  int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void* get_handle() const { return m_handle; }
  open_func get_open_function() const { return m_open; }

 private:
  void clear_callbacks();

  void* m_handle;
  open_func m_open;
  read_func m_read;
  write_func m_write;
  seek_func m_seek;
  seek_to_end_func m_seek_to_end;
  tell_func m_tell;
  get_eof_func m_get_eof;
  close_func m_close;
  int m_error;
};

}  // namespace swfcore
