// A GUI environment over the OpenGL ES 2 driver on Mesa, with the engine clock stopped at
// a start time the test chooses (set m_startTime in the test's constructor).
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/video/gles2/GL2DFixture.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"

namespace strova {
namespace gui {
namespace test {

class GuiGLFixture : public video::test::GL2DFixture {
 protected:
  void SetUp() override {
    GL2DFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::setTime(m_startTime);
    os::Timer::stopTimer();
    m_gui = createGUIEnvironment(boost::intrusive_ptr<io::IFileSystem>(m_device->getFileSystem()), driver(), nullptr);
    ASSERT_NE(nullptr, m_gui);
    m_gui->drawAll();  // the root takes the screen's size
  }
  void TearDown() override {
    if (m_gui) m_gui->drop();
    m_gui = nullptr;
    os::Timer::startTimer();
    GL2DFixture::TearDown();
  }
  unsigned int m_startTime = 0;
  IGUIEnvironment* m_gui = nullptr;
};

}  // namespace test
}  // namespace gui
}  // namespace strova
