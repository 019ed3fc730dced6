// The engine's logger. A message below the logger's level is dropped; every other one
// is offered to the event receiver first, as an EEK_LOG event. A formatted message the
// receiver does not take goes to the Android log (tag "STROVA", information level);
// an unformatted one ends in os::Printer::print, which writes nothing.
#pragma once

#include "IEventReceiver.h"
#include "ILogger.h"

namespace strova {

class CLogger : public ILogger {
 public:
  explicit CLogger(IEventReceiver* receiver);

  ELOG_LEVEL getLogLevel() const override;
  void setLogLevel(ELOG_LEVEL level) override;
  void log(const char* text, ELOG_LEVEL level) override;
  void log(const char* text, const char* hint, ELOG_LEVEL level) override;
  void log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level) override;
  void log(const wchar_t* text, ELOG_LEVEL level) override;
  void vlogf(ELOG_LEVEL level, const char* format, va_list args) override;

  // The receiver is not owned.
  void setReceiver(IEventReceiver* receiver);

 private:
  bool offerToReceiver(const char* text, ELOG_LEVEL level);

  ELOG_LEVEL m_logLevel;
  IEventReceiver* m_receiver;
};

}  // namespace strova
