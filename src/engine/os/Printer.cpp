/*
 * Passes log calls on to the one installed logger and drops them while the pointer is null, so
 * callers need no check of their own. The variadic forms hand over their arguments as a va_list,
 * still unformatted. vprint bypasses the logger and writes straight to the Android log.
 */
#include "os/Printer.h"

#include <android/log.h>

#include <cstdio>

#include "ILogger.h"

namespace strova {
namespace os {

ILogger* Printer::Logger = nullptr;

void Printer::log(const char* text, ELOG_LEVEL level) {
  if (Logger) Logger->log(text, level);
}

void Printer::log(const char* text, const char* hint, ELOG_LEVEL level) {
  if (Logger) Logger->log(text, hint, level);
}

void Printer::log(const wchar_t* text, ELOG_LEVEL level) {
  if (Logger) Logger->log(text, level);
}

void Printer::logf(ELOG_LEVEL level, const char* format, ...) {
  if (!Logger) return;
  va_list args;
  va_start(args, format);
  Logger->vlogf(level, format, args);
  va_end(args);
}

void Printer::logf(const char* format, ...) {
  if (!Logger) return;
  va_list args;
  va_start(args, format);
  Logger->vlogf(ELOG_INFORMATION, format, args);
  va_end(args);
}

void Printer::setLogLevel(ELOG_LEVEL level) {
  if (Logger) Logger->setLogLevel(level);
}

ELOG_LEVEL Printer::getLogLevel() { return Logger ? Logger->getLogLevel() : ELOG_NONE; }

void Printer::print(const char*, ...) {}

void Printer::vprint(const char* format, va_list args) {
  char* buffer = new char[MessageBufferSize];
  va_list copy;
  va_copy(copy, args);
  int written = std::vsnprintf(buffer, MaxMessageLength + 1, format, copy);
  va_end(copy);
  // vsnprintf returns the length the uncut text would have, or a negative value on failure. A
  // 5000-character message gives 5000 and is clamped to 3997, so the line feed lands at index 3997
  // and the terminator at 3998, inside the 4000-byte buffer.
  std::size_t length = written < 0 ? 0 : static_cast<std::size_t>(written);
  if (length > static_cast<std::size_t>(MaxMessageLength)) length = MaxMessageLength;
  buffer[length] = '\n';
  buffer[length + 1] = '\0';
  __android_log_print(ANDROID_LOG_INFO, "STROVA", "%s", buffer);
  delete[] buffer;
}

ILogger* Printer::getLogger() { return Logger; }

void Printer::setLogger(ILogger* logger) { Logger = logger; }

}  // namespace os
}  // namespace strova
