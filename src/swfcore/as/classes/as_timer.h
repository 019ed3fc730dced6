// Interval timers: setInterval builds a timer that the root advances with its own elapsed
// time at the start of every advance; once the time since its last call reaches the
// interval it calls its function (at most once per advance, the excess dropped).
//
//   var id = setInterval(f, 100, 'a');   // f('a') about every 100 ms of movie time
//   clearInterval(id);
#pragma once

#include "base/array.h"
#include "swfcore/as/as_object.h"

namespace swfcore {

class as_timer : public as_object {
 public:
  static constexpr int class_id = AS_TIMER;

  // interval_ms in milliseconds; the timer joins its root's per-frame list.
  as_timer(player* owner, const as_value& this_value, const as_value& func, double interval_ms,
           const array<as_value>& extra_args);
  ~as_timer() override;

  bool is(int id) const override { return id == AS_TIMER || id == AS_OBJECT; }
  void advance(float delta_seconds) override;
  // Leaves the root's per-frame list; nothing advances the timer afterwards.
  void clear();

  void alive_refs(gc_mark_list* list) override;
  void clear_refs_step(gc_clear_list* list) override;

  float get_interval() const { return m_interval; }
  float get_elapsed() const { return m_elapsed; }

 private:
  float m_interval;  // seconds
  as_value m_this;
  as_value m_func;
  float m_elapsed;
  array<as_value> m_args;
};

}  // namespace swfcore
