// The timeline and sprite actions on the current target: frame moves, play state, gotos
// by number and label, CallFrame, duplicating and removing clips, and drags. Without a
// target the frame actions do nothing; their operands are popped all the same.
#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/action/action_objects.h"
#include "swfcore/display/character.h"
#include "swfcore/string_to_number.h"

namespace swfcore {

namespace {

// 0x9F: the frame on top; the data's first byte is the play flag.
void goto_frame_expression(action_run& run, character* target) {
  need_operands(run, 1);
  const bool play = run.m_length >= 1 && run.m_data[0] != 0;
  const as_value frame = operand(run, 0);
  drop_operands(run, 1);
  if (!target || frame.is_undefined()) return;
  bool moved = false;
  if (frame.is_string()) {
    if (target->goto_labeled_frame(bx_stringi(frame.to_string()))) {
      moved = true;
    } else {
      double number = 0;
      if (string_to_number(&number, frame.to_string())) {
        target->goto_frame(to_int32(number));
        moved = true;
      }
    }
  } else if (!std::isnan(frame.to_number())) {
    // A zero-based frame index as it stands.
    target->goto_frame(to_int32(frame.to_number()));
    moved = true;
  }
  if (moved) target->set_play_state(play ? character::PLAY : character::STOP);
}

// 0x9E: the frame (number or label) on top. The frame's blocks run nested in this run;
// frames that call each other stop at the interpreter's limit of nested runs.
void call_frame(action_run& run, character* target) {
  need_operands(run, 1);
  const as_value frame = operand(run, 0);
  drop_operands(run, 1);
  BX_ASSERT(target);
  if (target) target->call_frame_actions(frame);
}

// 0x24: source, new name, depth on top.
void duplicate_sprite(action_run& run) {
  need_operands(run, 3);
  smart_ptr<character> source(cast_to<character>(operand(run, 2).to_object()));
  bx_string buffer;
  if (!source) {
    const bx_string path(operand(run, 2).to_string(&buffer));
    source = cast_to<character>(run.m_env->get_variable(path, run.m_with_stack).to_object());
  }
  const bx_string name(operand(run, 1).to_string(&buffer));
  const int depth = operand_int32(run, 0);
  drop_operands(run, 3);
  if (source) source->clone_display_object(name, depth);
}

// 0x25: the target on top; it leaves its parent's display list when the parent is a clip.
void remove_sprite(action_run& run) {
  need_operands(run, 1);
  smart_ptr<character> ch(cast_to<character>(run.m_env->find_target(operand(run, 0))));
  drop_operands(run, 1);
  if (!ch) return;
  smart_ptr<character> parent(ch->get_parent());
  if (parent && parent->is(AS_SPRITE)) parent->remove_display_object(ch.get_ptr());
}

// 0x27: from the top: target, lock flag, constrain flag, and with the constraint the
// bottom, right, top and left edges.
void start_drag(action_run& run, character* target) {
  need_operands(run, 3);
  smart_ptr<character> ch(cast_to<character>(run.m_env->find_target(operand(run, 0))));
  if (!ch) log_error("error: start_drag of invalid target '%s'.\n", operand(run, 0).to_string());
  character::drag_state state;
  state.m_character = ch.get_ptr();
  state.m_lock_center = operand(run, 1).to_bool();
  state.m_bound = operand(run, 2).to_bool();
  if (state.m_bound) {
    need_operands(run, 7);
    state.m_bound_x0 = static_cast<float>(operand(run, 6).to_number());
    state.m_bound_y0 = static_cast<float>(operand(run, 5).to_number());
    state.m_bound_x1 = static_cast<float>(operand(run, 4).to_number());
    state.m_bound_y1 = static_cast<float>(operand(run, 3).to_number());
  }
  drop_operands(run, state.m_bound ? 7 : 3);
  smart_ptr<character> movie(target ? target->get_root_movie() : nullptr);
  BX_ASSERT(movie);
  if (movie && ch) movie->set_drag_state(state);
}

void stop_drag(character* target) {
  smart_ptr<character> movie(target ? target->get_root_movie() : nullptr);
  BX_ASSERT(movie);
  if (movie) movie->stop_drag();
}

}  // namespace

bool execute_timeline_action(action_run& run) {
  switch (run.m_code) {
    case 0x04: case 0x05: case 0x06: case 0x07: case 0x81: case 0x8C:
    case 0x9F: case 0x9E: case 0x24: case 0x25: case 0x27: case 0x28:
      break;
    default:
      return false;
  }
  smart_ptr<character> target(run.m_env->get_target());
  switch (run.m_code) {
    case 0x04:  // next_frame
      if (target) target->goto_frame(target->get_current_frame() + 1);
      return true;
    case 0x05:  // prev_frame
      if (target) target->goto_frame(target->get_current_frame() - 1);
      return true;
    case 0x06:  // play
      if (target) target->set_play_state(character::PLAY);
      return true;
    case 0x07:  // stop
      if (target) target->set_play_state(character::STOP);
      return true;
    case 0x81:  // goto_frame: a 2-byte frame index
      if (target && run.m_length >= 2) target->goto_frame(run.m_data[0] | (run.m_data[1] << 8));
      return true;
    case 0x8C: {  // goto_frame_lbl: a zero-terminated label
      record_string(run, 0, &run.m_scratch);
      if (target) target->goto_labeled_frame(bx_stringi(run.m_scratch));
      return true;
    }
    case 0x9F:
      goto_frame_expression(run, target.get_ptr());
      return true;
    case 0x9E:
      call_frame(run, target.get_ptr());
      return true;
    case 0x24:
      duplicate_sprite(run);
      return true;
    case 0x25:
      remove_sprite(run);
      return true;
    case 0x27:
      start_drag(run, target.get_ptr());
      return true;
    case 0x28:
      stop_drag(target.get_ptr());
      return true;
    default:
      return false;
  }
}

}  // namespace swfcore
