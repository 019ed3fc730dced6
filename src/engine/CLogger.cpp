/*
 * Filters messages by level, offers the rest to an event receiver and prints what it declines.
 * Wide texts are narrowed first, and texts with a hint are joined as "text: hint" through logf.
 */
#include "CLogger.h"

#include <cstdio>

#include "core/stringConversion.h"
#include "os/Printer.h"

namespace strova {

CLogger::CLogger(IEventReceiver* receiver) : m_logLevel(ELOG_INFORMATION), m_receiver(receiver) {}

ELOG_LEVEL CLogger::getLogLevel() const { return m_logLevel; }

void CLogger::setLogLevel(ELOG_LEVEL level) { m_logLevel = level; }

void CLogger::setReceiver(IEventReceiver* receiver) { m_receiver = receiver; }

bool CLogger::offerToReceiver(const char* text, ELOG_LEVEL level) {
  if (!m_receiver) return false;
  SEvent event;
  event.Kind = EEK_LOG;
  event.LogEvent.Text = text;
  event.LogEvent.Level = level;
  return m_receiver->onEvent(event);
}

void CLogger::log(const char* text, ELOG_LEVEL level) {
  if (level < m_logLevel) return;
  if (offerToReceiver(text, level)) return;
  // Unformatted texts nobody took are dropped.
  os::Printer::print(text);
}

void CLogger::log(const char* text, const char* hint, ELOG_LEVEL level) {
  logf(level, "%s: %s", text, hint);
}

void CLogger::log(const wchar_t* text, const wchar_t* hint, ELOG_LEVEL level) {
  // Testing the level first spares two string conversions for a message that would be dropped.
  if (level < m_logLevel) return;
  core::stringc narrowText = core::stringw2stringc(text);
  core::stringc narrowHint = core::stringw2stringc(hint);
  logf(level, "%s: %s", narrowText.c_str(), narrowHint.c_str());
}

void CLogger::log(const wchar_t* text, ELOG_LEVEL level) {
  core::stringc narrowText = core::stringw2stringc(text);
  log(narrowText.c_str(), level);
}

void CLogger::vlogf(ELOG_LEVEL level, const char* format, va_list args) {
  if (level < m_logLevel) return;
  if (m_receiver) {
    char* buffer = new char[os::Printer::MessageBufferSize];
    // Formatting uses up a va_list. The copy keeps args intact for vprint when the receiver
    // declines.
    va_list copy;
    va_copy(copy, args);
    // Longer messages are cut to MaxMessageLength characters plus the terminator.
    std::vsnprintf(buffer, os::Printer::MaxMessageLength + 1, format, copy);
    va_end(copy);
    bool consumed = offerToReceiver(buffer, level);
    // The buffer goes as soon as the offer returns, so a receiver must not hold on to it.
    delete[] buffer;
    if (consumed) return;
  }
  os::Printer::vprint(format, args);
}

}  // namespace strova
