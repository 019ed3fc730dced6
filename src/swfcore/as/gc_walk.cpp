#include "swfcore/as/gc_walk.h"

#include "swfcore/as/as_object.h"

namespace swfcore {

namespace {

// How many cycle searches run on this thread: one that starts inside another (from a
// destructor) gives the slots it used their earlier values back for the outer one.
thread_local int t_running_searches = 0;

// The caller's kept lists when no other search of this thread holds them, else lists of
// its own; emptied either way.
class lists_scope {
 public:
  explicit lists_scope(gc_search_lists* kept)
      : m_took(kept && !kept->taken), m_lists(m_took ? kept : &m_own) {
    if (m_took) kept->taken = true;
    m_lists->empty();
  }
  ~lists_scope() {
    if (!m_took) return;
    m_lists->empty();
    m_lists->taken = false;
  }
  gc_search_lists& lists() { return *m_lists; }

 private:
  gc_search_lists m_own;
  bool m_took;
  gc_search_lists* m_lists;
};

// Iterative Tarjan over the references the objects report through alive_refs. A visited
// object carries its node index in its collector slot while the walk runs, checked
// against the node list so that a slot left by anything else never passes. Each cycle's
// references are cut as soon as the walk closes it, while its objects are still in the
// cache: a closed component takes no further part in the walk (edges into it only
// cross), so cutting it then leaves the components still open unchanged.
class cycle_finder {
 public:
  cycle_finder(const int* alive_stamp, gc_search_lists& lists, int expected)
      : m_list(lists.marks),
        m_nodes(lists.nodes),
        m_node_objects(lists.node_objects),
        m_node_cycles(lists.node_cycles),
        m_stack(lists.stack),
        m_calls(lists.calls),
        m_alive_stamp(alive_stamp),
        m_hold(&lists.hold),
        m_cycles(0) {
    m_list.every_edge = true;
    m_nodes.reserve(expected);
    m_node_objects.reserve(expected);
    m_node_cycles.reserve(expected);
    m_list.pending.reserve(expected);
    m_nested = t_running_searches++ > 0;
  }
  ~cycle_finder() {
    --t_running_searches;
    if (!m_nested) return;
    const gc_search_lists::node* nodes = m_nodes.data();
    as_object* const* objects = m_node_objects.data();
    for (int i = m_nodes.size() - 1; i >= 0; --i) objects[i]->m_gc_node = nodes[i].saved_slot;
  }
  // Walks from the object unless an earlier walk of this search reached it.
  void add_root(as_object* root) {
    if (root && node_of(root) < 0) walk(root);
  }

 private:
  int node_of(as_object* object) const {
    const int id = object->m_gc_node;
    return id >= 0 && id < m_node_objects.size() && m_node_objects.data()[id] == object ? id : -1;
  }

  int visit(as_object* object) {
    const int id = m_nodes.size();
    gc_search_lists::node n;
    n.lowlink = id;
    n.saved_slot = object->m_gc_node;
    n.on_stack = true;
    n.self_edge = false;
    // The object reports its references straight onto the edge list; the ones that stay
    // out of the graph are then squeezed out of its run.
    array<as_object*>& edges = m_list.pending;
    n.first_edge = edges.size();
    n.next_edge = 0;
    object->alive_refs(&m_list);
    int kept = n.first_edge;
    as_object** edge = edges.data();
    for (int i = n.first_edge; i < edges.size(); ++i) {
      as_object* held = edge[i];
      // Objects the mark reached stay out of the graph: their cycles are alive.
      if (m_alive_stamp && held->get_alive_stamp() == *m_alive_stamp && held->get_player()) continue;
      edge[kept++] = held;
    }
    edges.resize(kept);
    n.edge_count = kept - n.first_edge;
    m_nodes.push_back(n);
    m_node_objects.push_back(object);
    m_node_cycles.push_back(-1);
    object->m_gc_node = id;
    m_stack.push_back(id);
    return id;
  }

