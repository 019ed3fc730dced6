#include "swfcore/as/gc_walk.h"

#include "swfcore/as/as_object.h"

namespace swfcore {

namespace {

typedef hash<as_object*, int, fixed_size_hash<as_object*> > index_map;

struct node {
  as_object* object;
  int index;
  int lowlink;
  bool on_stack;
  int first_edge;  // into edges
  int edge_count;
  int next_edge;   // the iteration state of the depth-first walk
};

// Iterative Tarjan over the references the objects report through alive_refs.
class cycle_finder {
 public:
  explicit cycle_finder(const int* alive_stamp) : m_alive_stamp(alive_stamp) {}
  void run(const array<as_object*>& roots) {
    for (int i = 0; i < roots.size(); ++i)
      if (roots[i] && !m_ids.get(roots[i], nullptr)) walk(roots[i]);
  }
  index_map m_component;
  array<array<as_object*>*> m_cycles;

  ~cycle_finder() {
    for (int i = 0; i < m_cycles.size(); ++i) delete m_cycles[i];
  }

 private:
  int visit(as_object* object) {
    int id = m_nodes.size();
    node n;
    n.object = object;
    n.index = n.lowlink = m_counter++;
    n.on_stack = true;
    gc_mark_list list(0);
    list.every_edge = true;
    object->alive_refs(&list);
    n.first_edge = m_edges.size();
    n.next_edge = 0;
    for (int i = 0; i < list.pending.size(); ++i) {
      as_object* held = list.pending[i];
      // Objects the mark reached stay out of the graph: their cycles are alive.
      if (m_alive_stamp && held->get_player() && held->get_alive_stamp() == *m_alive_stamp) continue;
      m_edges.push_back(held);
    }
    n.edge_count = m_edges.size() - n.first_edge;
    m_nodes.push_back(n);
    m_ids.add(object, id);
    m_stack.push_back(id);
    return id;
  }

  void walk(as_object* start) {
    array<int> calls;
    calls.push_back(visit(start));
    while (calls.size() > 0) {
      int id = calls.back();
      if (m_nodes[id].next_edge < m_nodes[id].edge_count) {
        as_object* next = m_edges[m_nodes[id].first_edge + m_nodes[id].next_edge++];
        int next_id = -1;
        if (!m_ids.get(next, &next_id)) {
          calls.push_back(visit(next));
        } else if (m_nodes[next_id].on_stack) {
          if (m_nodes[next_id].index < m_nodes[id].lowlink) m_nodes[id].lowlink = m_nodes[next_id].index;
          if (next_id == id) m_self_edge.set(next, true);
        }
        continue;
      }
      calls.pop_back();
      if (calls.size() > 0) {
        int parent = calls.back();
        if (m_nodes[id].lowlink < m_nodes[parent].lowlink) m_nodes[parent].lowlink = m_nodes[id].lowlink;
      }
      if (m_nodes[id].lowlink != m_nodes[id].index) continue;
      array<as_object*>* members = new array<as_object*>;
      int member;
      do {
        member = m_stack.back();
        m_stack.pop_back();
        m_nodes[member].on_stack = false;
        members->push_back(m_nodes[member].object);
      } while (member != id);
      if (members->size() == 1 && !m_self_edge.get((*members)[0], nullptr)) {
        delete members;
        continue;
      }
      int component_id = m_cycles.size();
      for (int i = 0; i < members->size(); ++i) m_component.set((*members)[i], component_id);
      m_cycles.push_back(members);
    }
  }

  array<node> m_nodes;
  array<as_object*> m_edges;
  array<int> m_stack;
  index_map m_ids;
  hash<as_object*, bool, fixed_size_hash<as_object*> > m_self_edge;
  int m_counter = 0;
  const int* m_alive_stamp;
};

}  // namespace

void gc_break_cycles(const array<as_object*>& garbage, const int* alive_stamp) {
  cycle_finder finder(alive_stamp);
  finder.run(garbage);
  // Every member is held while references are cut: objects outside the heap may lose
  // their last one here.
  array<smart_ptr<as_object> > hold;
  for (int c = 0; c < finder.m_cycles.size(); ++c)
    for (int i = 0; i < finder.m_cycles[c]->size(); ++i) hold.push_back(smart_ptr<as_object>((*finder.m_cycles[c])[i]));
  for (int c = 0; c < finder.m_cycles.size(); ++c) {
    const array<as_object*>& members = *finder.m_cycles[c];
    gc_clear_list list(nullptr, nullptr);
    list.component = &finder.m_component;
    list.component_id = c;
    for (int i = 0; i < members.size(); ++i) members[i]->clear_refs_step(&list);
  }
}

}  // namespace swfcore
