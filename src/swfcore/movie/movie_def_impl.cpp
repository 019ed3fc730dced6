/*
 * Loads a SWF movie and keeps what its tags define for playback to look up. read() checks the
 * header, sets up a plain or inflating reader and lets read_tags() pass each tag to its loader,
 * which calls back into the add methods here. m_loading_frame ties the two together: ShowFrame
 * tags advance it, and loading_list() files actions and other frame tags under it. The reader
 * objects live only during the load, while the tables and frame lists last as long as the movie.
 * create_root() and create_instance() then build a stage on the finished definition.
 */
#include "swfcore/movie/movie_def_impl.h"

#include <cmath>

#include "base/buffered_file.h"
#include "base/bx_assert.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "base/jpeg.h"
#include "base/zlib_adapter.h"
#include "swfcore/movie/abc_def.h"
#include "swfcore/as/as_function.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/bitmap_info.h"
#include "swfcore/execute_tag.h"
#include "swfcore/movie/font.h"
#include "swfcore/as/player.h"
#include "swfcore/player_hooks.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/sound_sample.h"
#include "swfcore/stream.h"
#include "swfcore/tag_loaders.h"

namespace swfcore {

namespace {

// Allocated once and not destroyed, so references handed out by get_playlist() and
// get_init_actions() hold good even while statics are torn down at exit.
const movie_definition_sub::tag_list& empty_tag_list() {
  static const movie_definition_sub::tag_list* empty = new movie_definition_sub::tag_list();
  return *empty;
}

// A key already present is the file's fault, reported as the table's assertion; the later
// entry wins. It replaces the earlier one, so a file repeating one id cannot grow a chain
// that every later insertion walks.
template <class Table, class K, class V>
void add_or_replace(Table* table, const K& key, const V& value) {
  if (table->find_index(key) >= 0) {
    BX_ASSERT(false);
    table->set(key, value);
    return;
  }
  table->add(key, value);
}

// The lists hold plain pointers that the movie owns, so the tags are deleted by hand. Emptying
// each list leaves no stale pointer behind for a later pass.
void delete_tags(array<movie_definition_sub::tag_list>* lists) {
  for (int frame = 0; frame < lists->size(); ++frame) {
    movie_definition_sub::tag_list& tags = (*lists)[frame];
    for (int i = 0; i < tags.size(); ++i) delete tags[i];
    tags.resize(0);
  }
}

}  // namespace

// The frame rate of 30 stands until read() takes the header's. m_dropped_frame starts at -1, which
// is no frame's index, so the first frame whose tags are dropped gets its log line.
movie_def_impl::movie_def_impl(player* owner, create_bitmaps_flag cbf, create_font_shapes_flag cfs)
    : movie_definition_sub(owner),
      m_create_bitmaps(cbf),
      m_create_font_shapes(cfs),
      m_frame_rate(30.0f),
      m_version(0),
      m_loaded_length(0),
      m_jpeg_in(nullptr),
      m_str(nullptr),
      m_file_end_pos(0),
      m_zlib_in(nullptr),
      m_origin_in(nullptr),
      m_thread(nullptr),
      m_has_init_actions(false),
      m_debug_id{},
      m_dropped_frame(-1) {}

movie_def_impl::~movie_def_impl() {
  m_stop_loading = true;
  m_thread = nullptr;  // no loader thread is ever started
  // This has to come before the two lists are resized to 0 below: the resize discards the pointers
  // without deleting the tags.
  delete_tags(&m_playlist);
  delete_tags(&m_init_action_list);
  BX_ASSERT(m_jpeg_in == nullptr);
  delete m_jpeg_in;
  m_jpeg_in = nullptr;
  // Loading objects left only when a loader destroyed its own movie mid-read.
  release_loading_objects();

  m_frame_label.clear();
  m_scene.clear();
  m_symbol_class.clear();
  m_abc = nullptr;
  m_abc_name = "";
  m_instance = nullptr;
  m_bitmap_list.resize(0);
  m_import_source_movies.resize(0);
  m_imports.resize(0);
  m_exports.clear();
  m_named_frames.clear();
  m_init_action_list.resize(0);
  m_playlist.resize(0);
  // Clearing these tables drops the movie's own references; a sound, bitmap, font or character
  // that is still held elsewhere lives on.
  m_sound_samples.clear();
  m_bitmap_characters.clear();
  m_fonts.clear();
  m_characters.clear();
}

float movie_def_impl::get_width_pixels() const {
  // The frame rectangle is in twips, 20 to a pixel, and a part of a pixel counts as a whole one: a
  // width of 11000 gives 550, 11001 gives 550.05 and so 551.
  return std::ceil((m_frame_size.m_x_max - m_frame_size.m_x_min) / 20.0f);
}

float movie_def_impl::get_height_pixels() const {
  return std::ceil((m_frame_size.m_y_max - m_frame_size.m_y_min) / 20.0f);
}

int movie_def_impl::get_loading_frame() const {
  // Equality is allowed because the last ShowFrame moves the counter one past the last index: a
  // fully read movie of 10 frames stands at 10.
  BX_ASSERT(m_loading_frame >= 0 && m_loading_frame <= m_frame_count);
  return m_loading_frame;
}

namespace {

// Whether the file's next two bytes are a zlib stream header (deflate, a window of at most
// 32 KiB, the check bits right); the position is kept.
bool starts_zlib_stream(bx_file* file) {
  const int at = file->get_position();
  unsigned char head[2] = {0, 0};
  const int got = file->read_bytes(head, 2);
  file->set_position(at);
  if (got != 2) return false;
  // For the common header 78 9C, the low four bits of 0x78 are 8 (deflate), the high four are 7 (a
  // 32 KiB window), and 0x789C is 30876, which is 31 times 996.
  return (head[0] & 0x0F) == 8 && (head[0] >> 4) <= 7 && ((head[0] << 8) | head[1]) % 31 == 0;
}

}  // namespace

void movie_def_impl::read(bx_file* file) {
  // The movie owns the file from here on: release_loading_objects() deletes it on the refused
  // paths as well as after a full load, so the caller must not use it afterwards.
  m_origin_in = file;
  if (!file) return;
  int start = file->get_position();
  unsigned char head[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  file->read_bytes(head, 4);
  file->read_bytes(head + 4, 4);
  // The length is stored low byte first, so 10 02 00 00 means 0x210, or 528 bytes. The casts keep
  // a high last byte from being shifted into a sign bit.
  uint32_t file_length = static_cast<uint32_t>(head[4]) | (static_cast<uint32_t>(head[5]) << 8) |
                         (static_cast<uint32_t>(head[6]) << 16) | (static_cast<uint32_t>(head[7]) << 24);
  m_version = head[3];
  // The length counts from the signature, so a movie that begins partway into the file ends at
  // start plus length. The sum is unsigned because a large claim would overflow an int.
  m_file_end_pos = static_cast<int>(static_cast<uint32_t>(start) + file_length);

  bool plain = head[0] == 'F' && head[1] == 'W' && head[2] == 'S';
  bool compressed = head[0] == 'C' && head[1] == 'W' && head[2] == 'S';
  if (!plain && !compressed) {
    log_error("swfcore::movie_def_impl::read() -- file does not start with a SWF header!\n");
    release_loading_objects();
    return;
  }
  if (compressed && !starts_zlib_stream(file)) {
    // Read through the inflater, other bytes would end at once and load as an empty movie.
    log_error("swfcore::movie_def_impl::read() -- compressed movie body is not zlib data; refused\n");
    release_loading_objects();
    return;
  }
  if (compressed) {
    // Despite its name, m_zlib_in is the reader in both cases: an inflater here, a buffered file
    // for a plain movie.
    m_zlib_in = zlib_adapter::make_inflater(file);
    // The inflater's positions start at 0 with the first byte after the 8-byte header, and start
    // no longer matters: a length of 528 puts the end at 520.
    m_file_end_pos = static_cast<int>(file_length - 8);
  } else {
    m_zlib_in = get_buffered_file(file);
  }
  m_str = new (swf::MEMHINT_DEFAULT) stream(m_zlib_in, compressed);

  m_frame_size.read(m_str);
  // The rate is 8.8 fixed point: 0x1E00 is 7680 and gives 30 frames a second, 0x0C80 is 3200 and
  // gives 12.5.
  m_frame_rate = static_cast<float>(m_str->read_u16()) / 256.0f;
  m_frame_count = m_str->read_u16();
  // With a count of 0 no frame index would be valid, and loading_list() would drop every tag of
  // the movie.
  if (m_frame_count == 0) m_frame_count = 1;
  // The frame lists grow as frames are read (loading_list): the header's count is only a
  // claim, and a few bytes can claim 65535 frames.

  read_tags();
  release_loading_objects();
}

namespace {

// The line of a load that stops early: which tag (where it begins, its type, its length),
// how many bytes of the movie were left from there, and why. The header's length is taken
// unsigned, as the reader compares it: a claim past 2 GB must not overflow the count.
void log_early_stop(int at, int type, int length, int file_end, const char* reason) {
  const uint32_t left = static_cast<uint32_t>(file_end) - static_cast<uint32_t>(at);
  log_error("error: tag at %d (type %d, length %d, %u bytes left) %s; stopping\n", at, type, length, left, reason);
}

}  // namespace

// Each pass either moves forward or leaves the loop, which is what makes it end on damaged input.
// Every exit taken after open_tag() has closed the tag first.
void movie_def_impl::read_tags() {
  if (!m_str) return;
  for (;;) {
    int before = m_str->get_position();
    // Both sides are compared unsigned: an end position past 2 GB is negative as an int, and a
    // signed test would stop before the first tag.
    if (static_cast<uint32_t>(before) >= static_cast<uint32_t>(m_file_end_pos) || m_stop_loading) break;

    int tag_type = m_str->open_tag();
    // A tag whose length is negative, or reaches past the movie, would be read again
    // forever or send the reader beyond its data: it is not loaded.
    int declared_end = m_str->get_tag_end_position();
    const int length = m_str->get_last_tag_length();
    // Input that ran out (a short file, a compressed body that ended or failed) leaves
    // the reader where the tag began.
    const char* stuck = m_zlib_in && m_zlib_in->get_eof() ? "the input ended" : "does not move forward";
    if (declared_end <= before) {
      log_early_stop(before, tag_type, length, m_file_end_pos, stuck);
      m_str->close_tag();
      break;
    }
    // A tag may end exactly at the movie's end: with an end of 520, a tag reaching 520 is loaded
    // and one reaching 521 is refused.
    if (static_cast<uint32_t>(declared_end) > static_cast<uint32_t>(m_file_end_pos)) {
      log_early_stop(before, tag_type, length, m_file_end_pos, "runs past the end of the movie");
      m_str->close_tag();
      break;
    }
    // Type 1 is ShowFrame. It carries nothing to load and only closes the current frame, so the
    // tags after it are filed under the next one.
    if (tag_type == 1) {
      ++m_loading_frame;
    } else {
      loader_function loader = nullptr;
      if (get_tag_loader(tag_type, &loader) && loader) {
        loader(m_str, tag_type, this);
      } else {
        log_msg("*** no tag loader for type %d\n", tag_type);
      }
    }
    m_str->close_tag();
    int after = m_str->get_position();
    // The declared end was ahead of the start, but the reader can still fail to get there when the
    // input runs out, so the real position is checked too.
    if (after <= before) {
      log_early_stop(before, tag_type, length, m_file_end_pos,
                     m_zlib_in && m_zlib_in->get_eof() ? "the input ended" : "does not move forward");
      break;
    }
    // An End tag that lands exactly on the movie's end is not caught here: it goes on to update
    // m_loaded_length, and the test at the top of the loop then finishes the load.
    if (tag_type == 0 && after != m_file_end_pos) {
      // Zeros read where the input ran out are no End tag: the line says the input ended.
      if (m_zlib_in && m_zlib_in->get_eof()) {
        log_early_stop(before, tag_type, length, m_file_end_pos, "the input ended");
      } else {
        log_msg("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n");
      }
      break;
    }
    // Reached only by tags that passed all the checks, so after an early stop it still holds the
    // end of the last good tag.
    m_loaded_length = after;
  }
}

// Each pointer is set to null once deleted, so this can run again: the destructor calls it even
// after read() has. The source file goes last because the inflater still needs it while closing.
void movie_def_impl::release_loading_objects() {
  delete m_jpeg_in;
  m_jpeg_in = nullptr;
  delete m_zlib_in;  // an inflater hands its unread input back to the source as it closes
  m_zlib_in = nullptr;
  delete m_str;
  m_str = nullptr;
  delete m_origin_in;
  m_origin_in = nullptr;
}

root* movie_def_impl::create_root() {
  player* owner = get_player();
  BX_ASSERT(owner);
  if (!owner) return nullptr;
  root* stage = new (swf::MEMHINT_DEFAULT) root(owner, this);
  // The smart pointer holds the clip while its version is set and until the root has been given
  // it. The id -1 stands for the main timeline, which instanciate_class() maps to symbol 0.
  smart_ptr<sprite_instance> clip(owner->create_sprite_instance(this, stage, nullptr, -1));
  clip->set_member(bx_stringi("$version"), as_value(owner->get_const_string(bx_string(get_swfcore_version()))));
  stage->set_root_movie(clip.get_ptr());
  return stage;
}

// Runs the tags of frame 0 at once, so the returned stage already has its first frame's content;
// create_root() leaves them unrun.
root* movie_def_impl::create_instance() {
  root* stage = create_root();
  if (stage && stage->get_root_movie()) stage->get_root_movie()->execute_frame_tags(0, false);
  return stage;
}

// Each source url is visited once, in the order of its first import: three symbols imported from
// one movie give a single visit.
void movie_def_impl::visit_imported_movies(import_visitor* visitor) {
  if (!visitor) return;
  hash<bx_stringi, bool, stringi_hash_functor> seen;
  for (int i = 0; i < m_imports.size(); ++i) {
    bx_stringi url(m_imports[i].m_source_url);
    if (seen.find_index(url) >= 0) continue;
    seen.add(url, true);
    visitor->visit(m_imports[i].m_source_url.c_str());
  }
}

// The index is the place in the order bitmaps were added, not a character id.
bitmap_info* movie_def_impl::get_bitmap_info(int index) const {
  BX_ASSERT(index >= 0 && index < m_bitmap_list.size());
  if (index < 0 || index >= m_bitmap_list.size()) return nullptr;
  return m_bitmap_list[index].get_ptr();
}

// The clip's symbol class (the main timeline's is that of id 0) names an instance of the
// ActionScript 3 block; each of its traits becomes a member of the clip (methods as their
// method objects, slots and constants as 0), and its constructor is returned.
as_function* movie_def_impl::instanciate_class(character* ch) const {
  if (!ch) return nullptr;
  const int id = ch->get_id() == -1 ? 0 : ch->get_id();
  bx_string class_name;
  if (!m_symbol_class.get(id, &class_name)) return nullptr;
  abc_def* abc = m_abc.get_ptr();
  BX_ASSERT(abc);
  if (!abc) return nullptr;
  instance_info* inst = abc->find_instance(class_name);
  BX_ASSERT(inst);
  if (!inst) return nullptr;
  for (int i = 0; i < inst->traits.size(); ++i) {
    const traits_info* t = inst->traits[i].get_ptr();
    const bx_string* name = t ? abc->get_multiname_text(t->name) : nullptr;
    BX_ASSERT(name);
    // A trait whose name cannot be resolved is passed over, and the remaining ones still become
    // members.
    if (!name) continue;
    as_value value;
    switch (t->kind) {
      case traits_info::SLOT:
      case traits_info::CONST:
        value = as_value(0);
        break;
      case traits_info::METHOD:
      case traits_info::GETTER:
      case traits_info::SETTER: {
        as_function* method = abc->get_method(t->index);
        BX_ASSERT(method);
        if (method) value = as_value(static_cast<as_object*>(method));
        break;
      }
      default:  // class and function traits are not supported
        // Control still reaches set_member() below, so a trait of another kind makes a member
        // holding a default value.
        BX_ASSERT(false);
        break;
    }
    ch->set_member(bx_stringi(*name), value);
  }
  return abc->get_class_constructor(class_name);
}

const movie_definition_sub::tag_list& movie_def_impl::get_playlist(int frame) {
  BX_ASSERT(frame >= 0 && frame < m_frame_count);
  // The test is against the list's size because lists grow only as far as the last frame that
  // received a tag. If a header claims 10 frames and tags reached index 3, the size is 4 and frame
  // 7 gets the empty list.
  if (frame < 0 || frame >= m_playlist.size()) return empty_tag_list();  // claimed, never read: empty
  return m_playlist[frame];
}

const movie_definition_sub::tag_list& movie_def_impl::get_init_actions(int frame) {
  BX_ASSERT(frame >= 0 && frame < m_frame_count);
  // This list grows separately from the playlist, only for frames with init actions, so it is
  // often the shorter of the two.
  if (frame < 0 || frame >= m_init_action_list.size()) return empty_tag_list();
  return m_init_action_list[frame];
}

character_def* movie_def_impl::get_exported_resource(const bx_string& name) {
  smart_ptr<character_def> def;
  if (!m_exports.get(bx_stringi(name), &def)) return nullptr;
  return def.get_ptr();
}

// Returns a plain pointer without a reference for the caller. The table keeps the definition
// alive, so whoever needs it beyond the movie's life, or past a replacement of the id, must take a
// reference. The other lookups by id or export name work the same way.
character_def* movie_def_impl::get_character_def(int id) {
  smart_ptr<character_def> def;
  if (!m_characters.get(id, &def)) return nullptr;
  BX_ASSERT(def.get_ptr());
  return def.get_ptr();
}

bool movie_def_impl::get_labeled_frame(const bx_stringi& label, int* frame) {
  int found = 0;
  if (!m_named_frames.get(stringi_pointer(&label), &found)) return false;
  // A caller that only wants to know whether the label exists may pass null for frame.
  if (frame) *frame = found;
  return true;
}

void movie_def_impl::add_symbol_class(int id, const bx_string& class_name) { add_or_replace(&m_symbol_class, id, class_name); }

void movie_def_impl::add_scene(int frame, const bx_string& name) { add_or_replace(&m_scene, frame, name); }

void movie_def_impl::add_frame_label(int frame, const bx_string& label) { add_or_replace(&m_frame_label, frame, label); }

// A movie is expected to carry one block. A second trips the assertion, then takes the place of
// the first together with its name.
void movie_def_impl::add_abc(bx_string& name, abc_def* abc) {
  BX_ASSERT(m_abc == nullptr);
  m_abc = abc;
  m_abc_name = name;
}

void movie_def_impl::add_character(int id, character_def* def) {
  BX_ASSERT(def);
  add_or_replace(&m_characters, id, smart_ptr<character_def>(def));
}

void movie_def_impl::add_font(int id, font* f) {
  BX_ASSERT(f);
  add_or_replace(&m_fonts, id, smart_ptr<font>(f));
}

font* movie_def_impl::get_font(int id) {
  smart_ptr<font> f;
  if (!m_fonts.get(id, &f)) return nullptr;
  BX_ASSERT(f.get_ptr());
  return f.get_ptr();
}

// Gives the list of the frame being loaded, or null once ShowFrame tags have gone past the
// header's count. With a count of 2, tags after the second ShowFrame find m_loading_frame at 2 and
// are dropped. m_dropped_frame limits the log to one line per such frame, shared by both kinds of
// list.
movie_definition_sub::tag_list* movie_def_impl::loading_list(array<tag_list>* lists) {
  BX_ASSERT(m_loading_frame >= 0 && m_loading_frame < m_frame_count);
  if (m_loading_frame >= 0 && m_loading_frame < m_frame_count) {
    // Growing by more than one leaves empty lists for the frames in between, which had no tags of
    // this kind.
    if (lists->size() <= m_loading_frame) lists->resize(m_loading_frame + 1);
    return &(*lists)[m_loading_frame];
  }
  if (m_dropped_frame != m_loading_frame) {
    m_dropped_frame = m_loading_frame;
    log_error("error: frame %d is beyond the movie's %d frames; its tags are dropped\n", m_loading_frame,
              m_frame_count);
  }
  return nullptr;
}

// Takes ownership whether or not the tag is kept: one beyond the last frame is deleted here, so a
// loader must not touch its tag after this call.
void movie_def_impl::add_execute_tag(execute_tag* tag) {
  BX_ASSERT(tag);
  if (!tag) return;
  tag_list* list = loading_list(&m_playlist);
  if (list) {
    list->push_back(tag);
  } else {
    delete tag;
  }
}

// The sprite id is not used: init actions are kept per frame in file order, with the same
// ownership as add_execute_tag().
void movie_def_impl::add_init_action(int, execute_tag* tag) {
  BX_ASSERT(tag);
  if (!tag) return;
  m_has_init_actions = true;
  tag_list* list = loading_list(&m_init_action_list);
  if (list) {
    list->push_back(tag);
  } else {
    delete tag;
  }
}

void movie_def_impl::add_frame_name(const char* label) {
  player* owner = get_player();
  BX_ASSERT(owner);
  if (!owner || !label) return;
  // The table's key is a pointer to a string, so it must point at the player's interned copy; a
  // key made from a local string would dangle when this method returns.
  const bx_string* interned = owner->get_const_string(bx_string(label));
  if (!interned) return;
  add_or_replace(&m_named_frames, stringi_pointer(interned), m_loading_frame);
}

// The movie owns the loader and keeps it for later tags until release_loading_objects() deletes
// it.
void movie_def_impl::set_jpeg_loader(jpeg::input* loader) {
  BX_ASSERT(m_jpeg_in == nullptr);
  delete m_jpeg_in;
  m_jpeg_in = loader;
}

bitmap_character_def* movie_def_impl::get_bitmap_character(int id) {
  smart_ptr<bitmap_character_def> def;
  if (!m_bitmap_characters.get(id, &def)) return nullptr;
  BX_ASSERT(def.get_ptr());
  return def.get_ptr();
}

void movie_def_impl::add_bitmap_character(int id, bitmap_character_def* def) {
  BX_ASSERT(def);
  if (!def) return;  // the texture list needs a definition
  add_or_replace(&m_bitmap_characters, id, smart_ptr<bitmap_character_def>(def));
  // The texture list is only ever appended to, so replacing a bitmap id adds an entry and leaves
  // earlier indices unchanged.
  add_bitmap_info(def->get_bitmap_info());
}

sound_sample* movie_def_impl::get_sound_sample(int id) {
  smart_ptr<sound_sample> sample;
  if (!m_sound_samples.get(id, &sample)) return nullptr;
  BX_ASSERT(sample.get_ptr());
  return sample.get_ptr();
}

void movie_def_impl::add_sound_sample(int id, sound_sample* sample) {
  BX_ASSERT(sample);
  add_or_replace(&m_sound_samples, id, smart_ptr<sound_sample>(sample));
}

void movie_def_impl::export_resource(const bx_string& name, character_def* def) {
  // Unlike the tables filled through add_or_replace(), a repeated export name replaces the earlier
  // one without an assertion.
  m_exports.set(bx_stringi(name), def);
}

bool movie_def_impl::in_import_table(int id) const {
  for (int i = 0; i < m_imports.size(); ++i) {
    if (m_imports[i].m_character_id == id) return true;
  }
  return false;
}

// One entry is kept per imported symbol, so several may share a source url;
// visit_imported_movies() folds them.
void movie_def_impl::add_import(const bx_string& source_url, int id, const bx_string& symbol) {
  BX_ASSERT(!in_import_table(id));
  import_info info;
  info.m_source_url = source_url;
  info.m_character_id = id;
  info.m_symbol = symbol;
  m_imports.push_back(info);
}

void movie_def_impl::add_bitmap_info(bitmap_info* info) { m_bitmap_list.push_back(info); }

// Writes a three-letter mark, a version byte, then each character's 16-bit id followed by whatever
// its definition writes, and -1 as the end. No lengths are stored, so a definition must read back
// exactly the bytes it wrote, or the next id is taken from the wrong place.
void movie_def_impl::output_cached_data(bx_file* out, const cache_options& options) {
  if (!out) return;
  out->write_bytes("gsc", 3);
  unsigned char version = 6;
  out->write_bytes(&version, 1);
  for (auto it = m_characters.begin(); !it.at_end(); ++it) {
    int16_t id = static_cast<int16_t>(it->first);
    out->write_bytes(&id, 2);
    if (it->second.get_ptr()) it->second->output_cached_data(out, options);
  }
  int16_t end = -1;
  out->write_bytes(&end, 2);
}

void movie_def_impl::input_cached_data(bx_file* in) {
  if (!in) return;
  unsigned char head[4] = {0, 0, 0, 0};
  in->read_bytes(head, 4);
  if (head[0] != 'g' || head[1] != 's' || head[2] != 'c') {
    log_error("cache file does not have the correct format; skipping\n");
    return;
  }
  // This number must change together with the one output_cached_data() writes, whenever the layout
  // of any definition's data changes.
  if (head[3] != 6) {
    log_error("cached data is version %d, but we require version %d; skipping\n", head[3], 6);
    return;
  }
  while (in->get_error() == bx_file::NO_ERROR) {
    if (in->get_eof()) {
      log_error("unexpected eof reading cache file (characters); skipping\n");
      return;
    }
    int16_t id = 0;
    if (in->read_bytes(&id, 2) != 2) {
      log_error("unexpected eof reading cache file (characters); skipping\n");
      return;
    }
    if (id == -1) return;
    character_def* def = get_character_def(id);
    // Without a stored length the data of an unknown id cannot be stepped over, so the rest is
    // given up. Characters already read keep their cached data.
    if (!def) {
      log_error("sync error in cache file (reading characters)!  Skipping rest of cache data.\n");
      return;
    }
    def->input_cached_data(in);
  }
  log_error("error reading cache file (characters); skipping\n");
}

}  // namespace swfcore
