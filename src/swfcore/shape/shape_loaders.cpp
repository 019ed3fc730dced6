/*
 * Turns a shape tag into a definition registered with its movie.
 */
#include "swfcore/shape/shape_loaders.h"

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/ref_counted.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/stream.h"

namespace swfcore {

void define_shape_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 2 || tag_type == 22 || tag_type == 32 || tag_type == 83);
  if (!in || !m) return;
  const int id = in->read_u16();
  shape_character_def* def = new (swf::MEMHINT_DEFAULT) shape_character_def(m->get_player());
  // This reference covers the reading and the hand-over and ends with the function; afterwards
  // only a reference taken elsewhere keeps the shape alive.
  smart_ptr<shape_character_def> hold(def);
  def->read(in, tag_type, true, m);
  m->add_character(id, def);
}

}  // namespace swfcore
