// A list of objects that want to hear about something, held weakly: a listener that dies
// drops out, and the list never keeps one alive. Removing empties a slot, adding reuses the
// last free slot before growing; notifications walk a snapshot, so handlers may add and
// remove listeners while one runs.
#pragma once

#include "base/array.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"

namespace swfcore {

class as_environment;
class as_object;
struct event_id;
struct fn_call;

class listener {
 public:
  static constexpr int kSlotWarning = 1000;

  void add(as_object* object);
  void remove(as_object* object);
  int size() const;
  as_object* operator[](int index) const;
  as_object* operator[](const bx_stringi& name) const;
  void enumerate(as_environment* env) const;
  // Calls the member of that name on every listener with fn's arguments (fn's top values).
  void notify(const bx_string& event_name, const fn_call& fn);
  void notify(const event_id& id);
  void alive();
  void advance(float delta_seconds);

  int slot_count() const { return m_listeners.size(); }

 private:
  mutable array<weak_ptr<as_object> > m_listeners;
};

}  // namespace swfcore
