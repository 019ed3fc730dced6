#include "base/bx_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace swfcore {

namespace {

std::atomic<log_callback> s_callback{nullptr};
char s_buffer[500];
// The loading thread may log while the render thread does: the buffer is shared. A callback
// that logs again reuses the buffer, as one thread always could.
std::recursive_mutex s_mutex;

void emit(bool error, const char* format, va_list args) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  log_callback callback = s_callback.load();
  if (!callback) return;
  std::vsnprintf(s_buffer, sizeof s_buffer, format, args);
  callback(error, s_buffer);
}

}  // namespace

void register_log_callback(log_callback callback) {
  std::lock_guard<std::recursive_mutex> lock(s_mutex);
  s_callback.store(callback);
}

void log_error(const char* format, ...) {
  if (!s_callback.load()) return;
  va_list args;
  va_start(args, format);
  emit(true, format, args);
  va_end(args);
}

void log_msg(const char* format, ...) {
  if (!s_callback.load()) return;
  va_list args;
  va_start(args, format);
  emit(false, format, args);
  va_end(args);
}

void standard_logger(bool error, const char* text) {
  std::fputs(text, error ? stderr : stdout);
}

}  // namespace swfcore
