// An engine event: a plain record copied by value, its kind first, then the fields of
// that kind. The device queues and delivers these; the logger sends log texts as
// EEK_LOG events to the application's receiver before writing them anywhere.
#pragma once

#include "ELogLevel.h"

namespace strova {

namespace gui {
class IGUIElement;
}

enum E_EVENT_KIND : int {
  EEK_GUI = 0,
  EEK_MOUSE = 1,
  EEK_KEY = 2,
  EEK_LOG = 3
};

// The names the GUI code uses for the same kinds.
constexpr E_EVENT_KIND EEK_MOUSE_INPUT = EEK_MOUSE;
constexpr E_EVENT_KIND EEK_KEY_INPUT = EEK_KEY;
constexpr E_EVENT_KIND EEK_LOG_TEXT = EEK_LOG;

// The mouse event types the engine itself looks at.
enum E_MOUSE_EVENT_TYPE : int {
  EME_LEFT_DOWN = 0,
  EME_LEFT_UP = 3,
  EME_MOVED = 6,
  EME_WHEEL = 7
};

// Every mouse input kind the engine defines, by the GUI's names (0, 3, 6 and 7 are the
// EME_ values above).
enum EMOUSE_INPUT_KIND : int {
  EMIK_PRIMARY_PRESSED = 0,
  EMIK_SECONDARY_PRESSED = 1,
  EMIK_TERTIARY_PRESSED = 2,
  EMIK_PRIMARY_RELEASED = 3,
  EMIK_SECONDARY_RELEASED = 4,
  EMIK_TERTIARY_RELEASED = 5,
  EMIK_MOVED = 6,
  EMIK_WHEEL = 7,
  EMIK_COUNT = 8
};

struct SEvent {
  struct SGUIEvent {
    gui::IGUIElement* Caller;
    gui::IGUIElement* Element;
    int EventType;  // the GUI environment's event enumeration
  };

  struct SMouseEvent {
    int X;  // pixels
    int Y;
    float Wheel;  // set for EME_WHEEL
    int EventType;  // E_MOUSE_EVENT_TYPE and the values between
  };

  struct SKeyEvent {
    wchar_t Char;
    int Key;
    bool PressedDown;
    bool Shift;
    bool Control;
  };

  struct SLogEvent {
    const char* Text;  // valid only while the event is delivered
    ELOG_LEVEL Level;
  };

  E_EVENT_KIND Kind;
  union {
    SGUIEvent GUIEvent;
    SMouseEvent MouseEvent;
    SKeyEvent KeyEvent;
    SLogEvent LogEvent;
  };
};

}  // namespace strova
