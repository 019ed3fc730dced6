/*
 * Keeps one process-wide callback and wraps its call, so that a true answer comes with a path that
 * ends inside the buffer.
 */
#include "swfcore/text/font_file.h"

#include <cstring>

#include "base/bx_log.h"

namespace swfcore {

namespace {
fontfile_callback s_fontfile_callback = nullptr;
}

void register_fontfile_callback(fontfile_callback callback) { s_fontfile_callback = callback; }

fontfile_callback get_fontfile_callback() { return s_fontfile_callback; }

bool ask_game_fontfile(const char* name, bool bold, bool italic, char (&path)[FONTFILE_PATH_SIZE]) {
  // Clearing first means that a callback which writes nothing leaves an empty, terminated string.
  std::memset(path, 0, sizeof(path));
  if (!s_fontfile_callback || !name) return false;
  if (!s_fontfile_callback(name, bold, italic, path, FONTFILE_PATH_SIZE)) return false;
  if (std::memchr(path, 0, sizeof(path)) == nullptr) {
    log_error("font file path for '%s' fills %d bytes without an end: refused\n", name, FONTFILE_PATH_SIZE);
    std::memset(path, 0, sizeof(path));
    return false;
  }
  return true;
}

}  // namespace swfcore
