// The interfaces of a timeline definition: `movie_definition`, what a whole movie answers
// (header values, instances, textures, imports), and `movie_definition_sub`, what the tag
// loaders fill (dictionaries, frame lists, labels, exports, classes). The whole movie is
// movie_def_impl; a DefineSprite timeline is sprite_definition, which forwards most of the
// dictionary to the movie that contains it.
#pragma once

#include "base/array.h"
#include "base/bx_string.h"
#include "base/hash.h"
#include "swfcore/movie/character_def.h"

namespace swfcore {

class abc_def;
class bitmap_character_def;
class bitmap_info;
class execute_tag;
class font;
class root;
class sound_sample;
struct cxform;
struct effect;
struct matrix;

namespace jpeg {
class input;
}

typedef int create_bitmaps_flag;
typedef int create_font_shapes_flag;

class movie_definition : public character_def {
 public:

  // Called once for each distinct movie that imports are taken from.
  class import_visitor {
   public:
    virtual ~import_visitor() {}
    virtual void visit(const char* source_url) = 0;
  };

  explicit movie_definition(player* owner) : character_def(owner) {}

  void output_cached_data(bx_file* out, const cache_options& options) override = 0;
  void input_cached_data(bx_file* in) override = 0;

  virtual int get_version() const = 0;
  virtual float get_width_pixels() const = 0;
  virtual float get_height_pixels() const = 0;
  virtual int get_frame_count() const = 0;
  virtual float get_frame_rate() const = 0;
  virtual root* create_instance() = 0;
  virtual void visit_imported_movies(import_visitor* visitor) = 0;
  virtual int get_bitmap_info_count() const = 0;
  virtual bitmap_info* get_bitmap_info(int index) const = 0;
};

class movie_definition_sub : public movie_definition {
 public:
  static constexpr int class_id = AS_MOVIE_DEFINITION_SUB;
  typedef array<execute_tag*> tag_list;

  explicit movie_definition_sub(player* owner);
  ~movie_definition_sub() override;

  bool is(int id) const override { return id == AS_MOVIE_DEFINITION_SUB || character_def::is(id); }
  int get_frame_count() const override { return m_frame_count; }

  virtual const tag_list& get_playlist(int frame) = 0;
  virtual const tag_list& get_init_actions(int frame) = 0;
  virtual character_def* get_exported_resource(const bx_string& name) = 0;
  virtual character_def* get_character_def(int id) = 0;
  virtual bool get_labeled_frame(const bx_stringi& label, int* frame) = 0;
  virtual void add_symbol_class(int id, const bx_string& class_name) = 0;
  virtual void add_scene(int frame, const bx_string& name) = 0;
  virtual void add_frame_label(int frame, const bx_string& label) = 0;
  virtual void add_abc(bx_string& name, abc_def* abc) = 0;
  virtual void add_character(int id, character_def* def) = 0;
  virtual void add_font(int id, font* f) = 0;
  virtual font* get_font(int id) = 0;
  virtual void add_execute_tag(execute_tag* tag) = 0;
  virtual void add_init_action(int sprite_id, execute_tag* tag) = 0;
  virtual bool has_init_actions() = 0;
  virtual void add_frame_name(const char* label) = 0;
  virtual void set_jpeg_loader(jpeg::input* loader) = 0;
  virtual jpeg::input* get_jpeg_loader() = 0;
  virtual bitmap_character_def* get_bitmap_character(int id) = 0;
  virtual void add_bitmap_character(int id, bitmap_character_def* def) = 0;
  virtual sound_sample* get_sound_sample(int id) = 0;
  virtual void add_sound_sample(int id, sound_sample* sample) = 0;
  virtual void export_resource(const bx_string& name, character_def* def) = 0;
  virtual void add_import(const bx_string& source_url, int id, const bx_string& symbol) = 0;
  virtual void add_bitmap_info(bitmap_info* info) = 0;
  virtual create_bitmaps_flag get_create_bitmaps() const = 0;
  virtual create_font_shapes_flag get_create_font_shapes() const = 0;
  virtual bool is_multithread() const { return false; }

  int m_ss_id;
  int m_ss_format;
  int m_ss_start;
  unsigned char m_file_attributes[3];
  // What playing the tags read so far into this timeline shows at each depth that holds an
  // object: its colour transform, matrix and effect (blend mode and filters; the values
  // live in the tags, null is the identity) and its ratio. A depth without an entry is
  // empty. A placement tag keeps the state of its depth from before it, which undoing it
  // puts back.
  struct depth_state {
    const cxform* m_cxform = nullptr;
    const matrix* m_matrix = nullptr;
    const effect* m_effect = nullptr;
    uint16_t m_ratio = 0;
  };
  hash<int, depth_state> m_depth_states;
  int m_frame_count;
  int m_loading_frame;
  bool m_stop_loading;
};

}  // namespace swfcore
