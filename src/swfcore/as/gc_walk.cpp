#include "swfcore/as/gc_walk.h"

#include <cstring>

#include "swfcore/as/as_object.h"

namespace swfcore {

namespace {

// How many cycle searches run on this thread: one that starts inside another (from a
// destructor) gives the slots it used their earlier values back for the outer one.
thread_local int t_running_searches = 0;

// Growing only: an array's reserve moves its elements to a fresh block even when the
// block it has is big enough.
template <class T>
void reserve_at_least(array<T>* list, int count) {
  if (list->capacity() < count) list->reserve(count);
}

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
      : m_lists(lists), m_edges(lists.marks), m_components(0) {
    m_edges.pushes = alive_stamp ? gc_mark_list::NOT_ALIVE : gc_mark_list::EVERY;
    m_edges.stamp = alive_stamp ? *alive_stamp : 0;
    reserve_at_least(&m_lists.nodes, expected);
    reserve_at_least(&m_edges.pending, expected);
    m_nested = t_running_searches++ > 0;
  }
  ~cycle_finder() {
    --t_running_searches;
    if (!m_nested) return;
    const gc_node* nodes = m_lists.nodes.data();
    const int* saved = m_lists.saved_slots.data();
    for (int i = m_lists.nodes.size() - 1; i >= 0; --i) nodes[i].object->m_gc_node = saved[i];
  }
  // Walks from the object unless an earlier walk of this search reached it.
  void add_root(as_object* root) {
    if (root && node_of(root) < 0) walk(root);
  }
  // The same for an object of the heap, which the heap holds until the search has
  // finished: a walk from it never holds it, and the search lets go of its own hold on it
  // (taken when an earlier walk reached it) as soon as the scan comes to it, while the
  // object is in the cache, since it cannot die of it.
  void add_heap_root(as_object* root) {
    int id = node_of(root);
    if (id < 0) {
      m_unheld = root;
      id = close_pair(root);
      if (id < 0) id = walk(root);
      m_unheld = nullptr;
    }
    gc_node& n = m_lists.nodes.data()[id];
    if (!n.held) return;
    n.held = false;
    --m_lists.held_count;
    root->drop_ref();
  }

 private:
  int node_of(as_object* object) const {
    const int id = object->m_gc_node;
    return static_cast<unsigned>(id) < static_cast<unsigned>(m_lists.nodes.size()) &&
                   m_lists.nodes.data()[id].object == object
               ? id
               : -1;
  }

  // The object's node, pushed onto the walk's stack.
  int visit(as_object* object, int parent) {
    const int id = make_node(object, parent, m_lists.stack.size());
    m_lists.stack.push_back(id);
    return id;
  }

  // The object reports its references straight onto the edge list, all but those that
  // stay out of the graph (objects the mark reached: their cycles are alive). The node is
  // made for the stack place given; the caller pushes it there.
  int make_node(as_object* object, int parent, int stack_place) {
    const int id = m_lists.nodes.size();
    const int first_edge = m_edges.pending.size();
    m_edges.unplaced = false;
    object->alive_refs(&m_edges);
    const int edge_end = m_edges.pending.size();
    const bool placed = !m_edges.unplaced;
    m_lists.nodes.push_back(
        gc_node{object, id, -1, first_edge, edge_end, stack_place, parent, first_edge, false, false, placed});
    if (m_nested) m_lists.saved_slots.push_back(object->m_gc_node);
    object->m_gc_node = id;
    return id;
  }

  // The nodes [first, end) of the stack form component number `component`, a cycle: its
  // objects take the component's number and are held (objects outside the heap may lose
  // their last reference here), all but the heap object the walk started from, then each
  // cuts its references to the others, from the top of the stack down.
  void cut_cycle(int first, int component) {
    const int* stack = m_lists.stack.data();
    gc_node* nodes = m_lists.nodes.data();
    const int end = m_lists.stack.size();
    for (int i = end - 1; i >= first; --i) hold(stack[i], component);
    m_cuts.nodes = nodes;
    m_cuts.node_count = m_lists.nodes.size();
    m_cuts.component_id = component;
    for (int i = end - 1; i >= first; --i) {
      const gc_node& n = nodes[stack[i]];
      if (n.placed)
        cut_placed(n);
      else
        n.object->clear_refs_step(&m_cuts);
    }
  }

  // The node joins the closed component and, unless the heap holds it through the cuts,
  // the search holds it.
  __attribute__((always_inline)) void hold(int id, int component) {
    gc_node& n = m_lists.nodes.data()[id];
    n.component = component;
    if (n.object == m_unheld) return;
    n.object->add_ref();
    n.held = true;
    ++m_lists.held_count;
    m_lists.hold.push_back(id);
  }

  // The node's references into the component, cut at the places its listing recorded,
  // as clear_refs_step would cut them: nothing has changed them since.
  void cut_placed(const gc_node& n) {
    const gc_edge* edges = m_edges.pending.data();
    for (int e = n.first_edge; e < n.edge_end; ++e) {
      if (m_cuts.cut(edges[e].object)) cut_at(edges[e].place);
    }
  }

