// Fixtures of the GUI tests: a device on the null driver (its GUI environment included),
// and a device on the OpenGL ES 2 driver over Mesa's headless context, whose screen the
// tests read back.
#pragma once

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "IDevice.h"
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

class NullGuiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  IGUIEnvironment* gui() const { return m_device->getGUIEnvironment(); }

  kestrtest::EngineLogCapture logs;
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
