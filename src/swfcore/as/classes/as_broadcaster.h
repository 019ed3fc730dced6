// AsBroadcaster: turns any object into an event source with a weak listener list under
// "_listeners" and the methods addListener, removeListener and broadcastMessage. A broadcast
// issued while the same list is delivering waits in a queue and follows the current one.
//
//   var src = {}; AsBroadcaster.initialize(src);
//   src.addListener(obj); src.broadcastMessage('onPing', 1);   // obj.onPing(1)
#pragma once

#include "base/array.h"
#include "base/bx_queue.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/listener.h"

namespace swfcore {

class as_listener : public as_object {
 public:
  static constexpr int class_id = AS_LISTENER;
  // Queued deliveries one outer broadcast drains before it drops the rest.
  static constexpr int kMaxQueuedDeliveries = 10000;

  explicit as_listener(player* owner) : as_object(owner), m_broadcasting(false) {}
  ~as_listener() override;

  bool is(int id) const override { return id == AS_LISTENER || id == AS_OBJECT; }
  // "length" (any case) is the number of live listeners; any other name reads as a decimal
  // index among them (null past the end). Always found.
  bool get_member(const bx_stringi& name, as_value* result) override;
  void enumerate(as_environment* env) override;

  void add(as_object* object) { m_listeners.add(object); }
  void remove(as_object* object) { m_listeners.remove(object); }
  int size() const { return m_listeners.size(); }
  // Delivers fn's message (argument 0 its name) to every listener, or queues it while a
  // delivery of this list is under way.
  void broadcast(const fn_call& fn);

 private:
  // Pushes values[first..] last to first and calls the named member on every listener.
  void deliver(as_environment* env, const as_value& name, const as_value* values, int first, int count);

  listener m_listeners;
  bx_queue<array<as_value> > m_queue;
  bool m_broadcasting;
};

void as_broadcaster_initialize(const fn_call& fn);
void as_broadcast_addlistener(const fn_call& fn);
void as_broadcast_removelistener(const fn_call& fn);
void as_broadcast_sendmessage(const fn_call& fn);

}  // namespace swfcore
