// What widget tests drive and watch a widget with: a parent element that records every
// event reaching it (and takes none), and engine input posted through a device's run loop.
#pragma once

#include <vector>

#include "IDevice.h"
#include "SEvent.h"
#include "gui/IGUIElement.h"

namespace strova {
namespace gui {
namespace test {

class CEventRecordingParent : public IGUIElement {
 public:
  CEventRecordingParent(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int>& r)
      : IGUIElement(EGUIET_ELEMENT, environment, parent, -1, r) {}
  bool onEvent(const SEvent& event) override {
    events.push_back(event);
    return IGUIElement::onEvent(event);
  }
  // The GUI event kinds that came from the caller, in order.
  std::vector<int> guiKinds(const IGUIElement* caller) const {
    std::vector<int> kinds;
    for (const SEvent& e : events)
      if (e.Kind == EEK_GUI && e.GUIEvent.Caller == caller) kinds.push_back(e.GUIEvent.EventType);
    return kinds;
  }
  int count(E_EVENT_KIND kind) const {
    int n = 0;
    for (const SEvent& e : events) n += e.Kind == kind;
    return n;
  }
  std::vector<SEvent> events;
};

inline void postKey(IDevice* device, int key, wchar_t character = 0, bool shift = false, bool control = false,
                    bool pressed = true) {
  SEvent e = SEvent();
  e.Kind = EEK_KEY_INPUT;
  e.KeyEvent.Key = key;
  e.KeyEvent.Char = character;
  e.KeyEvent.PressedDown = pressed;
  e.KeyEvent.Shift = shift;
  e.KeyEvent.Control = control;
  device->postEventFromUser(e, true);
  device->run();
}

// A character typed: the key code of a letter is its capital, of a digit or space the
// character itself; other characters come with no key code of their own (0).
inline void typeChar(IDevice* device, wchar_t c) {
  int key = 0;
  if (c >= L'a' && c <= L'z') key = c - 32;
  else if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L' ') key = c;
  postKey(device, key, c);
}

inline void typeText(IDevice* device, const wchar_t* text) {
  for (const wchar_t* p = text; *p; ++p) typeChar(device, *p);
}

inline void postMouse(IDevice* device, int x, int y, EMOUSE_INPUT_KIND kind) {
  SEvent e = SEvent();
  e.Kind = EEK_MOUSE_INPUT;
  e.MouseEvent.X = x;
  e.MouseEvent.Y = y;
  e.MouseEvent.EventType = kind;
  device->postEventFromUser(e, true);
  device->run();
}

}  // namespace test
}  // namespace gui
}  // namespace strova
