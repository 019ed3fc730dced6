// The timeline of a movie clip: a DefineSprite tag's frames and labels, or the one empty
// frame of a clip made by a script. The loaders that fill a movie fill a sprite too: frame
// contents stay here, dictionary lookups go to the movie that contains the sprite, and
// definitions offered to a sprite are refused with a line.
#pragma once

#include "swfcore/movie/movie_definition.h"

namespace swfcore {

class sprite_definition : public movie_definition_sub {
 public:
  static constexpr int class_id = AS_SPRITE_DEFINITION;

  // With a movie: empty until read. Without one: one frame holding one tag that does nothing.
  sprite_definition(player* owner, movie_definition_sub* m);
  ~sprite_definition() override;

  bool is(int id) const override { return id == AS_SPRITE_DEFINITION || movie_definition_sub::is(id); }
  // Reads a DefineSprite body after its character id.
  void read(stream* in);
  character* create_character_instance(character* parent, int id) override;
  void output_cached_data(bx_file*, const cache_options&) override {}
  void input_cached_data(bx_file*) override {}

  int get_version() const override;
  float get_width_pixels() const override { return 1.0f; }
  float get_height_pixels() const override { return 1.0f; }
  float get_frame_rate() const override;
  root* create_instance() override { return nullptr; }
  void visit_imported_movies(import_visitor*) override;
  int get_bitmap_info_count() const override;
  bitmap_info* get_bitmap_info(int) const override;

  const tag_list& get_playlist(int frame) override;
  const tag_list& get_init_actions(int frame) override;
  character_def* get_exported_resource(const bx_string& name) override;
  character_def* get_character_def(int id) override;
  bool get_labeled_frame(const bx_stringi& label, int* frame) override;
  void add_symbol_class(int, const bx_string&) override;
  void add_scene(int, const bx_string&) override;
  void add_frame_label(int, const bx_string&) override;
  void add_abc(bx_string&, abc_def*) override;
  void add_character(int, character_def*) override;
  void add_font(int, font*) override;
  font* get_font(int id) override;
  void add_execute_tag(execute_tag* tag) override;
  void add_init_action(int, execute_tag*) override;
  bool has_init_actions() override { return false; }
  void add_frame_name(const char* label) override;
  void set_jpeg_loader(jpeg::input*) override;
  jpeg::input* get_jpeg_loader() override { return nullptr; }
  bitmap_character_def* get_bitmap_character(int id) override;
  void add_bitmap_character(int, bitmap_character_def*) override;
  sound_sample* get_sound_sample(int id) override;
  void add_sound_sample(int, sound_sample*) override;
  void export_resource(const bx_string&, character_def*) override;
  void add_import(const bx_string&, int, const bx_string&) override;
  void add_bitmap_info(bitmap_info*) override;
  create_bitmaps_flag get_create_bitmaps() const override;
  create_font_shapes_flag get_create_font_shapes() const override;

  movie_definition_sub* m_movie_def;  // not counted: the movie holds its sprites
  array<tag_list> m_playlist;
  hash<stringi_pointer, int, string_pointer_hash_functor> m_named_frames;
};

void sprite_loader(stream* in, int tag_type, movie_definition_sub* m);
void frame_label_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
