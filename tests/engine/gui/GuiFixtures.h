// Fixtures of the GUI tests: a device on the null driver, its GUI environment included,
// whose engine log lines the tests read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IDevice.h"
#include "IEventReceiver.h"
#include "gui/IGUIEnvironment.h"
#include "support/EngineLogCapture.h"

namespace strova {
namespace gui {
namespace test {

// Takes every engine log line as the application's receiver sees it (the logger hands
// lines without a hint to nobody else).
class CLogRecorder : public IEventReceiver {
 public:
  bool onEvent(const SEvent& event) override {
    if (event.Kind != EEK_LOG_TEXT) return false;
    texts.push_back(event.LogEvent.Text ? event.LogEvent.Text : "");
    return true;
  }
  int count(const std::string& part) const {
    int n = 0;
    for (const std::string& t : texts) n += t.find(part) != std::string::npos;
    return n;
  }
  std::string all() const {
    std::string s;
    for (const std::string& t : texts) s += t + "\n";
    return s;
  }
  std::vector<std::string> texts;
};

class NullGuiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  IGUIEnvironment* gui() const { return m_device->getGUIEnvironment(); }
  int logged(const std::string& part) const { return log.count(part); }
  void clearLogged() { log.texts.clear(); }
  std::string allLogged() const { return log.all(); }

  kestrtest::EngineLogCapture logs;
  CLogRecorder log;
  IDevice* m_device = nullptr;
  // The screen's size; a test may set another in its constructor.
  core::dimension2d<int> m_screenSize = core::dimension2d<int>(320, 240);
};

}  // namespace test
}  // namespace gui
}  // namespace strova
