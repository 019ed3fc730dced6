// The player's assertion: a failed check logs "file: function: line" at error level with
// tag "ASSERT" and the program carries on. Callers keep every access inside its storage
// themselves after a failed check.
#pragma once

namespace swfcore {
void assert_failed(const char* file, const char* function, unsigned line);
}

#define BX_ASSERT(condition)                                                      \
  do {                                                                            \
    if (!(condition)) ::swfcore::assert_failed(__FILE__, __func__, __LINE__);     \
  } while (0)
