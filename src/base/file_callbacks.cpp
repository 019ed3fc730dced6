/*
 * Keeps one process-wide copy of the callback table behind a mutex; registering replaces or
 * switches off that copy, and lookups return its address.
 */
#include "base/file_callbacks.h"

#include <android/log.h>

#include <mutex>

namespace swfcore {

namespace {
std::mutex s_mutex;
file_callbacks s_callbacks;
bool s_registered = false;
}  // namespace

void register_file_callbacks(const file_callbacks* callbacks) {
  std::lock_guard<std::mutex> lock(s_mutex);
  // Null only drops the flag; the old entries stay in s_callbacks, unreachable through
  // get_file_callbacks.
  s_registered = callbacks != nullptr;
  if (callbacks) s_callbacks = *callbacks;
}

const file_callbacks* get_file_callbacks() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_registered) {
    static bool s_said = false;
    if (!s_said) {
      s_said = true;
      __android_log_print(ANDROID_LOG_WARN, "swfcore", "no file callbacks registered: bx_file open went nowhere");
    }
    return nullptr;
  }
  return &s_callbacks;
}

}  // namespace swfcore
