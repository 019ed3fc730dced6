/*
 * Implements the script object: member reads and writes, watches, event calls, path lookup,
 * constructor links and the collector's mark and cut passes. A read asks the built-in methods,
 * then the object's own members, then its prototypes; a write goes to a property's setter, or
 * tells the watch and the subclass before it touches the table. Such calls can run script, so
 * references are held across them and table slots are looked up again afterwards. Thread-local
 * state lets prototype lookups and the release of long chains run as loops, and the collector
 * passes use work lists.
 */
#include "swfcore/as/as_object.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/static_strings.h"
#include "swfcore/string_to_number.h"

namespace swfcore {

namespace {

// Prototype chains longer than this answer undefined: a script can link prototypes without
// end, and a lookup must end.
const int kMaxPrototypeLinks = 10000;

// The prototype a chain walk is asking right now: its get_member answers from its own
// members and leaves the rest of the chain to the walk, so no walk takes a native stack
// frame per link.
thread_local const as_object* t_asked_by_walk = nullptr;
// The name that walk asks for. The walk starts only after the built-in members missed it,
// so a prototype asked for that same name skips them.
thread_local const bx_stringi* t_walk_name = nullptr;

// The objects whose last reference a destructor let go of while another release runs. The
// outermost release destroys them one after another, so a chain of objects of any length
// (prototypes, members) ends in a loop and not in destructors nested one per link.
struct release_queue {
  // Each entry carries one reference, which the draining loop drops.
  array<as_object*> pending;
  // True while the outermost release_later runs its loop; calls nested in it only append.
  bool draining = false;
};
thread_local release_queue t_releases;

// Lets go of one reference the caller took for the queue.
void release_later(as_object* object) {
  release_queue& q = t_releases;
  q.pending.push_back(object);
  // With A linked to B and B to C, A's destructor queues B and starts the loop. Dropping B
  // destroys it, which comes back here for C and returns at once; the same loop then drops C.
  if (q.draining) return;
  q.draining = true;
  while (q.pending.size() > 0) {
    as_object* next = q.pending.back();
    // Taken off the array before the drop, because the destructor may append to it.
    q.pending.pop_back();
    next->drop_ref();
  }
  q.pending.resize(0);
  q.draining = false;
}

// An object that dies with this reference goes through the queue.
void release_link(smart_ptr<as_object>* link) {
  as_object* object = link->get_ptr();
  // With another holder left, clearing the link destroys nothing and needs no queue.
  if (!object || object->get_ref_count() > 1) {
    *link = nullptr;
    return;
  }
  // This reference keeps the object alive while the link is cleared, and then belongs to the
  // queue.
  object->add_ref();
  *link = nullptr;
  release_later(object);
}

// Does for a member or constructor value what release_link does for a pointer, and leaves the
// value undefined.
void release_value(as_value* value) {
  as_object* object = value->is_object() ? value->to_object() : nullptr;
  if (!object || object->get_ref_count() > 1) {
    value->set_undefined();
    return;
  }
  object->add_ref();
  value->set_undefined();
  release_later(object);
}

// The rest of the chain above the object, walked in a loop.
bool find_in_chain(as_object* object, const bx_stringi& name, as_value* out) {
  // A counted pointer, so the prototype stays alive while its virtual get_member runs.
  smart_ptr<as_object> proto(object->m_proto.get_ptr());
  for (int links = 1; proto; ++links) {
    // The 10000th prototype is still asked; one more ends the walk.
    if (links > kMaxPrototypeLinks) {
      log_error("prototype chain longer than %d links: member '%s' is undefined\n", kMaxPrototypeLinks, name.c_str());
      return false;
    }
    // An overriding get_member may start a walk of its own, so the marks of the outer walk are
    // saved here and put back after the call.
    const as_object* outer = t_asked_by_walk;
    const bx_stringi* outer_name = t_walk_name;
    t_asked_by_walk = proto.get_ptr();
    t_walk_name = &name;
    const bool found = proto->get_member(name, out);
    t_asked_by_walk = outer;
    t_walk_name = outer_name;
    if (found) return true;
    proto = proto->m_proto.get_ptr();
  }
  return false;
}

}  // namespace

as_object::as_object(player* owner) : m_alive_stamp(0), m_watches(nullptr), m_player(owner) {
  // The heap holds a counted reference, so an object with an owner stays alive after scripts let
  // go of it, until the heap does too.
  if (owner) owner->m_heap.push_back(smart_ptr<as_object>(this));
}

as_object::~as_object() {
  delete m_watches;
  m_watches = nullptr;
  m_player = nullptr;
  release_link(&m_proto);
  m_this_ptr = nullptr;
  release_value(&m_ctor);
  // Emptying the values one by one through the queue leaves clear() no object whose destruction
  // could nest.
  m_members.for_each_live([](member_table::entry& e) { release_value(&e.second); });
  m_members.clear();
}

bool as_object::is(int id) const { return id == AS_OBJECT; }

const char* as_object::to_string() { return "[object Object]"; }

// Reads the text of the virtual to_string as a number, so a subclass changes its number by
// changing its text. Text that is no number gives NaN.
double as_object::to_number() {
  double n = 0;
  const char* text = to_string();
  if (text && string_to_number(&n, text)) return n;
  return NAN;
}

bool as_object::to_bool() { return true; }

const char* as_object::_typeof() { return "object"; }

// Gives a string pointer that the member table can keep as a key: a permanent name itself, else
// the string kept by the player, or the static one when there is no player.
const bx_string* as_object::intern(const bx_string& name) const {
  if (name.is_permanent()) return &name;
  player* owner = get_player();
  return owner ? owner->get_const_string(name) : get_static_string(name);
}

bool as_object::get_member(const bx_stringi& name, as_value* result) {
  const bool asked_by_walk = t_asked_by_walk == this;
  // Cleared at once, so that a further lookup on this same object during the call counts as an
  // ordinary one and follows the chain.
  if (asked_by_walk) t_asked_by_walk = nullptr;
  // The names are compared by address: an override that passes on another string object still gets
  // the built-in check.
  const bool builtins_missed = asked_by_walk && t_walk_name == &name;
  if (!builtins_missed && get_builtin(BUILTIN_OBJECT_METHOD, name, result)) return true;
  // The value goes straight into the result slot: copying a bound property would read it.
  int index = m_members.find_index(stringi_pointer(&name));
  if (index >= 0) {
    if (!result) return true;
    *result = m_members.E(index).second;
  } else if (asked_by_walk || !m_proto) {
    // A prototype asked by a walk only reports the miss, and find_in_chain moves on to the next
    // link. Following the chain from here as well would nest one call per link.
    return false;
  } else if (result) {
    if (!find_in_chain(this, name, result)) return false;
  } else {
    // Without a result slot the caller only asks whether the name exists, so the value found is
    // dropped.
    as_value scratch;
    return find_in_chain(this, name, &scratch);
  }
  // A property works on the object the read began at. In a walk the prototype that holds it binds
  // it to itself first, and the starting object then binds it again to itself.
  if (result->is_property()) result->set_property_target(this);
  return true;
}

void as_object::call_watch(const bx_string* name, const as_value& old_value, const as_value& new_value) {
  int index = m_watches->find_index(bx_stringi(*name));
  if (index < 0) return;
  as_watch watch = m_watches->E(index).second;  // the callback may change the table
  if (!watch.func) return;
  // The callback gets a fresh stack. Pushed last to first, the name is argument 0, the old value
  // 1, the new value 2 and the user data 3.
  as_environment env(get_player());
  env.push(watch.user_data);
  env.push(new_value);
  env.push(old_value);
  env.push(as_value(name));
  as_value result;
  as_value this_value(this);
  fn_call fn(&result, this, &this_value, &env, 4, env.get_top_index(), name->c_str());
  smart_ptr<as_object> hold(this);
  (*watch.func)(fn);
}

bool as_object::set_member(const bx_stringi& name, const as_value& value) {
  smart_ptr<as_object> hold(this);  // a callback or setter may drop the last reference
  int index = m_members.find_index(stringi_pointer(&name));
  // Only a property in the object's own table is written through its setter, and watches are not
  // told of it. A name found only on a prototype becomes a new member of this object.
  if (index >= 0 && m_members.E(index).second.is_property()) {
    as_value property;
    // get_member binds the property to this object, which the setter needs as its target.
    if (get_member(name, &property)) property.set_property(value);
    return true;
  }
  const bool existed = index >= 0;
  // A member keeps the key of its first store, so a write to it interns nothing; a new
  // member, and a watch that is told the name as written, take the interned name.
  const bx_string* key = existed && !m_watches ? m_members.E(index).first.m_string : intern(name);
  if (m_watches) {
    // The watch runs before the store, so a callback that reads the member still finds the old
    // value. A new member reports undefined as its old value.
    as_value old_value;
    if (existed) old_value = m_members.E(index).second;
    call_watch(key, old_value, value);
  }
  // An override hears of the write while the table still holds the old value.
  notify_set_member(name, value);
  // The watch callback and the notification may add or remove members, so the earlier index no
  // longer counts.
  index = m_members.find_index(stringi_pointer(key));
  if (existed) {
    // A member removed in the meantime is not put back, and a read-only one keeps its value; the
    // call returns true in both cases.
    if (index >= 0 && !(m_members.E(index).second.get_flags() & as_value::READ_ONLY)) m_members.E(index).second = value;
  } else if (index >= 0) {
    // The name was new, but the callback or the notification has stored it already; the value of
    // this write wins.
    m_members.E(index).second = value;
  } else {
    m_members.add(stringi_pointer(key), value);
  }
  return true;
}

bool as_object::set_member(as_standard_member, const as_value&) {
  BX_ASSERT(false);
  return false;
}

bool as_object::get_member(as_standard_member, as_value*) {
  BX_ASSERT(false);
  return false;
}

void as_object::builtin_member(const bx_stringi& name, const as_value& value) {
  // The flag goes on a copy: enumerate skips the new member, and the caller's value stays as it
  // was.
  as_value flagged(value);
  flagged.set_flags(as_value::DONT_ENUM);
  set_member(name, flagged);
}

bool as_object::get_ctor(as_value* result) const {
  if (!m_ctor.is_function()) return false;
  if (result) *result = m_ctor;
  return true;
}

bool as_object::on_event(const event_id& id) {
  const bx_stringi& name = id.get_function_name();
  if (name.size() == 0) return false;
  as_value method;
  if (!get_member(name, &method)) return false;
  smart_ptr<as_object> hold(this);
  as_environment env(get_player());
  int nargs = 0;
  if (id.m_args) {
    nargs = id.m_args->size();
    // With three arguments, argument 2 lands at index 0 and argument 0 at index 2, the top index
    // passed to call_method.
    for (int i = nargs - 1; i >= 0; --i) env.push((*id.m_args)[i]);
  }
  call_method(method, &env, as_value(this), nargs, env.get_top_index(), "???");
  // True says that a member of the event's name was found, whatever the call did.
  return true;
}

// Pushes the names of the object's own members only; those of its prototypes are left out.
void as_object::enumerate(as_environment* env) {
  if (!env) return;
  for (member_table::iterator it = m_members.begin(); !it.at_end(); ++it) {
    if (it->second.get_flags() & as_value::DONT_ENUM) continue;
    env->push(as_value(it->first.m_string));
  }
}

as_object* as_object::get_proto() { return m_proto.get_ptr(); }

bool as_object::watch(const bx_string& name, as_function* func, const as_value& user_data) {
  if (!func) return false;
  // The table is made with the first watch and stays when unwatch empties it. Without a table,
  // set_member skips the watch call and reuses the stored key.
  if (!m_watches) m_watches = new (swf::MEMHINT_DEFAULT) watch_table;
  as_watch entry;
  entry.func = func;
  entry.user_data = user_data;
  m_watches->set(bx_stringi(name), entry);
  return true;
}

bool as_object::unwatch(const bx_string& name) {
  if (!m_watches) return false;
  watch_table::iterator it = m_watches->find(bx_stringi(name));
  if (it.at_end()) return false;
  m_watches->erase(it);
  return true;
}

void as_object::copy_to(as_object* target) {
  if (!target) return;
  smart_ptr<as_object> hold(target);
  // Snapshot first: the target's setters may change this table.
  array<const bx_string*> names;
  array<as_value> values;
  for (member_table::iterator it = m_members.begin(); !it.at_end(); ++it) {
    names.push_back(it->first.m_string);
    values.push_back(it->second);
  }
  // Going through set_member, the copy runs the target's setters and watches and respects its
  // read-only members.
  for (int i = 0; i < names.size(); ++i) target->set_member(bx_stringi(*names[i]), values[i]);
}

// Links a new prototype object under this one, copies the members of the constructor's prototype
// into this object itself, and then gives the values this object had before precedence over the
// copies.
as_object* as_object::create_proto(const as_value& ctor) {
  smart_ptr<as_object> proto(new (swf::MEMHINT_DEFAULT) as_object(get_player()));
  m_proto = proto;
  proto->m_this_ptr = m_this_ptr.get_ptr();
  as_object* ctor_object = ctor.to_object();
  if (ctor_object) {
    as_value prototype;
    ctor_object->get_member(bx_stringi("prototype"), &prototype);
    as_object* class_proto = prototype.to_object();
    if (!class_proto) {
      BX_ASSERT(false);
    } else {
      smart_ptr<as_object> hold(class_proto);
      array<const bx_string*> names;
      array<as_value> saved;
      // Saved before copy_to, which may overwrite members of the same name.
      for (member_table::iterator it = m_members.begin(); !it.at_end(); ++it) {
        names.push_back(it->first.m_string);
        saved.push_back(it->second);
      }
      class_proto->copy_to(this);
      for (int i = 0; i < names.size(); ++i) {
        bx_stringi name(*names[i]);
        as_value found;
        if (get_member(name, &found) && found.is_property() && !saved[i].is_property()) {
          // If the object held x = 5 and the class defines x as a property, the copy has replaced
          // the 5 with the property; the 5 now goes to its setter.
          found.set_property(saved[i]);
        } else if (found != saved[i]) {
          // Written only where the copy changed the value, so watches hear nothing about the rest.
          set_member(name, saved[i]);
        }
      }
      as_value class_ctor;
      // The new link takes over the constructor of the class's prototype object. If that object
      // was made by A, is_instance_of finds ctor on this object and A one link up.
      if (class_proto->get_ctor(&class_ctor)) proto->set_ctor(class_ctor);
    }
  }
  set_ctor(ctor);
  return proto.get_ptr();
}

bool as_object::is_instance_of(const as_function* f) {
  // The chain is walked in a loop: prototypes can form long chains.
  smart_ptr<as_object> object(this);
  while (object) {
    as_value ctor;
    // An object without a constructor function counts as made by the global Object constructor.
    if (!object->get_ctor(&ctor)) ctor.set_as_c_function(&as_global_object_ctor);
    as_function* made_by = ctor.to_function();
    const as_s_function* script_f = cast_to<as_s_function>(f);
    const as_c_function* native_f = cast_to<as_c_function>(f);
    // Script functions match by identity. Native ones match by callback below, because separate
    // function objects can wrap the same callback.
    if (script_f && cast_to<as_s_function>(made_by) == script_f) return true;
    if (native_f) {
      const as_c_function* native_ctor = cast_to<as_c_function>(made_by);
      if (native_ctor && native_ctor->m_callback == native_f->m_callback) return true;
    }
    object = object->get_proto();
  }
  return false;
}

as_object* as_object::find_target(const char* path) {
  as_object* object = this;
  smart_ptr<as_object> hold;
  // A null path, like an empty one, names this object.
  if (!path) return object;
  if (path[0] == '/') {
    player* owner = get_player();
    root* r = owner ? owner->get_root() : nullptr;
    if (!r) return nullptr;
    object = r->get_root_movie();
    if (!object) return nullptr;
    ++path;
  }
  // One name per loop turn: paths are walked without recursion.
  while (path[0]) {
    // A slash anywhere in the rest goes before a dot: "a.b/c" gives "a.b" and "c", while "a.b"
    // gives "a" and "b". A lone ".." is not split and is looked up as one name.
    const char* separator = std::strchr(path, '/');
    if (!separator) {
      const char* dot = std::strchr(path, '.');
      if (dot && dot[1] != '.') separator = dot;
    }
    bx_string name;
    if (separator) {
      name.resize(static_cast<int>(separator - path));
      for (int i = 0; i < name.size(); ++i) name[i] = path[i];
    } else {
      name = path;
    }
    as_value member;
    if (!object->get_member(bx_stringi(name), &member)) return nullptr;
    as_object* next = member.to_object();
    if (!next) return nullptr;
    hold = next;  // the member's value is dropped at the end of this turn
    object = next;
    if (!separator) break;
    // After a trailing separator, as in "a/", nothing is left and the loop ends with a as the
    // answer.
    path = separator + 1;
  }
  return object;
}

as_object* as_object::find_target(const as_value& target) {
  if (target.is_string()) return find_target(target.to_string());
  if (target.is_object()) return target.to_object();
  return nullptr;
}

as_object* as_object::get_global() {
  player* owner = get_player();
  BX_ASSERT(owner);
  return owner ? owner->get_global() : nullptr;
}

root* as_object::get_root() {
  player* owner = get_player();
  BX_ASSERT(owner);
  return owner ? owner->get_root() : nullptr;
}

as_environment* as_object::get_environment() { return nullptr; }

void as_object::advance(float) { BX_ASSERT(false); }

void as_object::notify_set_member(const bx_stringi&, const as_value&) {}

void as_object::dump(bx_string& indent) {
  indent += "  ";
  std::printf("%s*** object 0x%p ***\n", indent.c_str(), static_cast<void*>(this));
  for (member_table::iterator it = m_members.begin(); !it.at_end(); ++it) {
    const as_value& value = it->second;
    const char* name = it->first.m_string->c_str();
    // Properties are left out, so that the listing calls no getter.
    if (value.is_property()) continue;
    as_function* f = value.to_function();
    if (f) {
      const char* kind = "as_c_function";
      if (f->is(AS_S_FUNCTION)) kind = "as_s_function";
      else if (f->is(AS_3_FUNCTION)) kind = "as_3_function";
      std::printf("%s%s: <%s 0x%p>\n", indent.c_str(), name, kind, static_cast<void*>(f));
    } else if (value.is_object()) {
      std::printf("%s%s: <as_object 0x%p>\n", indent.c_str(), name, static_cast<void*>(value.to_object()));
    } else {
      std::printf("%s%s: %s\n", indent.c_str(), name, value.to_string());
    }
  }
  // Prototype chains are listed in a loop, each one two spaces deeper.
  if (m_proto) m_proto->dump(indent);
  // Takes off the two spaces added on entry, so the caller gets its indent back unchanged.
  indent.resize(indent.size() >= 2 ? indent.size() - 2 : 0);
}

void as_object::dump() {
  bx_string indent;
  dump(indent);
}

// Collector

void as_object::this_alive() {
  player* owner = get_player();
  if (!owner) return;
  gc_mark_list list(owner->get_current_stamp());
  list.add(this);
  while (list.pending.size() > 0) {
    as_object* object = list.pending.back().object;
    list.pending.pop_back();
    // An object that already carries this pass's stamp is not expanded again, so two objects that
    // hold each other end the loop. One without a player is passed over, along with what it holds.
    if (object->get_alive_stamp() == list.stamp || !object->get_player()) continue;
    object->set_alive_stamp(list.stamp);
    object->alive_refs(&list);
  }
}

// Members, prototype and constructor are pushed with their places: clear_refs_step cuts
// them as the cycle search does from those places.
void as_object::alive_refs(gc_mark_list* list) {
  m_members.for_each_live([list](member_table::entry& e) { list->add_held(&e.second); });
  // A watch's function and user data may have no other holder, so they have to be listed too.
  if (m_watches) {
    for (watch_table::iterator it = m_watches->begin(); !it.at_end(); ++it) {
      list->add(it->second.func.get_ptr());
      list->add(it->second.user_data);
    }
  }
  list->add_held(&m_proto);
  list->add_held(&m_ctor);
}

// Starts a pass of its own at this object and cuts the references to x in whatever it reaches.
// Objects already in visited are skipped, so calls that share the set do not repeat work.
void as_object::clear_refs(gc_visited_set* visited, as_object* x) {
  if (!visited) return;
  gc_clear_list list(visited, x);
  list.add(this);
  list.run();
}

void as_object::clear_refs_step(gc_clear_list* list) {
  m_members.for_each_live([list](member_table::entry& e) { list->clear(&e.second); });
  if (m_watches) {
    for (watch_table::iterator it = m_watches->begin(); !it.at_end(); ++it) {
      // A reference is either cut or followed, never both: the pass does not go on through one it
      // has just removed.
      if (list->cut(it->second.func.get_ptr()))
        it->second.func = nullptr;
      else
        list->add(it->second.func.get_ptr());
      list->clear(&it->second.user_data);
    }
  }
  if (list->cut(m_proto.get_ptr()))
    m_proto = nullptr;
  else
    list->add(m_proto.get_ptr());
  list->clear(&m_ctor);
}

// Work lists

void gc_mark_list::add_property(const as_value& value) {
  as_property* property = value.to_property();
  if (property) {
    // A property value keeps up to three objects alive: its target, its getter and its setter.
    add(value.get_property_target());
    add(property->m_getter.get_ptr());
    add(property->m_setter.get_ptr());
  }
}

void gc_clear_list::clear_property(as_value* value) {
  as_property* property = value->to_property();
  if (!property) return;
  // The target is kept in the value itself, the getter and setter in the as_property it refers to,
  // so each is tested and cleared in its own place.
  if (cut(value->get_property_target()))
    value->set_property_target(nullptr);
  else
    add(value->get_property_target());
  if (cut(property->m_getter.get_ptr()))
    property->m_getter = nullptr;
  else
    add(property->m_getter.get_ptr());
  if (cut(property->m_setter.get_ptr()))
    property->m_setter = nullptr;
  else
    add(property->m_setter.get_ptr());
}

void gc_clear_list::add_unvisited(as_object* object) {
  if (!visited->get(object, nullptr)) pending.push_back(object);
}

void gc_clear_list::run() {
  while (pending.size() > 0) {
    as_object* object = pending.back();
    pending.pop_back();
    // An object can be queued several times before its first visit, so the test made on adding is
    // repeated here.
    if (visited->get(object, nullptr)) continue;
    // Marked before its step, so a reference from the object to itself is not queued again.
    visited->add(object, true);
    object->clear_refs_step(this);
  }
}

}  // namespace swfcore
