// The collector's work lists. Marking and clearing walk the object graph through an
// explicit list instead of the native stack, so a chain of any length or a cycle through
// functions, prototypes, properties, watches or arrays is handled in bounded stack.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/hash.h"
#include "base/ref_counted.h"

namespace swfcore {

class as_object;
class as_value;

typedef hash<as_object*, bool, fixed_size_hash<as_object*> > gc_visited_set;

// A reference that a listing found: the object, and where it is held when the listing
// named the place (a value's address, or a link's with its lowest bit set), else 0.
struct gc_edge {
  as_object* object;
  uintptr_t place;
};

// Marking: every object pushed is stamped alive unless it already carries the stamp.
struct gc_mark_list {
  enum kind {
    UNSTAMPED,  // objects that do not carry the stamp (marking)
    EVERY,      // every held object (edge listing)
    NOT_ALIVE,  // every held object but those of a player that carry the stamp (edge listing)
  };
  int stamp;
  kind pushes;
  // Set by a push that names no place (add): the cycle search cuts an object's references
  // itself only when every one of them came with its place, and asks the object to cut
  // otherwise. The search clears it before each listing.
  bool unplaced = false;
  array<gc_edge> pending;

  explicit gc_mark_list(int current_stamp) : stamp(current_stamp), pushes(UNSTAMPED) {}
  void add(as_object* object);
  // The object, a property's getter and setter and its target.
  void add(const as_value& value);
  // The same for a reference the object cuts as as_object does its members and
  // constructor (undefined, flags kept) or its prototype (null).
  void add_held(as_value* value);
  void add_held(smart_ptr<as_object>* link);
  // Whether a push of the object puts it on the list.
  bool takes(as_object* object) const;

 private:
  void add_property(const as_value& value);
};

// One object of a cycle search. Its place in the search's node list is its index.
struct gc_node {
  as_object* object;
  int lowlink;
  int component;  // -1 while on the walk's stack, then the number of the one it closed in
  int next_edge;  // its run of the search's edge list still to follow, up to edge_end
  int edge_end;
  int stack_place;  // where it sits on the walk's stack while it is there
  int parent;       // the node the walk came from, -1 for the walk's first
  int first_edge;   // its run of the edge list starts here
  bool self_edge;   // it holds a reference to itself
  bool held;        // its cycle was cut and the search still holds a reference to it
  bool placed;      // every edge of its run came with the place it is held in
};

// Clearing: references to `x` are cut; every other object reached is pushed once.
struct gc_clear_list {
  as_object* x;
  gc_visited_set* visited;
  // Set by the cycle search: references to every object of one component are cut at once.
  // The search's nodes (an object's collector slot holds its place there while the search
  // runs; none are added while a component is cut), their count and the component.
  const gc_node* nodes;
  int node_count;
  int component_id;
  array<as_object*> pending;

  gc_clear_list(gc_visited_set* v, as_object* cut_object)
      : x(cut_object), visited(v), nodes(nullptr), node_count(0), component_id(-1) {}
  bool cut(as_object* object) const;
  void add(as_object* object);
  // Cuts the value's references to x (an object holding x becomes undefined with its
  // flags kept; a property bound to x is unbound, a getter or setter that is x dropped)
  // and pushes the other objects it holds.
  void clear(as_value* value);
  // Runs each pending object's clear_refs_step until the list is empty.
  void run();

 private:
  void clear_property(as_value* value);
  // The visited set's test, out of line so that the per-class steps that the cycle search
  // runs (it has no set) stay small.
  void add_unvisited(as_object* object);
};

// A cycle search's work lists. A caller that searches again and again keeps one set, so
// that each search reuses the memory of the last instead of asking for (and touching)
// fresh blocks of the heap's size.
struct gc_search_lists {
  gc_mark_list marks{0};  // its list: the edges of every node, node after node
  array<gc_node> nodes;
  array<int> saved_slots;  // by node, when the search runs inside another one
  array<int> stack;
  array<int> hold;     // the nodes of each cut cycle, in the order they were held
  array<int> garbage;  // the heap sweep's garbage entries, by heap index, last first
  int held_count = 0;  // the nodes of hold that the search still holds
  bool taken = false;  // a search is using them: one started inside it makes its own

  void empty();
};

// The heap sweep's cycle breaker: among the objects reachable from `garbage`, every
// reference that lies on a cycle (both ends in one strongly connected component) is cut,
// in time linear in the objects and references. Cutting a single object's references
// with clear_refs from every garbage object in turn would walk a long chain once per link.
// With alive_stamp, objects of a player that carry that stamp are left out of the graph.
void gc_break_cycles(const array<as_object*>& garbage, const int* alive_stamp);
// A collection's sweep of the heap, from its last entry to its first: the cycles of the
// objects that do not carry the stamp and are held by something besides the heap are cut
// as above, then every object without the stamp (and every empty entry) moves from the
// heap to `dropped`, the heap's last entry taking its place.
void gc_sweep_heap(array<smart_ptr<as_object> >* heap, const int* alive_stamp, gc_search_lists* kept,
                   array<smart_ptr<as_object> >* dropped);

}  // namespace swfcore
