#include "swfcore/as/gc_walk.h"

#include "swfcore/as/as_object.h"

namespace swfcore {

namespace {

struct node {
  as_object* object;
  int lowlink;     // the node's own index is its place in the node list
  int first_edge;  // into the edge list
  int edge_count;
  int next_edge;   // the iteration state of the depth-first walk
  int saved_slot;  // the object's collector slot before the walk
  bool on_stack;
  bool self_edge;
};

// Iterative Tarjan over the references the objects report through alive_refs. A visited
// object carries its node index in its collector slot while the walk runs, checked
// against the node list so that a slot left by anything else never passes; the walk
// gives every slot its earlier value back.
class cycle_finder {
 public:
  explicit cycle_finder(const int* alive_stamp) : m_list(0), m_alive_stamp(alive_stamp) {
    m_list.every_edge = true;
    m_cycle_starts.push_back(0);
  }
  void run(const array<as_object*>& roots) {
    m_nodes.reserve(roots.size());
    m_list.pending.reserve(roots.size());
    for (int i = 0; i < roots.size(); ++i)
      if (roots[i] && node_of(roots[i]) < 0) walk(roots[i]);
    for (int i = m_nodes.size() - 1; i >= 0; --i) m_nodes[i].object->m_gc_node = m_nodes[i].saved_slot;
    m_member_cycles.resize(m_members.size());
    for (int c = 0; c < cycle_count(); ++c)
      for (int i = m_cycle_starts[c]; i < m_cycle_starts[c + 1]; ++i) m_member_cycles[i] = c;
  }
  int cycle_count() const { return m_cycle_starts.size() - 1; }

  // The members of every cycle, one cycle after the other; cycle c spans
  // [m_cycle_starts[c], m_cycle_starts[c + 1]).
  array<as_object*> m_members;
  array<int> m_cycle_starts;
  array<int> m_member_cycles;  // the cycle of each member

 private:
  int node_of(as_object* object) const {
    const int id = object->m_gc_node;
    return id >= 0 && id < m_nodes.size() && m_nodes[id].object == object ? id : -1;
  }

  int visit(as_object* object) {
    const int id = m_nodes.size();
    node n;
    n.object = object;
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
    for (int i = n.first_edge; i < edges.size(); ++i) {
      as_object* held = edges[i];
      // Objects the mark reached stay out of the graph: their cycles are alive.
      if (m_alive_stamp && held->get_alive_stamp() == *m_alive_stamp && held->get_player()) continue;
      edges[kept++] = held;
    }
    edges.resize(kept);
    n.edge_count = kept - n.first_edge;
    m_nodes.push_back(n);
    object->m_gc_node = id;
    m_stack.push_back(id);
    return id;
  }

  void walk(as_object* start) {
    m_calls.resize(0);
    m_calls.push_back(visit(start));
    while (m_calls.size() > 0) {
      const int id = m_calls.back();
      if (m_nodes[id].next_edge < m_nodes[id].edge_count) {
        as_object* next = m_list.pending[m_nodes[id].first_edge + m_nodes[id].next_edge++];
        const int next_id = node_of(next);
        if (next_id < 0) {
          m_calls.push_back(visit(next));
        } else if (m_nodes[next_id].on_stack) {
          if (next_id < m_nodes[id].lowlink) m_nodes[id].lowlink = next_id;
          if (next_id == id) m_nodes[id].self_edge = true;
        }
        continue;
      }
      m_calls.pop_back();
      if (m_calls.size() > 0) {
        const int parent = m_calls.back();
        if (m_nodes[id].lowlink < m_nodes[parent].lowlink) m_nodes[parent].lowlink = m_nodes[id].lowlink;
      }
      if (m_nodes[id].lowlink != id) continue;
      const int first = m_members.size();
      int member;
      do {
        member = m_stack.back();
        m_stack.pop_back();
        m_nodes[member].on_stack = false;
        m_members.push_back(m_nodes[member].object);
      } while (member != id);
      if (m_members.size() - first == 1 && !m_nodes[id].self_edge) {
        m_members.resize(first);
        continue;
      }
      m_cycle_starts.push_back(m_members.size());
    }
  }

  gc_mark_list m_list;  // its list: the edges of every node, node after node
  array<node> m_nodes;
  array<int> m_stack;
  array<int> m_calls;
  const int* m_alive_stamp;
};

}  // namespace

void gc_break_cycles(const array<as_object*>& garbage, const int* alive_stamp) {
  cycle_finder finder(alive_stamp);
  finder.run(garbage);
  const array<as_object*>& members = finder.m_members;
  // Every member is held while references are cut: objects outside the heap may lose
  // their last one here.
  array<smart_ptr<as_object> > hold;
  hold.resize(members.size());
  for (int i = 0; i < members.size(); ++i) hold[i] = members[i];
  // Each member's slot names its place for the cuts; a sweep that starts while these run
  // (a destructor's) keeps and gives back the slots it uses.
  array<int> saved;
  saved.resize(members.size());
  for (int i = 0; i < members.size(); ++i) {
    saved[i] = members[i]->m_gc_node;
    members[i]->m_gc_node = -2 - i;
  }
  for (int c = 0; c < finder.cycle_count(); ++c) {
    gc_clear_list list(nullptr, nullptr);
    list.members = &members;
    list.member_cycles = &finder.m_member_cycles;
    list.component_id = c;
    for (int i = finder.m_cycle_starts[c]; i < finder.m_cycle_starts[c + 1]; ++i) members[i]->clear_refs_step(&list);
  }
  for (int i = members.size() - 1; i >= 0; --i) members[i]->m_gc_node = saved[i];
}

}  // namespace swfcore
