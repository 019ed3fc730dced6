// A tag of a timeline frame: replayed when a clip reaches its frame (placement, removal,
// background, actions, sounds). The base does nothing; a tag belongs to the frame list
// that received it and dies with its definition.
#pragma once

#include "base/bx_alloc.h"

namespace swfcore {

class character;

class execute_tag {
 public:
  SWF_PLAYER_ALLOCATED
  execute_tag() {}
  execute_tag(const execute_tag&) = delete;
  execute_tag& operator=(const execute_tag&) = delete;
  virtual ~execute_tag() {}
  virtual void execute(character*) {}
  virtual void execute_state(character*) {}
  virtual void execute_state_reverse(character* ch, int) { execute_state(ch); }
  virtual bool is_remove_tag() const { return false; }
  virtual bool is_action_tag() const { return false; }
  virtual int get_depth_id_of_replace_or_add_tag() const { return -1; }
  virtual int get_depth() const { return -1; }
  virtual int get_action_offset() const { return -1; }
  virtual bool is_place_tag() const { return false; }
};

}  // namespace swfcore