  __attribute__((always_inline)) static void cut_at(uintptr_t place) {
    if (place & 1)
      *reinterpret_cast<smart_ptr<as_object>*>(place - 1) = nullptr;
    else
      reinterpret_cast<as_value*>(place)->cut_object();
  }

  // The node holds one reference, at a place its listing recorded.
  bool single_placed(const gc_node& n) const { return n.placed && n.edge_end - n.first_edge == 1; }

  // The commonest shape, taken without the walk's loop or its stack: the first object
  // holds only a fresh one, which holds only the first, so the two are the walk's whole
  // component, held and cut as the walk would close it (the second on top). Otherwise the
  // nodes listed go onto the stack and the walk goes on from the last, in the state the
  // loop would have left.
  int pair_step(int root) {
    gc_node* nodes = m_lists.nodes.data();
    as_object* next = single_placed(nodes[root]) ? m_edges.pending.data()[nodes[root].first_edge].object : nullptr;
    if (!next || node_of(next) >= 0) {
      m_lists.stack.push_back(root);
      return root;
    }
    ++nodes[root].next_edge;
    const int second = make_node(next, root, nodes[root].stack_place + 1);
    nodes = m_lists.nodes.data();
    gc_node& n = nodes[second];
    const gc_edge* edges = m_edges.pending.data();
    if (!single_placed(n) || edges[n.first_edge].object != nodes[root].object) {
      m_lists.stack.push_back(root);
      m_lists.stack.push_back(second);
      return second;
    }
    n.next_edge = n.edge_end;
    n.lowlink = root;
    const int component = m_components++;
    hold(second, component);
    hold(root, component);
    cut_at(edges[n.first_edge].place);
    cut_at(edges[nodes[root].first_edge].place);
    return -1;
  }

  // The node closes its component: the nodes on the stack from it up (the node alone
  // sits at the top when it closes no cycle).
  void close(gc_node& n) {
    const int first = n.stack_place;
    const int component = m_components++;
    if (m_lists.stack.size() - first > 1 || n.self_edge)
      cut_cycle(first, component);
    else
      n.component = component;
    m_lists.stack.resize(first);
  }

  // pair_step's shape, found before any listing when both objects are plain as_objects
  // (sole_listed_ref reads their references in place, without the virtual listing): the
  // start and one fresh object, each holding only the other. They get their nodes, holds
  // and cuts in the order walk and pair_step give them, but no edges: a closed
  // component's edges are never read again. Returns the start's node, or -1, having
  // changed nothing, for any other shape.
  int close_pair(as_object* start) {
    uintptr_t start_place = 0, next_place = 0;
    as_object* next = start->sole_listed_ref(m_edges, &start_place);
    if (!next || next == start || node_of(next) >= 0) return -1;
    if (next->sole_listed_ref(m_edges, &next_place) != start) return -1;
    const int edges = m_edges.pending.size();
    const int root = m_lists.nodes.size();
    const int stack_place = m_lists.stack.size();
    const int component = m_components++;
    m_lists.nodes.push_back(gc_node{start, root, component, edges, edges, stack_place, -1, edges, false, false, true});
    m_lists.nodes.push_back(
        gc_node{next, root, component, edges, edges, stack_place + 1, root, edges, false, false, true});
    if (m_nested) {
      m_lists.saved_slots.push_back(start->m_gc_node);
      m_lists.saved_slots.push_back(next->m_gc_node);
    }
    start->m_gc_node = root;
    next->m_gc_node = root + 1;
    hold(root + 1, component);
    hold(root, component);
    cut_at(next_place);
    cut_at(start_place);
    return root;
  }

  // Depth first from the object; returns its node.
  int walk(as_object* start) {
    const int root = make_node(start, -1, m_lists.stack.size());
    follow(pair_step(root));
    return root;
  }

  // The walk from the node on, until it is back above its first node. It goes back up
  // through each node's parent, so it needs no list of its own.
  void follow(int id) {
    const gc_edge* edges = m_edges.pending.data();
    while (id >= 0) {
      gc_node* nodes = m_lists.nodes.data();  // visit may move the lists
      gc_node& n = nodes[id];
      int fresh = -1;
      while (n.next_edge < n.edge_end) {
        as_object* next = edges[n.next_edge++].object;
        const int next_id = node_of(next);
        if (next_id < 0) {
          fresh = visit(next, id);
          edges = m_edges.pending.data();
          break;
        }
        if (next_id == id) n.self_edge = true;
        if (nodes[next_id].component < 0 && next_id < n.lowlink) n.lowlink = next_id;
      }
      if (fresh >= 0) {
        id = fresh;
        continue;
      }
      const int parent = n.parent;
      if (parent >= 0 && n.lowlink < nodes[parent].lowlink) nodes[parent].lowlink = n.lowlink;
      if (n.lowlink == id) close(n);
      id = parent;
    }
  }

