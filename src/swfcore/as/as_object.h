// The base of every ActionScript object: a case-insensitive table of members (interned
// names, values carrying their attribute flags), a prototype, a constructor value, watches,
// a weak link to the owning player and the collector's alive stamp.
//
//   as_object* o = new (swf::MEMHINT_DEFAULT) as_object(player);   // joins the player's heap
//   o->set_member("x", as_value(1));  o->get_member("X", &v);       // names ignore case
//
// Member reads consult the Object built-ins (kind 0) first, then the own members, then the
// prototype chain; a property found anywhere comes back bound to the object read through.
// Every member access goes through the virtual slots, which derived classes override.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/as/as_object_interface.h"
#include "swfcore/as/as_value.h"
#include "swfcore/as/gc_walk.h"
#include "swfcore/standard_member.h"

namespace swfcore {

class as_environment;
class as_function;
class player;
class root;
struct event_id;

class as_object : public as_object_interface {
 public:
  static constexpr int class_id = AS_OBJECT;

  struct as_watch {
    smart_ptr<as_function> func;
    as_value user_data;
  };
  typedef hash<stringi_pointer, as_value, string_pointer_hash_functor> member_table;
  typedef hash<bx_stringi, as_watch, stringi_hash_functor> watch_table;

  explicit as_object(player* owner);
  ~as_object() override;

  bool is(int class_id) const override;
  virtual const char* to_string();
  virtual double to_number();
  virtual bool to_bool();
  virtual const char* _typeof();
  virtual bool set_member(const bx_stringi& name, const as_value& value);
  virtual bool get_member(const bx_stringi& name, as_value* result);
  virtual bool set_member(as_standard_member name, const as_value& value);
  virtual bool get_member(as_standard_member name, as_value* result);
  virtual bool on_event(const event_id& id);
  virtual void enumerate(as_environment* env);
  virtual as_object* get_proto();
  virtual bool watch(const bx_string& name, as_function* func, const as_value& user_data);
  virtual bool unwatch(const bx_string& name);
  // Cuts every reference to x reachable from this object, each object visited once.
  virtual void clear_refs(gc_visited_set* visited, as_object* x);
  // Stamps this object and everything it reaches with the player's current stamp.
  virtual void this_alive();
  virtual void copy_to(as_object* target);
  virtual void dump(bx_string& indent);
  virtual void dump();
  virtual root* get_root();
  virtual as_environment* get_environment();
  virtual void advance(float delta_seconds);
  virtual void notify_set_member(const bx_stringi& name, const as_value& value);

  // The collector's per-object steps, run from the work lists of gc_walk.h: push what
  // this object holds (mark), or cut its references to the list's object (clear). A
  // derived class that holds objects of its own extends both, pushing its own with add:
  // an object that pushed anything so is cut by its clear_refs_step, one that pushed only
  // the members, prototype and constructor is cut by the cycle search itself.
  virtual void alive_refs(gc_mark_list* list);
  virtual void clear_refs_step(gc_clear_list* list);
  // For an object of this very class (not a derived one) whose alive_refs would push
  // exactly one reference onto the list, naming its place: that object, its place in
  // *place. Null otherwise, the list untouched either way: the cycle search then lists
  // the object as usual.
  as_object* sole_listed_ref(const gc_mark_list& list, uintptr_t* place);

  void builtin_member(const bx_stringi& name, const as_value& value);
  void set_ctor(const as_value& ctor) { m_ctor = ctor; }
  bool get_ctor(as_value* result) const;
  as_object* create_proto(const as_value& ctor);
  bool is_instance_of(const as_function* f);
  as_object* find_target(const char* path);
  as_object* find_target(const as_value& target);
  as_object* get_global();
  player* get_player() const { return m_player.get_ptr(); }
  int get_alive_stamp() const { return m_alive_stamp; }
  void set_alive_stamp(int stamp) { m_alive_stamp = stamp; }
  // The name as interned for this object's player (or the process-wide table).
  const bx_string* intern(const bx_string& name) const;

  // The collector's fields come first: its scans over the heap read them beside the
  // reference count.
  int m_alive_stamp;
  // The collector's slot: where this object sits in the cycle search that last reached it
  // (checked against the search's own lists, so a stale value is harmless); -1 before.
  int m_gc_node = -1;
  member_table m_members;
  as_value m_ctor;
  watch_table* m_watches;
  weak_ptr<as_object> m_this_ptr;
  smart_ptr<as_object> m_proto;
  weak_ptr<player> m_player;

