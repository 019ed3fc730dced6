// The frame tag of a DoAction or DoInitAction tag: its action block, handed to the clip
// that reaches the frame, which queues it and runs it later in the frame. Seeking does not
// re-run actions. The two loaders keep the blocks in the frame's playlist or init-action list.
#pragma once

#include "swfcore/as/action_buffer.h"
#include "swfcore/execute_tag.h"

namespace swfcore {

class movie_definition_sub;
class stream;

class do_action : public execute_tag {
 public:
  void read(stream* in) { m_buf.read(in); }
  void execute(character* m) override;
  bool is_action_tag() const override { return true; }
  int get_action_offset() const override { return m_buf.get_action_offset(); }

  action_buffer m_buf;
};

void do_action_loader(stream* in, int tag_type, movie_definition_sub* m);
void do_init_action_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
