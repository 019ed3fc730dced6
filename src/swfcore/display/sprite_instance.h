// The movie clip: the live instance of a DefineSprite timeline or of a whole movie. Each
// advance moves the clip through its frames, runs the tags of the frame it enters, queues
// the frame's action blocks and hands them, with jump, init and frame-script blocks, to
// the interpreter in their order; its display list holds, advances and draws its children.
// Jumps run forwards by replaying placements only and backwards by undoing frames.
//
//   sprite_instance* clip = player->create_sprite_instance(def, stage, parent, id);
//   clip->advance(1.0f / 30);     // first advance: construct and "onLoad", no frame move
//   clip->goto_frame(4);          // state of frame 4, its blocks run at the next advance
//
// Clips are made only by the player, which recycles pooled ones.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/hash.h"
#include "swfcore/display/character.h"
#include "swfcore/display/display_list.h"

namespace swfcore {

class as_environment;
class as_function;
class canvas;
class movie_definition_sub;
class root;

// Init action blocks waiting for the next do_init_actions, and which frames' init actions
// have been executed, one flag per frame of the definition.
struct init_action_state {
  SWF_PLAYER_ALLOCATED
  array<action_buffer*> m_actions;
  array<bool> m_frame_done;
};

// Runs each block, in order, in env.
void execute_actions(as_environment* env, const array<action_buffer*>& blocks);

class sprite_instance : public character {
 public:
  static constexpr int class_id = AS_SPRITE;
  // Goto passes run per advance before the rest waits for the next one.
  static constexpr int kMaxGotoPasses = 12;
  // Clips of damaged movies that contain themselves, directly or through others, or that
  // nest deeper than this, are not placed.
  static constexpr int kMaxNesting = 256;

  sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id);
  ~sprite_instance() override;

  bool is(int id) const override { return id == AS_SPRITE || character::is(id); }
  const char* _typeof() override { return "movieclip"; }
  character_def* get_character_def() override;
  movie_definition* get_movie_definition() override;
  movie_definition_sub* get_definition() const { return m_def.get_ptr(); }
  // The player sets these on a pooled clip before recycle.
  void set_definition(movie_definition_sub* def);
  void set_root(root* r) { m_root = r; }
  root* get_root() override { return m_root; }
  as_environment* get_environment() override;

