// The collector's work lists. Marking and clearing walk the object graph through an
// explicit list instead of the native stack, so a chain of any length or a cycle through
// functions, prototypes, properties, watches or arrays is handled in bounded stack.
#pragma once

#include "base/array.h"
#include "base/hash.h"
#include "base/ref_counted.h"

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

 private:
  void add_property(const as_value& value);
};

// Clearing: references to `x` are cut; every other object reached is pushed once.
struct gc_clear_list {
  as_object* x;
  gc_visited_set* visited;
  // Set by the heap sweep: references to every object of one cycle are cut at once. The
  // sweep's objects by collector slot (an object's slot holds its place here while the
  // sweep runs), each with its cycle (-1 for none).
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

 private:
  void clear_property(as_value* value);
};

// A cycle search's work lists. A caller that searches again and again keeps one set, so
// that each search reuses the memory of the last instead of asking for (and touching)
// fresh blocks of the heap's size.
struct gc_search_lists {
  struct node {
    int lowlink;     // the node's own index is its place in the node list
    int first_edge;  // into the edge list
    int edge_count;
    int next_edge;   // the iteration state of the depth-first walk
    int saved_slot;  // the object's collector slot before the walk
    bool on_stack;
    bool self_edge;
  };
  gc_mark_list marks{0};  // its list: the edges of every node, node after node
  array<node> nodes;
  // By node: its object, and the cycle it belongs to (-1 while open or when on none).
  array<as_object*> node_objects;
  array<int> node_cycles;
  array<int> stack;
  array<int> calls;
  array<as_object*> hold;  // each cycle's objects, with a reference taken
  bool taken = false;      // a search is using them: one started inside it makes its own

  void empty();
};

// The heap sweep's cycle breaker: among the objects reachable from `garbage`, every
// reference that lies on a cycle (both ends in one strongly connected component) is cut,
// in time linear in the objects and references. Cutting a single object's references
// with clear_refs from every garbage object in turn would walk a long chain once per link.
// With alive_stamp, objects of a player that carry that stamp are left out of the graph.
void gc_break_cycles(const array<as_object*>& garbage, const int* alive_stamp);
// The same over the heap's objects, from the last to the first, that do not carry the
// stamp and are held by something besides the heap.
void gc_break_heap_cycles(const array<smart_ptr<as_object> >& heap, const int* alive_stamp,
                          gc_search_lists* kept);

}  // namespace swfcore
