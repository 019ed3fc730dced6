/*
 * Formats the failed check's place and sends it to the Android log.
 */
#include "base/bx_assert.h"

#include <android/log.h>

namespace swfcore {

void assert_failed(const char* file, const char* function, unsigned line) {
  __android_log_print(ANDROID_LOG_ERROR, "ASSERT", "%s: %s: %u", file, function, line);
}

}  // namespace swfcore