  // The component [first, end) of the stack, closed by the walk, is cycle number
  // m_cycles: its objects are held (objects outside the heap may lose their last
  // reference here), then each cuts its references to the others, in stack order.
  void cut_cycle(int first) {
    const int cycle = m_cycles++;
    const int end = m_stack.size();
    const int* stack = m_stack.data();
    as_object* const* objects = m_node_objects.data();
    int* cycles = m_node_cycles.data();
    for (int i = first; i < end; ++i) cycles[stack[i]] = cycle;
    for (int i = end - 1; i >= first; --i) {
      objects[stack[i]]->add_ref();
      m_hold->push_back(objects[stack[i]]);
    }
    gc_clear_list list(nullptr, nullptr);
    list.members = &m_node_objects;
    list.member_cycles = &m_node_cycles;
    list.component_id = cycle;
    for (int i = end - 1; i >= first; --i) objects[stack[i]]->clear_refs_step(&list);
  }

  void walk(as_object* start) {
    m_calls.resize(0);
    m_calls.push_back(visit(start));
    while (m_calls.size() > 0) {
      const int id = m_calls.data()[m_calls.size() - 1];
      gc_search_lists::node* nodes = m_nodes.data();  // visit may move the list
      gc_search_lists::node& current = nodes[id];
      if (current.next_edge < current.edge_count) {
        as_object* next = m_list.pending.data()[current.first_edge + current.next_edge++];
        const int next_id = node_of(next);
        if (next_id < 0) {
          m_calls.push_back(visit(next));
        } else if (nodes[next_id].on_stack) {
          if (next_id < current.lowlink) current.lowlink = next_id;
          if (next_id == id) current.self_edge = true;
        }
        continue;
      }
      m_calls.pop_back();
      if (m_calls.size() > 0) {
        const int parent = m_calls.data()[m_calls.size() - 1];
        if (current.lowlink < nodes[parent].lowlink) nodes[parent].lowlink = current.lowlink;
      }
      if (current.lowlink != id) continue;
      // The component's nodes sit on the stack from this one up.
      const int* stack = m_stack.data();
      int first = m_stack.size() - 1;
      while (stack[first] != id) --first;
      for (int i = first; i < m_stack.size(); ++i) nodes[stack[i]].on_stack = false;
      if (m_stack.size() - first > 1 || current.self_edge) cut_cycle(first);
      m_stack.resize(first);
    }
  }

  gc_mark_list& m_list;
  array<gc_search_lists::node>& m_nodes;
  array<as_object*>& m_node_objects;
  array<int>& m_node_cycles;
  array<int>& m_stack;
  array<int>& m_calls;
  const int* m_alive_stamp;
  array<as_object*>* m_hold;
  int m_cycles;
  bool m_nested;
};

}  // namespace

namespace {

// Lets go of the cycles' objects, first held first, once the search has finished.
void release_held(array<as_object*>* hold) {
  as_object* const* held = hold->data();
  for (int i = 0; i < hold->size(); ++i) held[i]->drop_ref();
}

}  // namespace

void gc_break_cycles(const array<as_object*>& garbage, const int* alive_stamp) {
  lists_scope scope(nullptr);
  {
    cycle_finder finder(alive_stamp, scope.lists(), garbage.size());
    for (int i = 0; i < garbage.size(); ++i) finder.add_root(garbage[i]);
  }
  // Every cycle's objects stay held until all cycles are cut.
  release_held(&scope.lists().hold);
}

void gc_break_heap_cycles(const array<smart_ptr<as_object> >& heap, const int* alive_stamp,
                          gc_search_lists* kept) {
  lists_scope scope(kept);
  {
    cycle_finder finder(alive_stamp, scope.lists(), heap.size());
    // Neither the walk nor the cuts change the stamp or the count of an object not
    // reached yet, so each one is tested when the scan comes to it.
    const smart_ptr<as_object>* objects = heap.data();
    for (int i = heap.size() - 1; i >= 0; --i) {
      as_object* object = objects[i].get_ptr();
      if (object && object->get_alive_stamp() != *alive_stamp && object->get_ref_count() > 1) finder.add_root(object);
    }
  }
  release_held(&scope.lists().hold);
}

void gc_search_lists::empty() {
  marks.pending.resize(0);
  nodes.resize(0);
  node_objects.resize(0);
  node_cycles.resize(0);
  stack.resize(0);
  calls.resize(0);
  hold.resize(0);
}

}  // namespace swfcore
