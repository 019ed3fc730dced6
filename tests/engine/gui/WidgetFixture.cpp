/*
 * Runs a widget test on a null-driver device whose two clocks stand still until the test moves
 * them: at() sets the stopped engine timer, realAt() the wall clock. Input is posted and run
 * through the device before the helper returns, and notices gather in the recording parent.
 */
#include "WidgetFixture.h"

#include <sys/time.h>

#include "os/Timer.h"

namespace strova {
namespace gui {
namespace test {

unsigned int WidgetTest::s_realMs = 0;

void WidgetTest::wallClock(struct timeval* now) {
  // With s_realMs at 1234567 this gives 1234 seconds and 567000 microseconds.
  now->tv_sec = s_realMs / 1000;
  now->tv_usec = static_cast<suseconds_t>(s_realMs % 1000) * 1000;
}

void WidgetTest::SetUp() {
  NullGuiFixture::SetUp();
  os::Timer::setWallClock(&wallClock);
  realAt(1000000);
  os::Timer::setTime(0);
  os::Timer::stopTimer();
  gui()->drawAll();  // the root takes the screen's size
  parent = new CRecordingParent(gui(), gui()->getRootGUIElement(), core::rect<int>(0, 0, 320, 240));
  // The root still holds the element, so only the creator's reference goes.
  parent->drop();
}

void WidgetTest::TearDown() {
  os::Timer::startTimer();
  NullGuiFixture::TearDown();
  os::Timer::setWallClock(nullptr);
}

void WidgetTest::mouse(int x, int y, EMOUSE_INPUT_KIND kind, float wheel) {
  SEvent e = SEvent();
  e.Kind = EEK_MOUSE_INPUT;
  e.MouseEvent.X = x;
  e.MouseEvent.Y = y;
  e.MouseEvent.Wheel = wheel;
  e.MouseEvent.EventType = kind;
  m_device->postEventFromUser(e, true);
  m_device->run();
}

void WidgetTest::key(int code, bool down, wchar_t character) {
  SEvent e = SEvent();
  e.Kind = EEK_KEY_INPUT;
  e.KeyEvent.Key = code;
  e.KeyEvent.Char = character;
  e.KeyEvent.PressedDown = down;
  m_device->postEventFromUser(e, true);
  m_device->run();
}

void WidgetTest::at(unsigned int ms) { os::Timer::setTime(ms); }

void WidgetTest::realAt(unsigned int ms) { s_realMs = ms; }

}  // namespace test
}  // namespace gui
}  // namespace strova