  gc_search_lists& m_lists;
  gc_mark_list& m_edges;
  // The cuts of every cycle, one component at a time (it visits nothing: no set).
  gc_clear_list m_cuts{nullptr, nullptr};
  // The heap object the running walk started from: the heap holds it through the cuts.
  as_object* m_unheld = nullptr;
  int m_components;
  bool m_nested;
};

// Lets go of the cut cycles' objects that the search still holds, first held first, once
// it has finished. True when one of them died with it.
bool release_held(gc_search_lists* lists) {
  bool died = false;
  if (lists->held_count == 0) return false;
  lists->held_count = 0;
  for (int i = 0; i < lists->hold.size(); ++i) {
    gc_node& n = lists->nodes.data()[lists->hold.data()[i]];
    if (!n.held) continue;
    n.held = false;
    if (n.object->get_ref_count() == 1) died = true;
    n.object->drop_ref();
  }
  return died;
}

// The heap's entry i moves to the dropped list, and the last entry takes its slot.
void drop_entry(array<smart_ptr<as_object> >* heap, int i, array<smart_ptr<as_object> >* dropped) {
  const int last = heap->size() - 1;
  smart_ptr<as_object>* entries = heap->data();
  dropped->push_back(nullptr);
  dropped->back().swap(entries[i]);
  if (i != last) entries[i].swap(entries[last]);
  heap->resize(last);
}

// The same for the entries the scan found, by index from the last down, in one go: the
// references only change places, by their bytes, so none is counted up or down, and the
// heap's emptied tail is let go of at the end.
void drop_entries(const array<int>& garbage, array<smart_ptr<as_object> >* heap,
                  array<smart_ptr<as_object> >* dropped) {
  const int count = garbage.size();
  const int first = dropped->size();
  reserve_at_least(dropped, first + count);
  if (dropped->capacity() < first + count) {  // no memory: one at a time, as far as it goes
    for (int k = 0; k < count; ++k) drop_entry(heap, garbage.data()[k], dropped);
    return;
  }
  smart_ptr<as_object>* entries = heap->data();
  smart_ptr<as_object>* out = dropped->data() + first;
  int last = heap->size() - 1;
  for (int k = 0; k < count; ++k, --last) {
    const int i = garbage.data()[k];
    std::memcpy(static_cast<void*>(out + k), entries + i, sizeof(*entries));
    if (i != last) std::memcpy(static_cast<void*>(entries + i), entries + last, sizeof(*entries));
  }
  dropped->take_moved(first + count);
  heap->leave_moved(last + 1);
}

}  // namespace

void gc_break_cycles(const array<as_object*>& garbage, const int* alive_stamp) {
  lists_scope scope(nullptr);
  {
    cycle_finder finder(alive_stamp, scope.lists(), garbage.size());
    for (int i = 0; i < garbage.size(); ++i) finder.add_root(garbage[i]);
  }
  // Every cycle's objects stay held until all cycles are cut.
  release_held(&scope.lists());
}

void gc_sweep_heap(array<smart_ptr<as_object> >* heap, const int* alive_stamp, gc_search_lists* kept,
                   array<smart_ptr<as_object> >* dropped) {
  lists_scope scope(kept);
  gc_search_lists& lists = scope.lists();
  reserve_at_least(&lists.garbage, heap->size());
  {
    cycle_finder finder(alive_stamp, lists, heap->size());
    // Neither the walk nor the cuts change the heap, or the stamp or the count of an
    // object not reached yet, so each entry is tested when the scan comes to it; the sweep
    // below takes the same entries out. The garbage list has room for every entry (else
    // it grows as it goes).
    const int stamp = *alive_stamp;
    const bool roomy = lists.garbage.capacity() >= heap->size();
    int* garbage = lists.garbage.data();
    int found = 0;
    for (int i = heap->size() - 1; i >= 0; --i) {
      gc_look_ahead(heap->data(), i);
      as_object* object = heap->data()[i].get_ptr();
      if (object && object->get_alive_stamp() == stamp) continue;
      if (roomy)
        garbage[found++] = i;
      else
        lists.garbage.push_back(i);
      if (!object || object->get_ref_count() <= 1) continue;
      finder.add_heap_root(object);
    }
    if (roomy) lists.garbage.take_moved(found);
  }
  // The objects outside the heap that a cut cycle holds go only now, in the order held.
  if (!release_held(&lists)) {
    // No destructor ran, so the heap and every stamp are as the scan found them.
    drop_entries(lists.garbage, heap, dropped);
    return;
  }
  // A destructor ran: the entries are tested again as they are now.
  for (int i = heap->size() - 1; i >= 0; --i) {
    as_object* object = heap->data()[i].get_ptr();
    if (object && object->get_alive_stamp() == *alive_stamp) continue;
    drop_entry(heap, i, dropped);
  }
}

void gc_search_lists::empty() {
  marks.pending.resize(0);
  nodes.resize(0);
  saved_slots.resize(0);
  stack.resize(0);
  hold.resize(0);
  garbage.resize(0);
  held_count = 0;
}

}  // namespace swfcore
