/*
 * Reads action blocks into tags and hands them to the movie, which owns them from then on;
 * execute() only queues a block on the clip.
 */
#include "swfcore/movie/do_action.h"

#include "base/bx_assert.h"
#include "swfcore/display/character.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/stream.h"

namespace swfcore {

void do_action::execute(character* m) {
  if (m) m->add_action_buffer(&m_buf);
}

void do_action_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(in);
  BX_ASSERT(m);
  BX_ASSERT(tag_type == 12);
  if (!in || !m) return;
  do_action* da = new (swf::MEMHINT_DEFAULT) do_action;
  da->read(in);
  m->add_execute_tag(da);
}

void do_init_action_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 59);
  if (!in || !m) return;
  // The sprite id precedes the actions in the tag, so it has to be read first.
  int sprite_id = in->read_u16();
  do_action* da = new (swf::MEMHINT_DEFAULT) do_action;
  da->read(in);
  m->add_init_action(sprite_id, da);
}

}  // namespace swfcore
