// The collector's work lists. Marking and clearing walk the object graph through an
// explicit list instead of the native stack, so a chain of any length or a cycle through
// functions, prototypes, properties, watches or arrays is handled in bounded stack.
#pragma once

#include "base/array.h"
#include "base/hash.h"

namespace swfcore {

class as_object;
class as_value;

typedef hash<as_object*, bool, fixed_size_hash<as_object*> > gc_visited_set;

// Marking: every object pushed is stamped alive unless it already carries the stamp.
struct gc_mark_list {
  int stamp;
  bool every_edge;  // set: every held object is pushed, stamped or not (edge listing)
  array<as_object*> pending;

  explicit gc_mark_list(int current_stamp) : stamp(current_stamp), every_edge(false) {}
  void add(as_object* object);
  // The object, a property's getter and setter and its target.
  void add(const as_value& value);
};

// Clearing: references to `x` are cut; every other object reached is pushed once.
struct gc_clear_list {
  as_object* x;
  gc_visited_set* visited;
  // Set by the heap sweep: references to every object of one cycle are cut at once. The
  // sweep's members, each with its cycle; a member's collector slot holds -2 - its place.
  const array<as_object*>* members;
  const array<int>* member_cycles;
  int component_id;
  array<as_object*> pending;

  gc_clear_list(gc_visited_set* v, as_object* cut_object)
      : x(cut_object), visited(v), members(nullptr), member_cycles(nullptr), component_id(-1) {}
  bool cut(as_object* object) const;
  void add(as_object* object);
  // Cuts the value's references to x (an object holding x becomes undefined with its
  // flags kept; a property bound to x is unbound, a getter or setter that is x dropped)
  // and pushes the other objects it holds.
  void clear(as_value* value);
  // Runs each pending object's clear_refs_step until the list is empty.
  void run();
};

// The heap sweep's cycle breaker: among the objects reachable from `garbage`, every
// reference that lies on a cycle (both ends in one strongly connected component) is cut,
// in time linear in the objects and references. Cutting a single object's references
// with clear_refs from every garbage object in turn would walk a long chain once per link.
// With alive_stamp, objects of a player that carry that stamp are left out of the graph.
void gc_break_cycles(const array<as_object*>& garbage, const int* alive_stamp);

}  // namespace swfcore
