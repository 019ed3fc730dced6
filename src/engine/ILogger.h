// The engine logger's face. Engine code does not call a logger directly but logs
// through os::Printer, which forwards to the installed one (see os/Printer.h).
#pragma once

#include <cstdarg>

#include "ELogLevel.h"
#include "IReferenceCounted.h"

namespace strova {

class ILogger : public IReferenceCounted {
 public:
  // A creator returns a logger with one reference for the caller.
  ILogger() : IReferenceCounted(1) {}

  virtual ELOG_LEVEL getLogLevel() const = 0;
  virtual void setLogLevel(ELOG_LEVEL level) = 0;
  virtual void log(const char* text, ELOG_LEVEL level) = 0;
  virtual void log(const char* text, const char* hint, ELOG_LEVEL level) = 0;
  virtual void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level) = 0;
  virtual void log(const wchar_t* text, ELOG_LEVEL level) = 0;
  virtual void vlogf(ELOG_LEVEL level, const char* format, va_list args) = 0;

  void logf(ELOG_LEVEL level, const char* format, ...) __attribute__((format(printf, 3, 4))) {
    va_list args;
    va_start(args, format);
    vlogf(level, format, args);
    va_end(args);
  }
};

}  // namespace strova
