/*
 * Routes engine output through its own logger for the object's lifetime and answers questions
 * about the captured lines. Lines accumulate in m_capture, and the counting methods scan them
 * afresh on each call.
 */
#include "EngineLogCapture.h"

#include "CLogger.h"
#include "os/Printer.h"

namespace kestrtest {

EngineLogCapture::EngineLogCapture() : m_capture(false), m_logger(new strova::CLogger(nullptr)) {
  strova::os::Printer::setLogger(m_logger);
}

EngineLogCapture::~EngineLogCapture() {
  // Detach first, so the printer no longer holds the logger when its reference is dropped. No
  // earlier logger is put back.
  strova::os::Printer::setLogger(nullptr);
  m_logger->drop();
}

int EngineLogCapture::count(const std::string& textPart, const std::string& tag) const {
  int n = 0;
  for (const kestrhost::LogLine& line : m_capture.lines()) {
    if (line.tag == tag && line.text.find(textPart) != std::string::npos) ++n;
  }
  return n;
}

void EngineLogCapture::includeDebugLines() { m_logger->setLogLevel(strova::ELOG_DEBUG); }

int EngineLogCapture::total() const { return count(""); }

std::string EngineLogCapture::all() const {
  std::string text;
  for (const kestrhost::LogLine& line : m_capture.lines()) text += line.tag + ": " + line.text;
  return text;
}

}  // namespace kestrtest
