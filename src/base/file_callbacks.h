// The file callbacks through which the player opens files by name. swfcore owns the
// table; the game registers its own at start-up and tests register theirs. While none is
// registered, opening by name fails (and says so once in the log).
#pragma once

#include "base/bx_file.h"

namespace swfcore {

struct file_callbacks {
  open_func open;  // (name, mode) → handle, or null
  read_func read;
  write_func write;
  seek_func seek;
  seek_to_end_func seek_to_end;
  tell_func tell;
  get_eof_func get_eof;
  close_func close;
};

// Copies the table; null clears it.
void register_file_callbacks(const file_callbacks* callbacks);
// The registered table, or null.
const file_callbacks* get_file_callbacks();

}  // namespace swfcore
