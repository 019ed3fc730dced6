/*
 * Creates the null-driver device with the fixture's log recorder as its event receiver, and drops
 * it even after a failed set-up.
 */
#include "GuiFixtures.h"

#include "createDevice.h"

namespace strova {
namespace gui {
namespace test {

void NullGuiFixture::SetUp() {
  m_device = createDevice(video::EDT_NULL, m_screenSize, 16, false, true, false, &log);
  ASSERT_NE(m_device, nullptr);
  ASSERT_NE(gui(), nullptr);
}

void NullGuiFixture::TearDown() {
  if (m_device) m_device->drop();
  m_device = nullptr;
}

}  // namespace test
}  // namespace gui
}  // namespace strova
