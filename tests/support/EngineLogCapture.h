// Installs an engine logger for the life of the object and collects what the engine
// writes to the Android log through it ("text: hint" lines with tag "STROVA").
#pragma once

#include <kestrhost/log_capture.h>

#include <string>

namespace strova { class CLogger; }

namespace kestrtest {

class EngineLogCapture {
 public:
  EngineLogCapture();
  ~EngineLogCapture();
  EngineLogCapture(const EngineLogCapture&) = delete;
  EngineLogCapture& operator=(const EngineLogCapture&) = delete;

  // Engine lines that contain the text (or, with another tag, that tag's lines).
  int count(const std::string& textPart, const std::string& tag = "STROVA") const;
  // Every engine line.
  int total() const;
  std::string all() const;
  void clear() { m_capture.clear(); }
  // Debug lines too (the logger starts at its default level).
  void includeDebugLines();

 private:
  kestrhost::LogCapture m_capture;
  strova::CLogger* m_logger;
};

}  // namespace kestrtest
