#include "swfcore/player.h"

#include "base/bx_assert.h"
#include "base/bx_timer.h"
#include "swfcore/as_object.h"
#include "swfcore/global_ctors.h"
#include "swfcore/root.h"

namespace swfcore {

player::player(player_context* context) : m_current_stamp(1), m_start_time(0), m_context(context) {
  m_global = new (swf::MEMHINT_DEFAULT) as_object(this);
  action_init();
}

player::~player() {
  clear_heap();
  m_stage = nullptr;
  m_global = nullptr;
}

void player::set_root(root* r) {
  BX_ASSERT(r);
  m_current_root = r;
}

void player::set_workdir(const char* dir) {
  BX_ASSERT(dir);
  if (dir) m_workdir = dir;
}

void player::action_init() {
  m_start_time = bx_timer::get_ticks();
  m_global->set_alive_stamp(m_current_stamp);
  m_global->m_members.set_raw_capacity(48);
  as_value object_ctor;
  object_ctor.set_as_c_function(&as_global_object_ctor);
  m_global->builtin_member("Object", object_ctor);
}

void player::clear_garbage() {
  if (m_global) m_global->this_alive();
  for (int i = m_heap.size() - 1; i >= 0; --i) {
    as_object* object = m_heap[i].get_ptr();
    if (object && object->get_alive_stamp() == m_current_stamp) continue;
    if (object && object->get_ref_count() > 1) {
      gc_visited_set visited;
      object->clear_refs(&visited, object);
    }
    // The last entry takes the slot; entries above i were already examined.
    smart_ptr<as_object> dropped = m_heap[i];
    m_heap[i] = m_heap[m_heap.size() - 1];
    m_heap.resize(m_heap.size() - 1);
  }
}

void player::clear_heap() {
  for (int i = 0; i < m_heap.size(); ++i) {
    as_object* object = m_heap[i].get_ptr();
    if (object && object->get_ref_count() > 1) {
      gc_visited_set visited;
      object->clear_refs(&visited, object);
    }
  }
  // Objects may be destroyed while the heap empties; their destructors never touch it.
  array<smart_ptr<as_object> > dropped;
  for (int i = 0; i < m_heap.size(); ++i) dropped.push_back(m_heap[i]);
  m_heap.resize(0);
  dropped.resize(0);
}

}  // namespace swfcore
