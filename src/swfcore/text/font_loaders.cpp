/*
 * Each handler reads a 16-bit font id and hands the rest of the tag to a font. One creates and
 * registers the font; the other two extend a font registered earlier, and log and drop the tag
 * when there is none.
 */
#include "base/bx_alloc.h"
#include "base/bx_log.h"
#include "base/ref_counted.h"
#include "swfcore/movie/font.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/stream.h"
#include "swfcore/text/text_loaders.h"

namespace swfcore {

void define_font_loader(stream* in, int tag_type, movie_definition_sub* m) {
  if (!in || !m) return;
  const int id = in->read_u16();
  smart_ptr<font> f(new (swf::MEMHINT_DEFAULT) font(m->get_player()));
  // The result of reading is not checked: a font whose tag ended early is registered too, with
  // whatever was read.
  f->read(in, tag_type, m);
  m->add_font(id, f.get_ptr());
}

void define_font_info_loader(stream* in, int tag_type, movie_definition_sub* m) {
  if (!in || !m) return;
  const int id = in->read_u16();
  font* f = m->get_font(id);
  if (!f) {
    log_error("define_font_info_loader: can't find font w/ id %d\n", id);
    return;
  }
  f->read_font_info(in, tag_type);
}

void define_font_alignzones(stream* in, int tag_type, movie_definition_sub* m) {
  if (!in || !m) return;
  const int id = in->read_u16();
  font* f = m->get_font(id);
  if (!f) {
    log_error("define_font_alignzones: can't find font w/ id %d\n", id);
    return;
  }
  f->read_font_alignzones(in, tag_type);
}

}  // namespace swfcore
