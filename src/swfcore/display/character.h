// The base of every display instance (movie clips, buttons, plain instances, text fields):
// a script object with its identity (definition id, name, parent, depth), its placement
// (matrix, colour transform, effect, morph ratio, clip depth), cached world transforms, the
// visible and need-advance flags, the game's display callback and the link to a 3D scene
// node that shows the instance on a mesh.
//
//   ch->set_const_matrix(tag_matrix);      // shared, not copied
//   ch->set_member("_x", as_value(12.5));  // own copy in the side record, 250 twips
//   const matrix& w = ch->get_world_matrix();   // refreshed from the topmost stale ancestor
//
// Placement values point at constants (the identities or a place tag's values) until a
// script or the game changes them; only then does the instance get its side record.
// Operations that only some kinds answer have the defaults listed with each one; "asserts"
// means an assertion line is logged and the neutral value returned.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "core/dimension2d.h"
#include "swfcore/as/as_object.h"
#include "swfcore/cxform.h"
#include "swfcore/effect.h"
#include "swfcore/matrix.h"

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

namespace swfcore {

class action_buffer;
class character_def;
class execute_tag;
class movie_definition;
class scene_node;
struct rect;
struct rgba;
struct swf_event;

class character;

// What a display callback receives: the instance and its world placement.
struct render_state {
  character* m_character;
  matrix m_matrix;
  cxform m_cxform;
};

typedef void (*display_callback)(render_state& state, void* user);

class character : public as_object {
 public:
  static constexpr int class_id = AS_CHARACTER;

  // The instance's class number, by which the player pools it.
  enum kind_number { KIND_BUTTON = 1, KIND_SPRITE = 2, KIND_GENERIC = 3, KIND_EDIT_TEXT = 32 };
  enum play_state { PLAY = 0, STOP = 1 };

  // What differs from the shared constants, made on first need and kept to destruction.
  struct custom {
    SWF_PLAYER_ALLOCATED
    cxform m_cxform;
    matrix m_matrix;
    effect m_effect;
    bx_string m_name;
    display_callback m_display_callback = nullptr;
    void* m_display_callback_user = nullptr;
    scene_node* m_scene_node = nullptr;
  };

  // The drag in progress; the stage holds the only live one. Bounds in movie pixels of the
  // parent's coordinates, the grab offset in twips.
  struct drag_state {
    character* m_character = nullptr;  // null: no drag
    bool m_origin_set = false;
    bool m_lock_center = false;
    bool m_bound = false;
    float m_bound_x0 = 0, m_bound_y0 = 0, m_bound_x1 = 1, m_bound_y1 = 1;
    float m_origin_x = 0, m_origin_y = 0;
  };

  character(player* owner, character* parent, int id, int kind);
  ~character() override;

  // The shared empty name, permanent, made before any player.
  static const bx_string& empty_name();

  // as_object's slots that a character replaces.
  bool is(int id) const override { return id == AS_CHARACTER || as_object::is(id); }
  bool set_member(const bx_stringi& name, const as_value& value) override;
  bool get_member(const bx_stringi& name, as_value* result) override;
  // The standard properties: true when the code was answered here.
  bool set_member(as_standard_member code, const as_value& value) override;
  bool get_member(as_standard_member code, as_value* result) override;
  void enumerate(as_environment* env) override;
  void advance(float delta_seconds) override;