 private:
  void call_watch(const bx_string* name, const as_value& old_value, const as_value& new_value);
};

// A walk over a list of objects from its last entry down: the object some entries below
// the one at i, and the first member of a nearer one (its address read from what the
// stage before brought in), are asked for early, so that their cache misses overlap with
// the work on the entries above instead of stalling it one after another. Inlined by
// force: a compiler may take a call that only prefetches for one without effect and drop it.
const int kGcObjectsAhead = 8;
const int kGcMembersAhead = 3;

inline __attribute__((always_inline)) void gc_look_ahead(const smart_ptr<as_object>* entries, int i) {
  if (i >= kGcObjectsAhead) {
    const char* ahead = reinterpret_cast<const char*>(entries[i - kGcObjectsAhead].get_ptr());
    if (ahead) {
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 64);
      __builtin_prefetch(ahead + sizeof(as_object) - 1);
    }
  }
  if (i >= kGcMembersAhead) {
    const as_object* ahead = entries[i - kGcMembersAhead].get_ptr();
    const void* member = ahead ? ahead->m_members.first_live_slot() : nullptr;
    if (member) __builtin_prefetch(member);
  }
}

// The collector's steps for one reference, run for every member of every object it walks.

inline bool gc_mark_list::takes(as_object* object) const {
  return object->get_alive_stamp() != stamp || pushes == EVERY || (pushes == NOT_ALIVE && !object->get_player());
}

inline void gc_mark_list::add(as_object* object) {
  if (!object || !takes(object)) return;
  pending.push_back(gc_edge{object, 0});
  unplaced = true;
}

inline void gc_mark_list::add(const as_value& value) {
  if (value.is_object()) add(value.to_object());
  else if (value.is_property()) add_property(value);
}

inline void gc_mark_list::add_held(as_value* value) {
  if (!value->is_object()) {
    if (value->is_property()) add_property(*value);
    return;
  }
  as_object* object = value->to_object();
  if (!object || !takes(object)) return;
  pending.push_back(gc_edge{object, reinterpret_cast<uintptr_t>(value)});
}

inline void gc_mark_list::add_held(smart_ptr<as_object>* link) {
  as_object* object = link->get_ptr();
  if (!object || !takes(object)) return;
  pending.push_back(gc_edge{object, reinterpret_cast<uintptr_t>(link) | 1});
}

// Inlined by force: the sweep runs it for every plain garbage object it starts from.
inline __attribute__((always_inline)) as_object* as_object::sole_listed_ref(const gc_mark_list& list,
                                                                            uintptr_t* place) {
  if (&typeid(*this) != &typeid(as_object) || m_watches) return nullptr;
  as_object* found = nullptr;
  bool single = true;
  // What add_held would push for the value: nothing, or its object (a property pushes
  // without a place, so the search lists the object itself).
  auto take = [&](as_value* value) {
    if (value->is_property()) single = false;
    as_object* object = value->to_object();
    if (!object || !list.takes(object)) return;
    if (found) single = false;
    found = object;
    *place = reinterpret_cast<uintptr_t>(value);
  };
  m_members.for_each_live([&](member_table::entry& e) { take(&e.second); });
  as_object* proto = m_proto.get_ptr();
  if (proto && list.takes(proto)) {
    if (found) single = false;
    found = proto;
    *place = reinterpret_cast<uintptr_t>(&m_proto) | 1;
  }
  take(&m_ctor);
  return single ? found : nullptr;
}

inline void as_value::cut_object() {
  as_object* object = m_object;
  m_type = UNDEFINED;
  m_object = nullptr;
  object->drop_ref();
}

inline bool gc_clear_list::cut(as_object* object) const {
  if (!object) return false;
  if (!nodes) return object == x;
  // A slot that another search left, or one copied with the object, fails the check.
  const int place = object->m_gc_node;
  if (static_cast<unsigned>(place) >= static_cast<unsigned>(node_count)) return false;
  const gc_node& n = nodes[place];
  return n.object == object && n.component == component_id;
}

inline void gc_clear_list::add(as_object* object) {
  if (object && visited) add_unvisited(object);
}

inline void gc_clear_list::clear(as_value* value) {
  if (value->is_object()) {
    as_object* object = value->to_object();
    if (!object) return;
    if (cut(object)) {
      value->cut_object();
    } else {
      add(object);
    }
    return;
  }
  if (value->is_property()) clear_property(value);
}

}  // namespace swfcore
