/*
 * Each loader reads one tag from the stream and passes what it finds to the `movie_definition_sub`
 * being loaded. Export and import work as a pair: an export stores an already defined object under
 * a name, and an import looks that name up in another movie and files the result here under a
 * local id. Objects are looked up while the tag is read, so definitions have to come before the
 * tags that refer to them. Counted lists also stop at the tag's end, whatever their count says.
 */
#include "swfcore/movie/movie_info_loaders.h"

#include <cstring>

#include "base/bx_log.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/font.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/movie/sound_sample.h"
#include "swfcore/stream.h"
#include "swfcore/movie/texture_substitution.h"

namespace swfcore {

// Compares whole segments when a separator or the terminator closes them. In "a/../b" the second
// slash closes a segment of length 2 holding two dots, so the result is true; "a..b" is one
// segment of length 4 and passes. The terminator is tested after the comparison, so a trailing
// ".." is found too.
bool has_parent_segment(const char* path) {
  const char* segment = path;
  for (const char* c = path;; ++c) {
    if (*c == '/' || *c == '\\' || *c == 0) {
      if (c - segment == 2 && segment[0] == '.' && segment[1] == '.') return true;
      if (*c == 0) return false;
      segment = c + 1;
    }
  }
}

// Null and empty URLs are refused as well, so `import_loader` reports them as failed imports
// without asking the player for a movie.
bool is_safe_import_url(const char* url) {
  if (!url || !url[0]) return false;
  if (url[0] == '/' || url[0] == '\\') return false;
  // Any ".." segment could climb out of the data folder.
  return !has_parent_segment(url);
}

void export_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  int count = in->read_u16();
  bx_string name;
  for (int i = 0; i < count; ++i) {
    if (in->get_position() >= in->get_tag_end_position()) break;
    int id = in->read_u16();
    in->read_string(&name);
    // The dictionaries are tried in a fixed order, and the first one holding the id decides what
    // is exported. An id found in none is logged and the loop goes on, since its name has already
    // been consumed.
    if (font* f = m->get_font(id)) {
      m->export_resource(name, f);
    } else if (character_def* def = m->get_character_def(id)) {
      m->export_resource(name, def);
    } else if (bitmap_character_def* bitmap = m->get_bitmap_character(id)) {
      m->export_resource(name, bitmap);
      // Substitution is keyed by the export name, so it can only happen here, where name and
      // bitmap first meet.
      substitute_bitmap_character(name.c_str(), bitmap, m);
    } else if (sound_sample* sample = m->get_sound_sample(id)) {
      m->export_resource(name, sample);
    } else {
      log_error("export error: don't know how to export resource '%s'\n", name.c_str());
    }
  }
}

void import_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  bx_string url;
  in->read_string(&url);
  int count = in->read_u16();
  player* owner = m->get_player();
  movie_definition* source = nullptr;
  // A movie names files only inside the data folder, never by absolute path or "..".
  if (owner && is_safe_import_url(url.c_str())) {
    source = owner->create_movie(url.c_str());
    // An empty work directory would only repeat the first attempt. The directory is joined to the
    // URL with no separator added, so it has to end with its own.
    if (!source && owner->get_workdir()[0]) {
      bx_string in_workdir(owner->get_workdir());
      in_workdir += url;
      source = owner->create_movie(in_workdir.c_str());
    }
  }
  movie_definition_sub* from = cast_to<movie_definition_sub>(source);
  if (!from) {
    log_error("can't import movie from url %s\n", url.c_str());
    return;
  }
  bx_string name;
  for (int i = 0; i < count; ++i) {
    if (in->get_position() >= in->get_tag_end_position()) break;
    int id = in->read_u16();
    in->read_string(&name);
    character_def* def = from->get_exported_resource(name);
    // A name the source does not export leaves its local id undefined, without a message; the
    // later records are still read.
    if (!def) continue;
    // Fonts have a dictionary of their own, so they must go through `add_font` for `get_font` to
    // find them.
    if (font* f = cast_to<font>(def)) {
      m->add_font(id, f);
    } else {
      m->add_character(id, def);
    }
  }
}

void define_scene_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  bx_string name;
  uint32_t scenes = in->read_vu32();
  for (uint32_t i = 0; i < scenes && in->get_position() < in->get_tag_end_position(); ++i) {
    int offset = static_cast<int>(in->read_vu32());
    in->read_string(&name);
    m->add_scene(offset, name);
  }
  // The label list follows the scene list directly, so its start is known only once the scenes
  // have been read in full.
  uint32_t labels = in->read_vu32();
  for (uint32_t i = 0; i < labels && in->get_position() < in->get_tag_end_position(); ++i) {
    int frame = static_cast<int>(in->read_vu32());
    in->read_string(&name);
    m->add_frame_label(frame, name);
  }
}

void symbol_class_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  int count = in->read_u16();
  bx_string name;
  for (int i = 0; i < count && in->get_position() < in->get_tag_end_position(); ++i) {
    int id = in->read_u16();
    in->read_string(&name);
    m->add_symbol_class(id, name);
  }
}

void define_file_attribute_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  int flags = in->read_u8();
  in->read_uint(24);
  m->m_file_attributes[1] = static_cast<unsigned char>((flags >> 3) & 1);  // ActionScript 3
  m->m_file_attributes[0] = static_cast<unsigned char>((flags >> 4) & 1);  // has metadata
  m->m_file_attributes[2] = static_cast<unsigned char>((flags >> 4) & 1);
}

void define_metadata_loader(stream* in, int, movie_definition_sub*) {
  if (!in) return;
  bx_string text;
  in->read_string(&text);
}

void define_enable_debugger_loader(stream* in, int tag_type, movie_definition_sub*) {
  if (!in) return;
  // Type 64 has an extra 16-bit field before the password; without this read its bytes would be
  // taken as text.
  if (tag_type == 64) in->read_u16();
  bx_string password;
  in->read_string(&password);
}

void define_debug_id_loader(stream* in, int, movie_definition_sub* m) {
  // The id bytes are a field of the whole movie, so for another kind of timeline the cast gives
  // null and nothing is read.
  movie_def_impl* movie = cast_to<movie_def_impl>(m);
  if (!in || !movie) return;
  for (int i = 0; i < 16; ++i) movie->m_debug_id[i] = in->read_u8();
}

void define_csm_textsetting_loader(stream* in, int tag_type, movie_definition_sub* m) {
  if (!in || !m) return;
  character_def* def = m->get_character_def(in->read_u16());
  // Only the id is read here; the definition reads the remaining fields from the same stream.
  if (def) def->csm_textsetting(in, tag_type);
}

void define_tabindex_loader(stream* in, int, movie_definition_sub*) {
  if (!in) return;
  in->read_u16();
  in->read_u16();
}

void define_video_loader(stream* in, int, movie_definition_sub*) {
  if (in) in->read_u16();
}

void video_loader(stream* in, int, movie_definition_sub* m) {
  if (in && m) m->get_character_def(in->read_u16());
}

void sound_stream_head_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  in->read_u8();
  int format = static_cast<int>(in->read_uint(4));
  in->read_uint(2);
  in->read_uint(1);
  in->read_uint(1);
  in->read_u16();
  // Only format 2 carries this extra signed value.
  if (format == 2) in->read_s16();
  // A streaming sound opens only through an installed sound handler; this player has
  // none, so the stream id stays -1 and its blocks are skipped.
}

void sound_stream_block_loader(stream*, int, movie_definition_sub* m) {
  if (!m || m->m_ss_id < 0) return;
  // With a stream id the blocks would go to the sound handler, which this player lacks.
}

}  // namespace swfcore