  // Operations of display instances, with the defaults of a kind that has none.
  virtual void recycle(character* parent, int id);
  virtual character* get_topmost_mouse_entity(float x, float y);
  virtual bool hit_test(float x, float y);
  virtual void get_mouse_state(int* x, int* y, int* buttons);  // the parent's
  virtual bool get_track_as_menu() { return false; }
  virtual float get_pixel_scale() { return 1.0f; }
  virtual character_def* get_character(int id);
  virtual movie_definition* get_movie_definition();  // the parent's
  virtual character_def* find_exported_resource(const bx_string& name);  // the parent's
  virtual const char* call_method(const char* method_name, const char* format, ...);
  virtual const char* call_method_args(const char* method_name, const char* format, va_list args);  // asserts
  virtual bx_string call_method(const char* method_name, as_value* args, int count);                 // asserts
  virtual void set_play_state(play_state) {}
  virtual play_state get_play_state();  // asserts
  virtual bool goto_labeled_frame(const bx_stringi& label);  // asserts
  virtual execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int id);
  virtual void clear_display_objects() {}
  virtual void remove_display_object(character* ch);  // asserts
  virtual character* replace_me(character_def* def);     // asserts
  virtual character* replace_me(movie_definition* def);  // asserts
  virtual character* add_display_object(uint16_t id, const bx_string* name, const array<swf_event*>* events, int depth,
                                        bool replace_if_depth_is_occupied, const cxform* cx, const matrix* m,
                                        const effect* fx, float ratio, uint16_t clip_depth);
  virtual void move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                                   uint16_t clip_depth);
  virtual void replace_display_object(uint16_t id, const bx_string* name, int depth, const cxform* cx, const matrix* m,
                                      const effect* fx, float ratio, uint16_t clip_depth);
  virtual void replace_display_object(character* ch, const bx_string* name, int depth, const cxform* cx,
                                      const matrix* m, const effect* fx, float ratio, uint16_t clip_depth);
  virtual void remove_display_object(int depth, int id);
  virtual void execute_frame_tags(int frame, bool state_only);
  virtual void add_action_buffer(action_buffer* a);           // asserts
  virtual void do_actions(const array<action_buffer*>& a);    // asserts
  virtual character* clone_display_object(const bx_string& name, int depth);  // asserts
  virtual void remove_display_object(const bx_string& name);  // asserts
  virtual void get_drag_state(drag_state* state);             // the parent's
  virtual void set_drag_state(const drag_state& state);       // asserts
  virtual void stop_drag();                                   // asserts
  virtual void call_frame_actions(const as_value& frame);     // asserts
  virtual void set_background_color(const rgba&) {}
  virtual void set_background_alpha(float) {}
  virtual float get_background_alpha() { return 1.0f; }
  virtual void set_display_viewport(int, int, int, int) {}
  virtual void set_display_bounds(int, int, int, int) {}
  virtual void* get_userdata();                            // asserts
  virtual void set_userdata(void* data);                   // asserts
  virtual void set_variable(const char* path, const char* value);      // asserts
  virtual void set_variable(const char* path, const wchar_t* value);   // asserts
  virtual const char* get_variable(const char* path);  // asserts
  virtual void attach_display_callback(const char* path, void (*callback)(void*), void* user);  // asserts
  virtual void update_world_matrix();
  virtual void update_world_cxform();
  virtual void display() {}
  virtual float get_height();
  virtual float get_width();
  virtual void get_bound(rect* bound);
  virtual character_def* get_character_def();  // asserts
  virtual character* get_root_movie();          // the parent's
  virtual int get_current_frame() const { return -1; }
  virtual int get_frame_count() const { return -1; }
  virtual int get_loading_frame() const { return -1; }
  virtual bool has_looped() const;  // asserts
  virtual void construct() {}
  virtual bool goto_frame(int) { return false; }
  virtual bool get_accept_anim_moves() const { return true; }
  virtual void set_display_callback(display_callback callback, void* user);
  virtual bool has_keypress_event() { return false; }
  virtual bool can_handle_mouse_event() { return false; }
  virtual int get_movie_version() { return 0; }
  virtual int get_movie_width() { return 0; }
  virtual int get_movie_height() { return 0; }
  virtual float get_movie_fps() { return 0.0f; }
  virtual bool is_enabled() const { return true; }

  // Placement shared by pointer; a null value asserts and changes nothing.
  void set_const_matrix(const matrix* m);
  void set_const_cxform(const cxform* cx);
  void set_const_effect(const effect* fx);
  // An own copy in the side record.
  void set_matrix(const matrix& m);
  void set_cxform(const cxform& cx);
  // A permanent name is shared; any other is copied into the side record.
  void set_name(const bx_string& name);

  const matrix& get_matrix() const { return *m_matrix; }
  const cxform& get_cxform() const { return *m_cxform; }
  const effect& get_effect() const { return *m_effect; }
  const bx_string& get_name() const { return *m_name; }
  custom* get_custom() const { return m_custom; }
  custom* get_or_make_custom();

  const matrix& get_world_matrix();
  const cxform& get_world_cxform();
  character* get_world_matrix_root_change();
  character* get_world_cxform_root_change();

  // The caller checks that a callback is set.
  void do_display_callback();
  // Follows the mouse when this instance is the one being dragged.
  void do_mouse_drag();

  // Shows this instance on a quad of node's mesh through the node's "swfcore_render_node"
  // child, made with a size x size texture when there is none (reset empties the list of
  // an existing one first); it then draws only there and reads its mouse from the pick.
  void attach_scene_node(strova::scene::ISceneNode* node, const strova::core::dimension2d<int>& size, bool reset);
  void detach_scene_node();
  // The scene node of this instance or of its nearest ancestor that has one, or null.
  scene_node* find_scene_node();

  int get_id() const { return m_id; }
  character* get_parent() const { return m_parent.get_ptr(); }
  void set_parent(character* parent) { m_parent = parent; }
  int get_depth() const { return m_depth; }
  void set_depth(int depth) { m_depth = static_cast<uint16_t>(depth); }
  int get_clip_depth() const { return m_clip_depth; }
  void set_clip_depth(int depth) { m_clip_depth = static_cast<uint16_t>(depth); }
  float get_ratio() const { return m_ratio; }
  void set_ratio(float ratio) { m_ratio = ratio; }
  bool get_visible() const { return m_visible; }
  void set_visible(bool visible) { m_visible = visible; }
  bool get_need_advance() const { return m_need_advance; }
  void set_need_advance(bool need) { m_need_advance = need; }
  int get_kind() const { return m_kind; }
  // Still on a display list, or the root movie (no parent, id -1).
  bool is_alive() const { return m_depth != 0 || (!get_parent() && m_id == -1); }

  int m_id;
  weak_ptr<character> m_parent;
  const bx_string* m_name;
  const cxform* m_cxform;
  const matrix* m_matrix;
  const effect* m_effect;
  custom* m_custom;
  cxform m_world_cxform;
  matrix m_world_matrix;
  float m_ratio;
  uint16_t m_depth;
  uint16_t m_clip_depth;
  uint8_t m_kind;
  bool m_world_matrix_dirty;
  bool m_world_cxform_dirty;
  bool m_visible;
  bool m_has_mouse_handler;
  bool m_need_advance;

 private:
  bool get_standard_property(as_standard_member code, as_value* result);
  bool set_standard_property(as_standard_member code, const as_value& value);
  void get_target_path(bx_string* path);
  void get_local_mouse(float* x, float* y);
};

}  // namespace swfcore
