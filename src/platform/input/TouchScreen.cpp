/*
 * Events from the input thread wait in a locked queue until ProcessMouseEvents takes them all, and
 * HandleEvent turns each into a change of the tracked touches and an OnTouch call. A controller id
 * is both the index of a record in m_pool and its slot in m_freeIds; AddTouch and RemoveTouch keep
 * these in step with the active list. Deferred releases are handled before new events, so the ids
 * they free can serve presses of the same frame.
 */
#include "platform/input/TouchScreen.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/hub/GameHeader.h"
#include "kestrbase/memory/CustomAlloc.h"

TouchScreen::TouchScreen() : m_lastX(0), m_lastY(0), m_prevX(0), m_prevY(0) {
  for (bool& free : m_freeIds) free = true;
  m_pool = static_cast<Touch*>(CustomAlloc(sizeof(Touch) * MAX_TOUCHES));
  if (m_pool) std::memset(m_pool, 0, sizeof(Touch) * MAX_TOUCHES);
}

TouchScreen::~TouchScreen() { ClearAllTouch(); }

void TouchScreen::AddMouseEvent(eTouchEvents kind, int x, int y, long pointerId) {
  TouchEvent event = {kind, x, y, pointerId};
  std::lock_guard<strova::thread::CMutex> hold(m_inputLock);
  m_inputQueue.push_back(event);
}

void TouchScreen::ProcessMouseEvents() {
  // Handling a deferred release defers it once more; that copy finds no touch and is
  // consumed by this same loop.
  while (!m_deferredQueue.empty()) {
    // Taken by value, because pop_front destroys the front element and HandleEvent may push to
    // this same queue.
    TouchEvent event = m_deferredQueue.front();
    m_deferredQueue.pop_front();
    HandleEvent(&event);
  }
  // Most frames bring no event: an empty deque still allocates, so one is made only when
  // there is something to take.
  std::optional<std::deque<TouchEvent>> arrived;
  {
    std::lock_guard<strova::thread::CMutex> hold(m_inputLock);
    // The swap empties the queue in one step, so the lock is not held while OnTouch runs and the
    // input thread can go on adding events.
    if (!m_inputQueue.empty()) arrived.emplace().swap(m_inputQueue);
  }
  if (!arrived) return;
  while (!arrived->empty()) {
    TouchEvent event = arrived->front();
    arrived->pop_front();
    HandleEvent(&event);
  }
}

Touch* TouchScreen::GetTouch(long pointerId) {
  for (Touch* touch : m_activeTouches) {
    if (touch->pointerId == pointerId) return touch;
  }
  return nullptr;
}

Touch* TouchScreen::GetTouchByControllerID(int id) {
  for (Touch* touch : m_activeTouches) {
    if (touch->controllerId == id) return touch;
  }
  return nullptr;
}

// Finding an id also reserves it, so a caller must use it or mark it free again. The lowest free
// one wins: with 0, 1 and 2 taken and 1 then freed, the next touch gets 1. The result is -1 when
// all are taken.
int TouchScreen::GetAvailableControllerID() {
  for (int id = 0; id < MAX_TOUCHES; ++id) {
    if (m_freeIds[id]) {
      m_freeIds[id] = false;
      return id;
    }
  }
  return -1;
}

Touch* TouchScreen::AddTouch(TouchEvent* event) {
  if (!m_pool) return nullptr;
  int id = GetAvailableControllerID();
  if (id < 0) return nullptr;
  Touch* touch = &m_pool[id];
  touch->x = event->x;
  touch->y = event->y;
  touch->pointerId = event->pointerId;
  touch->controllerId = id;
  touch->active = true;
  m_activeTouches.push_back(touch);
  return touch;
}

void TouchScreen::RemoveTouch(Touch* touch) {
  auto it = std::find(m_activeTouches.begin(), m_activeTouches.end(), touch);
  // An active touch is refused, which is what makes the first release keep its touch.
  if (it == m_activeTouches.end() || touch->active) return;
  if (touch->controllerId >= 0 && touch->controllerId < MAX_TOUCHES) m_freeIds[touch->controllerId] = true;
  // Only the list entry goes; the record stays in the pool, so HandleEvent may still write to it
  // after this call.
  m_activeTouches.erase(it);
}

void TouchScreen::HandleEvent(TouchEvent* event) {
  if (event->kind == TOUCH_EVENT_NONE) return;
  Touch* touch = GetTouch(event->pointerId);
  int controllerId = touch ? touch->controllerId : -1;
  switch (event->kind) {
    case TOUCH_EVENT_MOVE:
      if (!touch) return;
      touch->x = event->x;
      touch->y = event->y;
      break;
    case TOUCH_EVENT_RELEASE:
      if (!touch) return;
      // On the first release the touch is active, so this call does nothing; the touch is then
      // marked inactive and the event deferred. Next frame the same event removes it here and
      // OnTouch reports it again with the id read above.
      RemoveTouch(touch);  // only a touch whose first release came last frame goes
      touch->active = false;
      m_deferredQueue.push_back(*event);
      break;
    case TOUCH_EVENT_PRESS:
      if (touch) {
        // A press for a pointer already tracked is reported as a move and takes no second id.
        event->kind = TOUCH_EVENT_MOVE;
        touch->x = event->x;
        touch->y = event->y;
      } else {
        touch = AddTouch(event);
        if (!touch) return;
        controllerId = touch->controllerId;
      }
      break;
    default:
      return;
  }
  // Ignored events have returned by now, so these positions follow reported ones only. They are
  // shared by all pointers and set before OnTouch, whose handler can read them.
  m_prevX = m_lastX;
  m_prevY = m_lastY;
  m_lastX = event->x;
  m_lastY = event->y;
  OnTouch(static_cast<eTouchEvents>(event->kind), event->x, event->y, controllerId);
}

void TouchScreen::ClearAllTouch() {
  {
    std::lock_guard<strova::thread::CMutex> hold(m_inputLock);
    m_inputQueue.clear();
  }
  // The list holds pointers into the pool, so it is emptied before the pool is freed.
  m_activeTouches.clear();
  for (bool& free : m_freeIds) free = true;
  CustomFree(m_pool);
  m_pool = nullptr;
}
