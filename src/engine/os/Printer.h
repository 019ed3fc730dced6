// The engine's static log entry point. Every engine log call goes through here to the
// installed logger; without one (this program installs none) the calls do nothing.
//
//   os::Printer::setLogger(logger);           // an application that wants output
//   os::Printer::log("text", ELOG_WARNING);   // to the logger, which filters by level
//   os::Printer::logf(ELOG_ERROR, "%d", n);   // formatted
//
// The printer does not own the logger; the device holds the reference (and clears the
// printer when it releases the last one).
#pragma once

#include <cstdarg>

#include "ELogLevel.h"

namespace strova {

class ILogger;

namespace os {

class Printer {
 public:
  // Formatted messages are cut to MaxMessageLength characters in a buffer of this size.
  static const int MessageBufferSize = 4000;
  static const int MaxMessageLength = 3997;

  static void log(const char* text, ELOG_LEVEL level);
  static void log(const char* text, const char* hint, ELOG_LEVEL level);
  static void log(const wchar_t* text, ELOG_LEVEL level);
  static void logf(ELOG_LEVEL level, const char* format, ...) __attribute__((format(printf, 2, 3)));
  static void logf(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void setLogLevel(ELOG_LEVEL level);
  // ELOG_NONE when no logger is installed.
  static ELOG_LEVEL getLogLevel();

  // Writes nothing.
  static void print(const char* format, ...);
  // One line to the Android log: information priority, tag "STROVA", the message cut to
  // MaxMessageLength characters and followed by a line feed.
  static void vprint(const char* format, va_list args);

  static ILogger* getLogger();
  static void setLogger(ILogger* logger);

 private:
  static ILogger* Logger;
};

}  // namespace os
}  // namespace strova
