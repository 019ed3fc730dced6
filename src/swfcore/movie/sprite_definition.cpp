/*
 * Reads the tags nested in a sprite into one list of execute tags per frame and serves those lists
 * for playback. read() passes this definition to the tag loaders, which call back into
 * add_execute_tag and add_frame_name; both file what they get under m_loading_frame, which read()
 * advances at each frame end. Lookups of characters, fonts, bitmaps and sounds go to the movie
 * definition the sprite was made from, and give null without one. Calls that would define such
 * things inside a sprite are logged or asserted and store nothing.
 */
#include "swfcore/movie/sprite_definition.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/execute_tag.h"
#include "swfcore/display/character.h"
#include "swfcore/as/player.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/stream.h"
#include "swfcore/tag_loaders.h"

namespace swfcore {

namespace {

// Allocated once and not freed, so references to the shared empty list stay valid even during
// static destruction.
const movie_definition_sub::tag_list& no_tags() {
  static const movie_definition_sub::tag_list* empty = new movie_definition_sub::tag_list();
  return *empty;
}

}  // namespace

sprite_definition::sprite_definition(player* owner, movie_definition_sub* m) : movie_definition_sub(owner), m_movie_def(m) {
  if (m) return;
  // A clip made by a script: one frame with one tag that does nothing.
  m_frame_count = 1;
  // Equal to the frame count, as after a completed load, so add_execute_tag takes no further tags.
  m_loading_frame = 1;
  m_playlist.resize(1);
  m_playlist[0].push_back(new (swf::MEMHINT_DEFAULT) execute_tag);
}

// The frame lists own their tags, so each is deleted here before the lists go.
sprite_definition::~sprite_definition() {
  m_stop_loading = true;
  for (int frame = 0; frame < m_playlist.size(); ++frame) {
    tag_list& tags = m_playlist[frame];
    for (int i = 0; i < tags.size(); ++i) delete tags[i];
  }
  m_named_frames.clear();
  m_playlist.resize(0);
}

void sprite_definition::read(stream* in) {
  if (!in) return;
  const int tag_end = in->get_tag_end_position();
  m_frame_count = in->read_u16();
  // A claimed count of zero still gives one frame, so frame 0 is valid for get_playlist and
  // add_execute_tag.
  if (m_frame_count == 0) m_frame_count = 1;
  // The frame lists grow as frames are read: the count is only the tag's claim, and a
  // few bytes can claim 65535 frames.
  m_playlist.resize(0);
  while (static_cast<uint32_t>(in->get_position()) < static_cast<uint32_t>(tag_end)) {
    if (m_stop_loading) break;
    const int before = in->get_position();
    int tag_type = in->open_tag();
    const int declared_end = in->get_tag_end_position();
    // An inner tag that leaves the reader in place or reaches past the sprite would be
    // read again forever or carry the walk out of the sprite: it is not loaded.
    if (declared_end <= before || static_cast<uint32_t>(declared_end) > static_cast<uint32_t>(tag_end)) {
      log_error("error: sprite tag at %d does not fit its sprite; stopping\n", before);
      in->close_tag();
      // Puts the reader at the sprite's own end, whatever the bad inner tag declared, so that
      // parsing resumes with what follows the sprite.
      in->set_position(tag_end);
      break;
    }
    // Type 1 ends a frame and has no loader. Two placements, a type 1 and one removal put two tags
    // in list 0 and one in list 1.
    if (tag_type == 1) {
      ++m_loading_frame;
    } else {
      loader_function loader = nullptr;
      if (get_tag_loader(tag_type, &loader) && loader) {
        // Passing this instead of the movie makes the loaded tags land in the sprite's own
        // timeline.
        loader(in, tag_type, this);
      } else {
        log_msg("*** no tag loader for type %d\n", tag_type);
      }
    }
    in->close_tag();
    // Checked again on the real position, since the loop ends only if every tag moves the reader
    // forward.
    if (in->get_position() <= before) {
      log_error("error: sprite tag at %d does not move forward; stopping\n", before);
      break;
    }
  }
}

// Returns null when the player already has its maximum of live clips, so callers must cope with a
// character that was not placed.
character* sprite_definition::create_character_instance(character* parent, int id) {
  player* owner = get_player();
  BX_ASSERT(owner);
  if (!owner) return nullptr;
  if (owner->live_clips() >= player::kMaxLiveClips) {
    log_error("sprite: %d clips are alive; character %d not placed\n", owner->live_clips(), id);
    return nullptr;
  }
  return owner->create_sprite_instance(this, parent ? parent->get_root() : nullptr, parent, id);
}

int sprite_definition::get_version() const { return m_movie_def ? m_movie_def->get_version() : 0; }

float sprite_definition::get_frame_rate() const { return m_movie_def ? m_movie_def->get_frame_rate() : 0.0f; }

void sprite_definition::visit_imported_movies(import_visitor*) { BX_ASSERT(false); }

int sprite_definition::get_bitmap_info_count() const {
  BX_ASSERT(false);
  return 0;
}

bitmap_info* sprite_definition::get_bitmap_info(int) const {
  BX_ASSERT(false);
  return nullptr;
}

// Frames the sprite claims but whose tags never came are empty.
const movie_definition_sub::tag_list& sprite_definition::get_playlist(int frame) {
  BX_ASSERT(frame >= 0 && frame < m_frame_count);
  // The lists reach only to the last frame that received a tag. With 10 frames claimed and tags in
  // frames 0 and 2, there are 3 lists: frame 1 has an empty one of its own, and frames 3 to 9 get
  // the shared one.
  if (frame < 0 || frame >= m_playlist.size()) return no_tags();
  return m_playlist[frame];
}

const movie_definition_sub::tag_list& sprite_definition::get_init_actions(int) { return no_tags(); }

character_def* sprite_definition::get_exported_resource(const bx_string& name) {
  return m_movie_def ? m_movie_def->get_exported_resource(name) : nullptr;
}

character_def* sprite_definition::get_character_def(int id) {
  return m_movie_def ? m_movie_def->get_character_def(id) : nullptr;
}

// The frame pointer may be null when the caller only wants to know whether the label exists; it is
// left untouched if the label is not found.
bool sprite_definition::get_labeled_frame(const bx_stringi& label, int* frame) {
  int found = 0;
  if (!m_named_frames.get(stringi_pointer(&label), &found)) return false;
  if (frame) *frame = found;
  return true;
}

void sprite_definition::add_symbol_class(int, const bx_string&) { BX_ASSERT(false); }
void sprite_definition::add_scene(int, const bx_string&) { BX_ASSERT(false); }
void sprite_definition::add_frame_label(int, const bx_string&) { BX_ASSERT(false); }
void sprite_definition::add_abc(bx_string&, abc_def*) { BX_ASSERT(false); }

// Nothing is kept here, so a sprite nested in this one is freed when sprite_loader drops its hold.
void sprite_definition::add_character(int, character_def*) { log_error("add_character tag appears in sprite tags!\n"); }

void sprite_definition::add_font(int, font*) { log_error("add_font tag appears in sprite tags!\n"); }

font* sprite_definition::get_font(int id) { return m_movie_def ? m_movie_def->get_font(id) : nullptr; }

// Takes ownership of the tag in every case: it is either stored, to be deleted by the destructor,
// or deleted at once. Callers must not touch it afterwards unless they know its frame is in range.
void sprite_definition::add_execute_tag(execute_tag* tag) {
  BX_ASSERT(m_loading_frame >= 0 && m_loading_frame < m_frame_count);
  if (!tag) return;
  if (m_loading_frame < 0 || m_loading_frame >= m_frame_count) {
    delete tag;  // a frame past the declared count has no list
    return;
  }
  // Growing straight to the current frame also creates empty lists for frames passed without a
  // tag.
  if (m_playlist.size() <= m_loading_frame) m_playlist.resize(m_loading_frame + 1);
  m_playlist[m_loading_frame].push_back(tag);
}

void sprite_definition::add_init_action(int, execute_tag* tag) {
  log_error("sprite_definition::add_init_action called!  Ignored.\n");
  delete tag;  // not stored, and nobody else owns it
}

void sprite_definition::add_frame_name(const char* label) {
  player* owner = get_player();
  if (!owner || !label) return;
  // The map key is built from a pointer to the string, so it must point at the player's interned
  // copy and not at the caller's buffer, which frame_label_loader frees on return.
  const bx_string* interned = owner->get_const_string(bx_string(label));
  if (!interned) return;
  int old_frame = 0;
  if (m_named_frames.get(stringi_pointer(interned), &old_frame)) {
    log_error("add_frame_name(%d, '%s') -- frame name already assigned to frame %d; overriding\n", m_loading_frame,
              label, old_frame);
  }
  // A repeated label moves to the later frame: one set at frame 2 and again at frame 7 is found at
  // 7.
  m_named_frames.set(stringi_pointer(interned), m_loading_frame);
}

void sprite_definition::set_jpeg_loader(jpeg::input*) { BX_ASSERT(false); }

bitmap_character_def* sprite_definition::get_bitmap_character(int id) {
  return m_movie_def ? m_movie_def->get_bitmap_character(id) : nullptr;
}

void sprite_definition::add_bitmap_character(int, bitmap_character_def*) { log_error("add_bc appears in sprite tags!\n"); }

// Forwarding lets a start-sound tag inside a sprite find sounds defined in the movie.
sound_sample* sprite_definition::get_sound_sample(int id) {
  return m_movie_def ? m_movie_def->get_sound_sample(id) : nullptr;
}

void sprite_definition::add_sound_sample(int, sound_sample*) { log_error("add sam appears in sprite tags!\n"); }

void sprite_definition::export_resource(const bx_string&, character_def*) { log_error("can't export from sprite\n"); }

void sprite_definition::add_import(const bx_string&, int, const bx_string&) { BX_ASSERT(false); }
void sprite_definition::add_bitmap_info(bitmap_info*) { BX_ASSERT(false); }

create_bitmaps_flag sprite_definition::get_create_bitmaps() const {
  BX_ASSERT(false);
  return 0;
}

create_font_shapes_flag sprite_definition::get_create_font_shapes() const {
  BX_ASSERT(false);
  return 0;
}

void sprite_loader(stream* in, int tag_type, movie_definition_sub* m) {
  BX_ASSERT(tag_type == 39);
  if (!in || !m) return;
  // Sprites inside sprites are refused anyway; a deep nest would only exhaust the stack.
  if (in->get_open_tag_count() > 16) {
    log_error("error: sprites nested too deep; skipped\n");
    return;
  }
  int id = in->read_u16();
  sprite_definition* sprite = new (swf::MEMHINT_DEFAULT) sprite_definition(m->get_player(), m);
  // Keeps the sprite alive while it is read, and frees it at return if the definition below did
  // not take it.
  smart_ptr<sprite_definition> hold(sprite);
  sprite->read(in);
  // Registered only after its tags are read, so a lookup of this id made from inside the sprite
  // does not yet find it.
  m->add_character(id, sprite);
}

void frame_label_loader(stream* in, int, movie_definition_sub* m) {
  if (!in || !m) return;
  bx_string label;
  in->read_string(&label);
  // The label names the frame being loaded at this point, so its place among the tags matters.
  m->add_frame_name(label.c_str());
}

}  // namespace swfcore
