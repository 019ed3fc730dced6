/*
 * Stores listeners as weak links in slots that may be empty, and passes events, liveness marks and
 * time steps on to those still living. Indexes given to callers count live entries only, so they
 * differ from slot numbers once an earlier slot has emptied. Both notify methods and advance go
 * through a copy of the slots and hold each object strongly during its call, whereas alive walks
 * the slots themselves.
 */
#include "swfcore/as/listener.h"

#include <cstdlib>

#include "base/bx_assert.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/player.h"

namespace swfcore {

void listener::add(as_object* object) {
  BX_ASSERT(m_listeners.size() < kSlotWarning);
  if (!object) return;
  int free_slot = -1;
  for (int i = 0; i < m_listeners.size(); ++i) {
    as_object* held = m_listeners[i].get_ptr();  // a dead object's link clears here
    if (held == object) return;
    // The scan goes on past an empty slot because a duplicate may still follow. With slots A,
    // empty, B, empty the new object lands in slot 3.
    if (!held) free_slot = i;
  }
  if (free_slot >= 0)
    m_listeners[free_slot] = object;
  else
    m_listeners.push_back(weak_ptr<as_object>(object));
}

void listener::remove(as_object* object) {
  for (int i = 0; i < m_listeners.size(); ++i) {
    as_object* held = m_listeners[i].get_ptr();
    if (held && held == object) m_listeners[i] = nullptr;
  }
}

int listener::size() const {
  int live = 0;
  for (int i = 0; i < m_listeners.size(); ++i)
    if (m_listeners[i].get_ptr()) ++live;
  return live;
}

as_object* listener::operator[](int index) const {
  // The slot count is only an upper bound. With slots A, empty, B, index 1 yields B, while index 2
  // passes this test and ends at the null below.
  if (index < 0 || index >= m_listeners.size()) return nullptr;
  int live = 0;
  for (int i = 0; i < m_listeners.size(); ++i) {
    as_object* held = m_listeners[i].get_ptr();
    if (!held) continue;
    if (live == index) return held;
    ++live;
  }
  return nullptr;
}

as_object* listener::operator[](const bx_stringi& name) const {
  long index = std::strtol(name.c_str(), nullptr, 10);
  // The upper bound keeps the cast to int from changing the value where long is wider.
  if (index < 0 || index > 0x7FFFFFFF) return nullptr;
  return operator[](static_cast<int>(index));
}

void listener::enumerate(as_environment* env) const {
  if (!env) return;
  int live = 0;
  for (int i = 0; i < m_listeners.size(); ++i)
    if (m_listeners[i].get_ptr()) env->push(as_value(live++));
}

void listener::notify(const bx_string& event_name, const fn_call& fn) {
  player* owner = fn.env ? fn.env->get_player() : nullptr;
  if (!owner || !owner->get_root()) return;
  array<weak_ptr<as_object> > snapshot(m_listeners);
  bx_stringi name(event_name);
  for (int i = 0; i < snapshot.size(); ++i) {
    // The strong reference keeps the listener alive through its own handler, even if that handler
    // drops the last other one.
    smart_ptr<as_object> object(snapshot[i].get_ptr());
    if (!object) continue;
    as_value method;
    if (!object->get_member(name, &method)) continue;
    call_method(method, fn.env, as_value(object.get_ptr()), fn.nargs, fn.env->get_top_index(), "???");
  }
}

void listener::notify(const event_id& id) {
  array<weak_ptr<as_object> > snapshot(m_listeners);
  for (int i = 0; i < snapshot.size(); ++i) {
    smart_ptr<as_object> object(snapshot[i].get_ptr());
    if (object) object->on_event(id);
  }
}

void listener::alive() {
  for (int i = 0; i < m_listeners.size(); ++i) {
    as_object* object = m_listeners[i].get_ptr();
    if (object) object->this_alive();
  }
}

void listener::advance(float delta_seconds) {
  array<weak_ptr<as_object> > snapshot(m_listeners);
  for (int i = 0; i < snapshot.size(); ++i) {
    smart_ptr<as_object> object(snapshot[i].get_ptr());
    if (object) object->advance(delta_seconds);
  }
}

}  // namespace swfcore
