/*
 * Turns an object into an event source by giving it an as_listener and three natives, then
 * delivers messages to whatever that list holds. The natives keep no state of their own: each
 * looks up "_listeners" on its this at every call, so replacing that member switches the object to
 * another list. Within one list a single delivery runs at a time; a broadcast made meanwhile only
 * queues its arguments, and the outermost broadcast drains that queue before it returns.
 */
#include "swfcore/as/classes/as_broadcaster.h"

#include "base/bx_log.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

namespace {

const char* const kSource = "as_broadcaster";

// The as_listener under this object's "_listeners", or null.
as_listener* listeners_of(const fn_call& fn, const char* native) {
  // Only a null this is reported, under the calling native's name; an object without the member
  // yields null quietly and the natives then do nothing.
  if (!fn.this_ptr) {
    assert_failed(kSource, native, __LINE__);
    return nullptr;
  }
  as_value list;
  if (!fn.this_ptr->get_member(bx_stringi("_listeners"), &list)) return nullptr;
  return cast_to<as_listener>(list.to_object());
}

}  // namespace

as_listener::~as_listener() {}

bool as_listener::get_member(const bx_stringi& name, as_value* result) {
  if (name == bx_stringi("length")) result->set_double(m_listeners.size());
  else result->set_as_object(m_listeners[name]);
  return true;
}

void as_listener::enumerate(as_environment* env) { m_listeners.enumerate(env); }

// For broadcastMessage('onPing', 1, 2), first is 1 and count is 3: the loop pushes 2 and then 1,
// so the first argument ends on top, where get_top_index points the call. The pops afterwards must
// match the pushes, or each broadcast would leave values on the stack.
void as_listener::deliver(as_environment* env, const as_value& name, const as_value* values, int first, int count) {
  const bx_string message = name.is_string() ? name.to_bx_string() : bx_string();
  for (int i = count - 1; i >= first; --i) env->push(values[i]);
  // With no values at all, count is 0 and first is 1, so the difference must be cut to 0 instead
  // of becoming -1.
  const int delivered = count > first ? count - first : 0;
  fn_call call(nullptr, this, nullptr, env, delivered, env->get_top_index(), "broadcastMessage");
  m_listeners.notify(message, call);
  for (int i = 0; i < delivered; ++i) env->pop();
}

void as_listener::broadcast(const fn_call& fn) {
  if (!fn.env) return;
  if (m_broadcasting) {
    array<as_value> message;
    for (int i = 0; i < fn.nargs; ++i) message.push_back(fn.arg(i));
    m_queue.push(message);
    return;
  }
  // A listener may replace "_listeners" during delivery and drop the last other reference to this
  // list; the hold keeps the queue and the flag alive until the end.
  smart_ptr<as_object> hold(this);
  m_broadcasting = true;
  // Copied because deliver pushes onto the stack that fn's arguments are read from.
  array<as_value> args;
  for (int i = 0; i < fn.nargs; ++i) args.push_back(fn.arg(i));
  deliver(fn.env, fn.nargs > 0 ? args[0] : as_value(), args.size() ? &args[0] : nullptr, 1, args.size());
  int drained = 0;
  while (!m_queue.empty()) {
    // Bounds a listener that broadcasts again at every delivery, which would otherwise keep this
    // loop running for good. The 10000th queued message is still delivered; anything left after it
    // is logged and cleared.
    if (drained == kMaxQueuedDeliveries) {
      log_error("broadcastMessage: more than %d nested broadcasts; the rest are dropped\n", kMaxQueuedDeliveries);
      while (!m_queue.empty()) m_queue.pop();
      break;
    }
    // A copy: delivering may queue further messages behind this one.
    const array<as_value> message(m_queue.front());
    ++drained;
    deliver(fn.env, message.size() ? message[0] : as_value(), message.size() ? &message[0] : nullptr, 1,
            message.size());
    // The delivered message stays at the front until here; nested broadcasts only add behind it,
    // so this removes exactly that one.
    m_queue.pop();
  }
  m_broadcasting = false;
}

as_object* broadcaster_init(player* p) {
  as_object* broadcaster = new (swf::MEMHINT_DEFAULT) as_object(p);
  builtin_native(broadcaster, "initialize", &as_broadcaster_initialize);
  return broadcaster;
}

void as_broadcaster_initialize(const fn_call& fn) {
  if (fn.nargs != 1) return;
  as_object* object = fn.arg(0).to_object();
  if (!object) return;
  // Initializing the same object again stores a new, empty list, so listeners added earlier no
  // longer get its messages.
  object->set_member(bx_stringi("_listeners"), as_value(new (swf::MEMHINT_DEFAULT) as_listener(fn.get_player())));
  as_value method;
  method.set_as_c_function(&as_broadcast_addlistener);
  object->set_member(bx_stringi("addListener"), method);
  method.set_as_c_function(&as_broadcast_removelistener);
  object->set_member(bx_stringi("removeListener"), method);
  method.set_as_c_function(&as_broadcast_sendmessage);
  object->set_member(bx_stringi("broadcastMessage"), method);
}

void as_broadcast_addlistener(const fn_call& fn) {
  as_listener* list = listeners_of(fn, "as_broadcast_addlistener");
  if (!list || fn.nargs < 1) return;
  if (as_object* object = fn.arg(0).to_object()) list->add(object);
}

void as_broadcast_removelistener(const fn_call& fn) {
  as_listener* list = listeners_of(fn, "as_broadcast_removelistener");
  if (!list || fn.nargs < 1) return;
  if (as_object* object = fn.arg(0).to_object()) list->remove(object);
}

void as_broadcast_sendmessage(const fn_call& fn) {
  as_listener* list = listeners_of(fn, "as_broadcast_sendmessage");
  if (list && fn.nargs >= 1) list->broadcast(fn);
}

}  // namespace swfcore
