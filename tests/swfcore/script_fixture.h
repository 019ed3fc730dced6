// A player with the built-in tables filled, the player's log captured and every
// process-wide table, cache and the interpreter hook reset after each test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/bx_log.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/display/character.h"
#include "swfcore/as/event_id.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/standard_member.h"

namespace scripttest {

using namespace swfcore;

// One run as the observer saw it at its start, before the loop ran the bytes.
struct RecordedRun {
  int start_pc = 0;
  int exec_bytes = 0;
  bool is_function2 = false;
  int with_depth = 0;
  std::vector<std::pair<std::string, std::string>> locals;  // innermost frame, oldest first
  std::vector<std::string> registers;                       // innermost frame, register 0 first
};

inline std::vector<std::string>& errors() {
  static std::vector<std::string> s_errors;
  return s_errors;
}

inline std::vector<RecordedRun>& runs() {
  static std::vector<RecordedRun> s_runs;
  return s_runs;
}

// What a test's script body does when the hook runs it.
typedef std::function<void(action_buffer*, as_environment*, as_value*, const with_stack&)> Body;
inline Body& body() {
  static Body s_body;
  return s_body;
}

// Text of a value for comparisons: objects by kind, everything else converted.
inline std::string show(const as_value& v) {
  if (v.is_object()) return v.to_object() ? (v.is_function() ? "function" : "object") : "null";
  bx_string buffer;
  return v.to_string(&buffer).c_str();
}

inline void record_run(action_buffer* block, as_environment* env, int start_pc, int exec_bytes, as_value* retval,
                       const with_stack& with, bool is_function2) {
  RecordedRun run;
  run.start_pc = start_pc;
  run.exec_bytes = exec_bytes;
  run.is_function2 = is_function2;
  run.with_depth = with.size();
  int barrier = env->find_local(bx_string(), true);
  for (int i = barrier + 1; i < env->m_local_frames.size(); ++i)
    run.locals.emplace_back(env->m_local_frames[i].m_name.c_str(), show(env->m_local_frames[i].m_value));
  for (int i = env->m_local_register.size() - 1; i >= 0; --i) run.registers.push_back(show(env->m_local_register[i]));
  runs().push_back(run);
  if (body()) body()(block, env, retval, with);
}

inline void capture_log(bool error, const char* text) {
  if (error) errors().push_back(text);
}

// The root movie clip's stand-in: the end of the parent chain answers the root movie, the
// mouse and the drag state itself, as the root movie clip does through its stage.
class root_movie : public character {
 public:
  explicit root_movie(player* p) : character(p, nullptr, -1, KIND_SPRITE) {}
  character* get_root_movie() override { return this; }
  void get_mouse_state(int* x, int* y, int* buttons) override {
    *x = mouse_x;
    *y = mouse_y;
    *buttons = 0;
  }
  void get_drag_state(drag_state* state) override { *state = drag; }
  void set_drag_state(const drag_state& state) override { drag = state; }
  int mouse_x = 0, mouse_y = 0;
  drag_state drag;
};

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    errors().clear();
    runs().clear();
    body() = nullptr;
    register_log_callback(&capture_log);
    standard_method_map_init();
    set_action_run_observer(&record_run);
    p = new (swf::MEMHINT_DEFAULT) player(nullptr);
  }
  void TearDown() override {
    body() = nullptr;
    p = nullptr;
    set_action_run_observer(nullptr);
    set_action_budget(-1);
    clear_standard_method_map();
    clear_standard_fnames();
    clear_standard_property_map();
    clear_shared_libs();
    register_log_callback(nullptr);
  }

  as_object* object() { return new (swf::MEMHINT_DEFAULT) as_object(p.get_ptr()); }
  bool logged(const std::string& part) const {
    for (const std::string& line : errors())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  smart_ptr<player> p;
};

}  // namespace scripttest
