// Target changes and getURL. "FSCommand:" URLs go to the game's registered handler; every
// other URL is a loadMovie into the character the window names. Nothing here ever opens a
// browser or makes a network request.
#include <cstring>

#include "swfcore/action/action_objects.h"
#include "swfcore/display/character.h"
#include "swfcore/player_hooks.h"

namespace swfcore {

namespace {

const char kFsCommand[] = "FSCommand:";
const int kFsCommandLength = 10;

void get_url(action_run& run, const char* url, const char* window, const as_value& window_value) {
  if (std::strncmp(url, kFsCommand, kFsCommandLength) == 0) {
    fscommand_callback handler = get_fscommand_callback();
    if (!handler) return;
    character* target = run.m_env->get_target();
    smart_ptr<character> movie(target ? target->get_root_movie() : nullptr);
    handler(movie.get_ptr(), url + kFsCommandLength, window);
    return;
  }
  run.m_env->load_file(url, window_value);
}

}  // namespace

bool execute_target_action(action_run& run) {
  as_environment* env = run.m_env;
  switch (run.m_code) {
    case 0x8B: {  // set_target: a zero-terminated path
      record_string(run, 0, &run.m_scratch);
      env->set_target(as_value(run.m_scratch), run.m_entry_target);
      return true;
    }
    case 0x20: {  // set_target_exp: the path or object on top
      need_operands(run, 1);
      const as_value target = operand(run, 0);
      drop_operands(run, 1);
      env->set_target(target, run.m_entry_target);
      return true;
    }
    case 0x83: {  // get_url: the URL and the window as two zero-terminated strings
      bx_string window;
      const int window_at = record_string(run, 0, &run.m_scratch);
      record_string(run, window_at, &window);
      const bx_string url(run.m_scratch);
      get_url(run, url.c_str(), window.c_str(), as_value(window));
      return true;
    }
    case 0x9A: {  // get_url2: URL below, window on top; the flag byte is not read
      need_operands(run, 2);
      const as_value window_value = operand(run, 0);
      bx_string buffer;
      const bx_string window(window_value.to_string(&buffer));
      const bx_string url(operand(run, 1).to_string(&buffer));
      drop_operands(run, 2);
      get_url(run, url.c_str(), window.c_str(), window_value);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace swfcore