  // Timeline
  void advance(float delta_time) override;
  void execute_frame_tags(int frame, bool state_only) override;
  void execute_frame_tags_reverse(int frame);
  void execute_remove_tags(int frame);
  execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int id) override;
  bool goto_frame(int frame) override;
  bool goto_frame(const bx_string& target);
  bool goto_labeled_frame(const bx_stringi& label) override;
  int get_frameid_from_label(const bx_stringi& label);
  void call_frame_actions(const as_value& frame_spec) override;
  void set_play_state(play_state state) override;
  play_state get_play_state() override { return static_cast<play_state>(m_play_state); }
  int get_current_frame() const override { return m_current_frame; }
  int get_frame_count() const override;
  int get_loading_frame() const override;
  void set_fps(float fps);
  int get_loaded_bytes() const;
  int get_file_bytes() const;

  // Actions
  void add_action_buffer(action_buffer* a) override;
  void do_actions();
  void do_actions(const array<action_buffer*>& a) override;
  void do_init_actions();
  void construct() override;
  void set_frame_script(int frame);
  void add_script(int frame, as_function* func);

  void recycle(character* parent, int id) override;

  // Events and members
  bool on_event(const event_id& id) override;
  void notify_set_member(const bx_stringi& name, const as_value& value) override;
  bool get_member(const bx_stringi& name, as_value* result) override;
  bool get_member(as_standard_member code, as_value* result) override;
  bool set_member(const bx_stringi& name, const as_value& value) override { return character::set_member(name, value); }
  bool set_member(as_standard_member code, const as_value& value) override;
  void enumerate(as_environment* env) override;
  void this_alive() override;

  // Mouse and hit tests; points in the parent's coordinates, twips.
  character* get_topmost_mouse_entity(float x, float y) override;
  bool can_handle_mouse_event() override;
  bool is_enabled() const override;
  bool hit_test(float x, float y) override { return hit_test(x, y, false); }
  bool hit_test(float x, float y, bool shape_flag);
  bool hit_test(character* other);
  void get_bound(rect* bound) override;

  // Script methods by name, called on the clip in its environment.
  using character::call_method;
  const char* call_method_args(const char* method_name, const char* format, va_list args) override;
  bx_string call_method(const char* method_name, as_value* args, int count) override;

  // Variables by path in the clip's environment, for the game.
  void set_variable(const char* path, const char* value) override;
  void set_variable(const char* path, const wchar_t* value) override;
  const char* get_variable(const char* path) override;
  void attach_display_callback(const char* path, display_callback callback, void* user);
  // The plain-callback form has nothing to attach.
  void attach_display_callback(const char*, void (*)(void*), void*) override {}
  bool has_keypress_event() override;
  character* get_root_movie() override;
  // The stage's mouse, pixel scale, drag and background, which the stage holds for every clip.
  void get_mouse_state(int* x, int* y, int* buttons) override;
  float get_pixel_scale() override;
  void set_background_color(const rgba& color) override;
  float get_background_alpha() override;
  void get_drag_state(drag_state* state) override;
  void set_drag_state(const drag_state& state) override;
  void stop_drag() override;
  void display() override;
  void update_world_matrix() override;
  void update_world_cxform() override;
  void clear_refs(gc_visited_set* visited, as_object* x) override;
  void alive_refs(gc_mark_list* list) override;
  void clear_refs_step(gc_clear_list* list) override;
  void dump(bx_string& indent) override;

  // Children from timeline tags
  character* add_display_object(uint16_t id, const bx_string* name, const array<swf_event*>* events, int depth,
                                bool replace_if_depth_is_occupied, const cxform* cx, const matrix* m,
                                const effect* fx, float ratio, uint16_t clip_depth) override;
  void move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                           uint16_t clip_depth) override;
  void replace_display_object(uint16_t id, const bx_string* name, int depth, const cxform* cx, const matrix* m,
                              const effect* fx, float ratio, uint16_t clip_depth) override;
  void replace_display_object(character* ch, const bx_string* name, int depth, const cxform* cx, const matrix* m,
                              const effect* fx, float ratio, uint16_t clip_depth) override;
  void remove_display_object(int depth, int id) override;
  void remove_display_object(character* ch) override;
  void remove_display_object(const bx_string& name) override;
  void clear_display_objects() override;
  int get_highest_depth() const { return m_display_list.get_highest_depth(); }
  int get_id_at_depth(int depth) const;
  character_def* get_character(int) override { return nullptr; }
  character_def* find_exported_resource(const bx_string& name) override;

  // Clip operations of scripts and the game.
  character* attach_movie(const bx_string& export_name, const bx_string& new_name, int depth);
  character* clone_display_object(const bx_string& new_name, int depth) override;
  character* add_empty_movieclip(const bx_string& name, int depth);
  // A dynamic text field of width x height pixels at (x, y) pixels, named, at the depth.
  character* create_text_field(const bx_string& name, int depth, int x, int y, int width, int height);
  // The clip's drawing canvas, made on first use above the other children.
  canvas* get_canvas();
  // The clip's one Transform object, made on the first call.
  as_object* get_transform();
  // Takes the canvas off the display list and lets it go; the next drawing makes a new one.
  void clear_canvas();
  character* replace_me(character_def* def) override;
  character* replace_me(movie_definition* def) override;

  display_list& get_display_list() { return m_display_list; }
  const array<action_buffer*>& get_action_list() const { return m_action_list; }
  const array<action_buffer*>& get_goto_frame_action_list() const { return m_goto_frame_action_list; }
  const init_action_state* get_init_action_state() const { return m_init_actions; }
  bool has_advanced() const { return m_has_advanced; }
  bool is_constructed() const { return m_constructed; }

 private:
  void loop_back_cleanup();
  // Sets the need-advance flag on this clip and every ancestor.
  void need_advance_up();
  void make_init_action_state();
  bool would_nest_forever(character_def* def, int id) const;

  smart_ptr<movie_definition_sub> m_def;
  root* m_root;
  display_list m_display_list;
  array<action_buffer*> m_action_list;
  array<action_buffer*> m_goto_frame_action_list;
  init_action_state* m_init_actions;
  as_environment* m_as_environment;
  int m_current_frame;  // wide enough for every frame of a 16-bit frame count
  int8_t m_play_state;
  bool m_has_enter_frame;
  bool m_enabled;
  bool m_constructed;
  bool m_has_advanced;
  smart_ptr<character> m_canvas;
  smart_ptr<as_object> m_transform;
  hash<int, smart_ptr<as_function> >* m_frame_scripts;
  smart_ptr<as_function> m_frame_script;
};

}  // namespace swfcore
