// Fixtures of the GUI tests: a device on the null driver (its GUI environment included),
// and a device on the OpenGL ES 2 driver over Mesa's headless context, whose screen the
// tests read back.
#pragma once

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "IDevice.h"
#include "IEventReceiver.h"
#include "gui/IGUIEnvironment.h"
#include "support/EngineLogCapture.h"
#include "support/video/CHeadlessGLContext.h"

namespace strova {
namespace video {
class CMaterial;
class CMaterialRendererManager;
}  // namespace video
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
};

class GLGuiFixture : public ::testing::Test {
 protected:
  static constexpr int Width = 128;
  static constexpr int Height = 96;

  void SetUp() override;
  void TearDown() override;
  IGUIEnvironment* gui() const { return m_device->getGUIEnvironment(); }
  video::IVideoDriver* driver() const { return m_device->getVideoDriver(); }

  // Clears the screen to opaque black, runs draw inside a 2D scene and reads the screen
  // back as RGBA, top row first.
  template <typename F>
  std::vector<uint8_t> drawAndRead(F draw);
  std::vector<uint8_t> readScreen() const;
  static uint32_t pixel(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * Width + x) * 4];
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  }
  void beginFrame();
  void endFrame();

  kestrtest::EngineLogCapture logs;
  std::unique_ptr<kestr::test::CHeadlessGLContext> m_context;
  std::unique_ptr<kestr::test::CGLCallRecorder> m_calls;
  boost::intrusive_ptr<video::CMaterial> (*m_previousMaterials)(video::CMaterialRendererManager*, unsigned int) = nullptr;
  IDevice* m_device = nullptr;
};

template <typename F>
std::vector<uint8_t> GLGuiFixture::drawAndRead(F draw) {
  beginFrame();
  draw();
  endFrame();
  return readScreen();
}

}  // namespace test
}  // namespace gui
}  // namespace strova
