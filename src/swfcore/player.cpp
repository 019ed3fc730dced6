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

// The garbage that something besides the heap still holds loses the references on its
// cycles; then the heap lets go. Released objects go from the last taken out to the first,
// which for objects made in a chain releases the head before its followers, one at a time.
void player::clear_garbage() {
  if (m_global) m_global->this_alive();
  array<as_object*> held;
  for (int i = m_heap.size() - 1; i >= 0; --i) {
    as_object* object = m_heap[i].get_ptr();
    if (object && object->get_alive_stamp() != m_current_stamp && object->get_ref_count() > 1) held.push_back(object);
  }
  gc_break_cycles(held, &m_current_stamp);
  array<smart_ptr<as_object> > dropped;
  for (int i = m_heap.size() - 1; i >= 0; --i) {
    as_object* object = m_heap[i].get_ptr();
    if (object && object->get_alive_stamp() == m_current_stamp) continue;
    // The last entry takes the slot; entries above i were already examined.
    dropped.push_back(m_heap[i]);
    m_heap[i] = m_heap[m_heap.size() - 1];
    m_heap.resize(m_heap.size() - 1);
  }
  release_in_reverse(&dropped);
}

void player::clear_heap() {
  array<as_object*> held;
  for (int i = 0; i < m_heap.size(); ++i) {
    as_object* object = m_heap[i].get_ptr();
    if (object && object->get_ref_count() > 1) held.push_back(object);
  }
  gc_break_cycles(held, nullptr);
  array<smart_ptr<as_object> > dropped;
  for (int i = m_heap.size() - 1; i >= 0; --i) dropped.push_back(m_heap[i]);  // released first to last
  m_heap.resize(0);
  release_in_reverse(&dropped);
}

void player::release_in_reverse(array<smart_ptr<as_object> >* dropped) {
  for (int i = dropped->size() - 1; i >= 0; --i) dropped->pop_back();
}

}  // namespace swfcore
