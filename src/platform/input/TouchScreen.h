// Touch input: raw press, move and release events with the platform's pointer ids become
// tracked touches with small, stable controller ids 0 to 15, reported once per frame.
//
//   AddMouseEvent(kind, x, y, pointerId);  // any thread (the Java input thread)
//   ProcessMouseEvents();                  // render thread, once per frame: OnTouch(...)
//
// The input queue is the one hand-over point between the input thread and the render
// thread and is guarded by a mutex; everything else belongs to the render thread.
// A release is reported twice: in its frame (the touch stays tracked but inactive) and in
// the next, when the touch is removed and its controller id freed.
// More than 16 simultaneous touches: the extra ones are ignored.
#pragma once

#include <deque>
#include <list>

#include "thread/CMutex.h"

enum eTouchEvents : int {
  TOUCH_EVENT_NONE = -1,
  TOUCH_EVENT_PRESS = 0,
  TOUCH_EVENT_MOVE = 1,
  TOUCH_EVENT_RELEASE = 2,
};

struct TouchEvent {
  int kind;  // eTouchEvents
  int x;
  int y;
  long pointerId;
};

struct Touch {
  int x;
  int y;
  long pointerId;
  int controllerId;
  bool active;  // set when the touch starts, cleared by its first release
};

class TouchScreen {
 public:
  enum { MAX_TOUCHES = 16 };

  TouchScreen();
  virtual ~TouchScreen();
  TouchScreen(const TouchScreen&) = delete;
  TouchScreen& operator=(const TouchScreen&) = delete;

  virtual void OnTouch(eTouchEvents kind, int x, int y, int controllerId) = 0;

  void AddMouseEvent(eTouchEvents kind, int x, int y, long pointerId);
  void ProcessMouseEvents();

  Touch* GetTouch(long pointerId);
  Touch* GetTouchByControllerID(int id);
  int GetAvailableControllerID();
  Touch* AddTouch(TouchEvent* event);
  void RemoveTouch(Touch* touch);
  void HandleEvent(TouchEvent* event);
  void ClearAllTouch();

  int GetLastX() const { return m_lastX; }
  int GetLastY() const { return m_lastY; }
  int GetPreviousX() const { return m_prevX; }
  int GetPreviousY() const { return m_prevY; }

 private:
  std::deque<TouchEvent> m_inputQueue;     // guarded by m_inputLock
  std::deque<TouchEvent> m_deferredQueue;  // releases to handle again next frame
  std::list<Touch*> m_activeTouches;       // in order of arrival
  bool m_freeIds[MAX_TOUCHES];
  Touch* m_pool;                           // one record per controller id
  int m_lastX, m_lastY;
  int m_prevX, m_prevY;
  strova::thread::CMutex m_inputLock;
};
