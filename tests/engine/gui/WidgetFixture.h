// Fixtures of the widget tests: the null-driver device with its GUI environment, a
// recording parent that keeps every notification its children send, engine events queued
// through the device's run loop, and test clocks for the virtual and the real time.
#pragma once

#include <vector>

#include "GuiFixtures.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIElement.h"

namespace strova {
namespace gui {
namespace test {

struct SNotice {
  IGUIElement* caller;
  int kind;
};

// Keeps the GUI events of its children from EGEK_CLOSED on (the widgets' notices); the
// focus and hover events that climb through it are not kept. Answer is what it returns.
class CRecordingParent : public IGUIElement {
 public:
  CRecordingParent(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int>& r)
      : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, -1, r) {}
  bool onEvent(const SEvent& e) override {
    if (e.Kind == EEK_GUI && e.GUIEvent.EventType >= EGEK_CLOSED) {
      notices.push_back({e.GUIEvent.Caller, e.GUIEvent.EventType});
      return answer;
    }
    return false;
  }
  int count(int kind) const {
    int n = 0;
    for (const SNotice& s : notices) n += s.kind == kind;
    return n;
  }
  std::vector<int> kinds() const {
    std::vector<int> k;
    for (const SNotice& s : notices) k.push_back(s.kind);
    return k;
  }
  std::vector<SNotice> notices;
  bool answer = false;
};

class WidgetTest : public NullGuiFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One event through the device's queue and run loop.
  void mouse(int x, int y, EMOUSE_INPUT_KIND kind, float wheel = 0.0f);
  void click(int x, int y) {
    mouse(x, y, EMIK_PRIMARY_PRESSED);
    mouse(x, y, EMIK_PRIMARY_RELEASED);
  }
  void key(int code, bool down, wchar_t character = 0);
  void keyStroke(int code, wchar_t character = 0) {
    key(code, true, character);
    key(code, false, character);
  }
  // The virtual time, which stands still otherwise.
  static void at(unsigned int ms);
  // The real (wall-clock) time in milliseconds.
  static void realAt(unsigned int ms);

  CRecordingParent* parent = nullptr;

 private:
  static void wallClock(struct timeval* now);
  static unsigned int s_realMs;
};

}  // namespace test
}  // namespace gui
}  // namespace strova
