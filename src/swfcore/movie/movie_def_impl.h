// The parsed form of one SWF file: header values, the dictionaries of the characters,
// fonts, bitmaps and sounds its tags define, and for every frame the tags to run when the
// frame is reached. It is read once, in one piece, by the thread that asks for it, and
// only looked up afterwards; lookups return borrowed pointers.
//
//   smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(player, 0, 1));
//   m->read(file);                 // takes the file over; frame count 0: not a movie
//   m->get_playlist(0) ...
#pragma once

#include "base/array.h"
#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/movie/movie_definition.h"
#include "swfcore/rect.h"

namespace swfcore {

// One import record: a symbol of another movie stored here under a local id.
struct import_info {
  bx_string m_source_url;
  int m_character_id;
  bx_string m_symbol;
};

class movie_def_impl : public movie_definition_sub {
 public:
  static constexpr int class_id = AS_MOVIE_DEF_IMPL;

  movie_def_impl(player* owner, create_bitmaps_flag cbf, create_font_shapes_flag cfs);
  ~movie_def_impl() override;

  bool is(int id) const override { return id == AS_MOVIE_DEF_IMPL || movie_definition_sub::is(id); }

  // Reads the header and every tag; the file is released when this returns.
  void read(bx_file* file);
  void read_tags();

  int get_version() const override { return m_version; }
  float get_width_pixels() const override;
  float get_height_pixels() const override;
  float get_frame_rate() const override { return m_frame_rate; }
  void set_frame_rate(float rate) { m_frame_rate = rate; }
  int get_loading_frame() const;
  int get_file_bytes() const { return m_file_end_pos; }
  int get_loaded_bytes() const { return m_loaded_length; }
  const rect& get_frame_size() const { return m_frame_size; }

  // The stage with the main clip, which has "$version" and has run no frame yet.
  root* create_root();
  // The stage, its main clip at frame 0.
  root* create_instance() override;
  void visit_imported_movies(import_visitor* visitor) override;
  int get_bitmap_info_count() const override { return m_bitmap_list.size(); }
  bitmap_info* get_bitmap_info(int index) const override;
  void output_cached_data(bx_file* out, const cache_options& options) override;
  void input_cached_data(bx_file* in) override;
  as_function* instanciate_class(character* ch) const;
  as_function* instanciate_class(character* ch) override {
    return static_cast<const movie_def_impl*>(this)->instanciate_class(ch);
  }

  const tag_list& get_playlist(int frame) override;
  const tag_list& get_init_actions(int frame) override;
  character_def* get_exported_resource(const bx_string& name) override;
  character_def* get_character_def(int id) override;
  bool get_labeled_frame(const bx_stringi& label, int* frame) override;
  void add_symbol_class(int id, const bx_string& class_name) override;
  void add_scene(int frame, const bx_string& name) override;
  void add_frame_label(int frame, const bx_string& label) override;
  void add_abc(bx_string& name, abc_def* abc) override;
  void add_character(int id, character_def* def) override;
  void add_font(int id, font* f) override;
  font* get_font(int id) override;
  void add_execute_tag(execute_tag* tag) override;
  void add_init_action(int sprite_id, execute_tag* tag) override;
  bool has_init_actions() override { return m_has_init_actions; }
  void add_frame_name(const char* label) override;
  void set_jpeg_loader(jpeg::input* loader) override;
  jpeg::input* get_jpeg_loader() override { return m_jpeg_in; }
  bitmap_character_def* get_bitmap_character(int id) override;
  void add_bitmap_character(int id, bitmap_character_def* def) override;
  sound_sample* get_sound_sample(int id) override;
  void add_sound_sample(int id, sound_sample* sample) override;
  void export_resource(const bx_string& name, character_def* def) override;
  void add_import(const bx_string& source_url, int id, const bx_string& symbol) override;
  bool in_import_table(int id) const;
  void add_bitmap_info(bitmap_info* info) override;
  create_bitmaps_flag get_create_bitmaps() const override { return m_create_bitmaps; }
  create_font_shapes_flag get_create_font_shapes() const override { return m_create_font_shapes; }
  bool is_multithread() const override { return m_thread != nullptr; }

  hash<int, smart_ptr<character_def> > m_characters;
  hash<int, smart_ptr<font> > m_fonts;
  hash<int, smart_ptr<bitmap_character_def> > m_bitmap_characters;
  hash<int, smart_ptr<sound_sample> > m_sound_samples;
  array<tag_list> m_playlist;
  array<tag_list> m_init_action_list;
  hash<stringi_pointer, int, string_pointer_hash_functor> m_named_frames;
  hash<bx_stringi, smart_ptr<character_def>, stringi_hash_functor> m_exports;
  array<import_info> m_imports;
  array<smart_ptr<movie_definition> > m_import_source_movies;
  array<smart_ptr<bitmap_info> > m_bitmap_list;

  create_bitmaps_flag m_create_bitmaps;
  create_font_shapes_flag m_create_font_shapes;
  rect m_frame_size;
  float m_frame_rate;
  int m_version;
  int m_loaded_length;
  jpeg::input* m_jpeg_in;
  stream* m_str;
  int m_file_end_pos;
  bx_file* m_zlib_in;
  bx_file* m_origin_in;
  void* m_thread;

  smart_ptr<root> m_instance;
  bool m_has_init_actions;
  unsigned char m_debug_id[16];
  bx_string m_abc_name;
  smart_ptr<abc_def> m_abc;
  hash<int, bx_string> m_symbol_class;
  hash<int, bx_string> m_scene;
  hash<int, bx_string> m_frame_label;

 private:
  void release_loading_objects();
  // The frame a new tag of the loading frame goes to, or null past the declared frames.
  tag_list* loading_list(array<tag_list>* lists);
  int m_dropped_frame;  // the last frame past the count whose tags were dropped (logged once)
};

}  // namespace swfcore
