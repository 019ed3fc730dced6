// The game's assertion: a failed condition logs "file: function: line" at error level
// with tag "ASSERT" and the program carries on.
#pragma once

#include <android/log.h>

#define GAME_ASSERT(condition)                                                                  \
  do {                                                                                          \
    if (!(condition))                                                                           \
      __android_log_print(ANDROID_LOG_ERROR, "ASSERT", "%s: %s: %u", __FILE__, __func__,        \
                          static_cast<unsigned>(__LINE__));                                     \
  } while (0)
