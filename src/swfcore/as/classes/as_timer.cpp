#include "swfcore/as/classes/as_timer.h"

#include "base/bx_assert.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/gc_walk.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"

namespace swfcore {

as_timer::as_timer(player* owner, const as_value& this_value, const as_value& func, double interval_ms,
                   const array<as_value>& extra_args)
    : as_object(owner),
      m_interval(static_cast<float>(interval_ms / 1000.0)),
      m_this(this_value),
      m_func(func),
      m_elapsed(0.0f),
      m_args(extra_args) {
  if (root* r = get_root()) r->m_listener.add(this);
}

as_timer::~as_timer() {}

void as_timer::clear() {
  if (root* r = get_root()) r->m_listener.remove(this);
}

void as_timer::advance(float delta_seconds) {
  m_elapsed += delta_seconds;
  // Also false for an interval that is no number, which therefore never fires.
  if (!(m_elapsed >= m_interval)) return;
  m_elapsed = 0.0f;
  if (!m_func.is_function()) {
    assert_failed("as_timer", "advance", __LINE__);
    return;
  }
  player* owner = get_player();
  if (!owner) return;
  // The root's list holds the timer through its advance, and call_method holds the
  // function; the this value is copied, since the call keeps its address while the
  // callback may clear the timer and the collector may cut what it holds.
  const as_value this_value = m_this;
  as_environment env(owner);
  for (int i = m_args.size() - 1; i >= 0; --i) env.push(m_args[i]);
  call_method(m_func, &env, this_value, m_args.size(), env.get_top_index(), "timer");
}

void as_timer::alive_refs(gc_mark_list* list) {
  as_object::alive_refs(list);
  list->add(m_this);
  list->add(m_func);
  for (int i = 0; i < m_args.size(); ++i) list->add(m_args[i]);
}

// A reference to the object being cleared becomes the number 0; others are followed.
void as_timer::clear_refs_step(gc_clear_list* list) {
  as_object::clear_refs_step(list);
  as_value* held[] = {&m_this, &m_func};
  for (as_value* v : held) {
    if (list->cut(v->to_object())) v->set_double(0);
    else list->add(v->to_object());
  }
  for (int i = 0; i < m_args.size(); ++i) {
    if (list->cut(m_args[i].to_object())) m_args[i].set_double(0);
    else list->add(m_args[i].to_object());
  }
}

void as_global_setinterval(const fn_call& fn) {
  fn.result->set_as_object(nullptr);
  if (fn.nargs < 1) return;
  as_value this_value, func;
  int interval_index = 1;
  if (fn.arg(0).is_function()) {
    func = fn.arg(0);
  } else {
    as_object* object = fn.arg(0).to_object();
    if (!object) return;
    this_value = fn.arg(0);
    const bx_string name = fn.nargs > 1 && fn.arg(1).is_string() ? fn.arg(1).to_bx_string() : bx_string();
    if (!object->get_member(bx_stringi(name), &func)) return;
    interval_index = 2;
  }
  if (!func.is_function() || fn.nargs <= interval_index) return;
  array<as_value> extra;
  for (int i = interval_index + 1; i < fn.nargs; ++i) extra.push_back(fn.arg(i));
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_timer(fn.get_player(), this_value, func,
                                                               fn.arg(interval_index).to_number(), extra));
}

void as_global_clearinterval(const fn_call& fn) {
  if (fn.nargs != 1) return;
  if (as_timer* timer = cast_to<as_timer>(fn.arg(0).to_object())) timer->clear();
}

}  // namespace swfcore
