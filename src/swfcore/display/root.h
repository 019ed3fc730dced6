// The stage of one loaded movie: it owns the root movie clip and the movie definition, turns
// the host's elapsed time into frames at the movie's rate, runs the first frame's duties,
// ticks the objects that need time, collects the player's script garbage every 2 seconds,
// fits the movie into the screen and brackets each drawn frame on the render handler.
//
//   smart_ptr<root> stage(player->load_file("menu.swf"));
//   stage->set_display_viewport(0, 0, 480, 320);
//   stage->set_display_bounds(0, 0, 480, 320, root::SCALE_FIT);
//   per game frame: stage->advance(ms / 1000.0f, false); stage->display();
//
// Without catch-up at most one frame runs per call and the surplus time is dropped; with it
// every whole frame period that has accumulated plays. The remainder starts at one second,
// so the very first call plays a frame. The player links to its stage weakly: the owner
// holds the stage and releases it before the player.
#pragma once

#include <cstdarg>

#include "base/array.h"
#include "base/bx_mutex.h"
#include "base/bx_string.h"
#include "base/ref_counted.h"
#include "swfcore/display/character.h"
#include "swfcore/as/listener.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/rgba.h"

namespace swfcore {

class character_def;
class movie_def_impl;
class movie_definition;
class player;

// The player's engine mutex (its lock does nothing).
bx_mutex& swfcore_engine_mutex();

// What the mouse-button state machine keeps between calls; the caller fills the topmost
// entity, the machine the rest.
struct mouse_button_state {
  smart_ptr<character> m_active_entity;
  smart_ptr<character> m_topmost_entity;
  bool m_mouse_button_state_last = false;
  bool m_mouse_button_state_current = false;
  bool m_mouse_inside_entity_last = false;
};

class root : public ref_counted {
 public:
  // 0 stretches to the rectangle, 1 keeps the aspect and covers it, 2 keeps the aspect and
  // fits inside; any other value stretches.
  enum scale_mode { SCALE_STRETCH = 0, SCALE_COVER = 1, SCALE_FIT = 2 };

  // Becomes the player's current root. A stage without a definition (scripts alone) has no
  // movie to fit or to time.
  explicit root(player* owner, movie_def_impl* def = nullptr);
  ~root() override;

  // The stage's own operations, in their slot order: mouse and scale, then the movie,
  // forwarded to the root movie clip or to the definition.
  virtual void get_mouse_state(int* x, int* y, int* buttons);
  virtual float get_pixel_scale() { return m_pixel_scale; }
  virtual bool has_looped();
  virtual bool goto_labeled_frame(const bx_stringi& label);
  virtual void set_play_state(character::play_state state);
  virtual character::play_state get_play_state();
  virtual void set_variable(const char* path, const char* value);
  virtual void set_variable(const char* path, const wchar_t* value);
  virtual const char* get_variable(const char* path);
  virtual const char* call_method(const char* method_name, const char* format, ...);
  virtual const char* call_method_args(const char* method_name, const char* format, va_list args);
  virtual bx_string call_method(const char* method_name, as_value* args, int count);
  virtual void set_visible(bool visible);
  virtual bool get_visible();
  virtual void* get_userdata() { return m_userdata; }
  virtual void set_userdata(void* data) { m_userdata = data; }
  virtual void attach_display_callback(const char* path, void (*callback)(void*), void* user);
  virtual int get_movie_version();
  virtual int get_movie_width();
  virtual int get_movie_height();
  virtual float get_movie_fps() { return get_frame_rate(); }

  void set_root_movie(character* movie) { m_movie = movie; }
  character* get_root_movie() const { return m_movie.get_ptr(); }
  player* get_player() const { return m_player.get_ptr(); }
  // The stage of a movie loaded over the root movie clip; this stage keeps it alive, while
  // the player takes it as its current one.
  void set_replacement(root* stage) { m_replacement = stage; }
  root* get_replacement() const { return m_replacement.get_ptr(); }
  movie_definition* get_movie_definition();
  character_def* get_character(int id);

  // Per frame
  void advance(float delta_seconds, bool catch_up);
  void display();
  void begin_display();
  void end_display();
  void flush_buffered_text();

  // Screen placement
  void set_display_viewport(int x0, int y0, int w, int h);
  void set_display_bounds(int x0, int y0, int w, int h, int mode);
  // Puts display bounds and pixel scale back as they were saved, for a caller that borrowed
  // the stage's viewport (a scene node drawing into its texture); the "Viewport" object
  // follows when they differ from the current ones.
  void restore_display_bounds(int x0, int y0, int w, int h, float pixel_scale);
  // Screen pixels to movie pixels, in place.
  void screen_to_logical(point& p);
  // Movie twips to the projection that lands the frame on the display bounds, in place.
  void logical_to_screen(point& p);

  // Input
  void notify_mouse_state(int x, int y, int buttons);
  void notify_key_event(player* p, int key_code, bool down);
  void start_drag(character* ch, bool lock_center, bool bound, const rect& bounds);
  void stop_drag() { m_drag_state.m_character = nullptr; }
  void get_drag_state(character::drag_state* state) const { *state = m_drag_state; }
  void set_drag_state(const character::drag_state& state) { m_drag_state = state; }
  void set_active_entity(character* ch) { m_current_active_entity = ch; }
  void generate_mouse_button_events(mouse_button_state* ms);

  // More of the movie.
  float get_frame_rate();
  int get_current_frame();
  bool goto_frame(int frame);

  // Background, frame rate, flash variables
  void set_background_color(const rgba& color) { m_background_color = color; }
  const rgba& get_background_color() const { return m_background_color; }
  void set_background_alpha(float alpha);
  float get_background_alpha() const { return m_background_color.m_a / 255.0f; }
  // Rates outside 1 to 120 (or not a number) are ignored.
  void set_frame_rate(float fps);
  float get_frame_time() const { return m_frame_time; }
  // Pairs name=value separated by commas become members of the root movie, undecoded.
  void set_flash_vars(const bx_string& text);

  // Viewport and bounds as stored.
  int get_viewport_x0() const { return m_viewport_x0; }
  int get_viewport_y0() const { return m_viewport_y0; }
  int get_viewport_width() const { return m_viewport_width; }
  int get_viewport_height() const { return m_viewport_height; }
  int get_display_x0() const { return m_display_x0; }
  int get_display_y0() const { return m_display_y0; }
  int get_display_width() const { return m_display_width; }
  int get_display_height() const { return m_display_height; }
  bool is_first_frame_done() const { return m_on_event_load_called; }

  // Written by the menu front end and the edit texts.
  float m_cursor_x = 0.0f;
  float m_cursor_y = 0.0f;
  int m_active_controller = 0;
  bool m_text_buffering_enabled = false;
  bool m_flushing_text = false;
  bool m_auto_load_glyphs_enabled = false;
  smart_ptr<character> m_current_active_entity;
  // Edit texts of this frame that draw at its end, in the order met.
  array<smart_ptr<character> > m_buffered_texts;
  // Children that handle key presses, registered by the display lists that hold them.
  listener m_keypress_listener;
  // Objects advanced on every call: interval timers and clip loaders.
  listener m_listener;
  mouse_button_state m_mouse_button_state;

 private:
  // The movie's size in movie pixels from its frame rectangle (0 without a definition).
  float movie_width() const;
  float movie_height() const;
  // Quarter-turned orientations of the render handler swap the movie's axes.
  static bool turned();
  void rebuild_viewport_object();

  smart_ptr<character> m_movie;
  smart_ptr<movie_def_impl> m_def;
  smart_ptr<root> m_replacement;
  int m_viewport_x0 = 0, m_viewport_y0 = 0, m_viewport_width = 1, m_viewport_height = 1;
  int m_display_x0 = 0, m_display_y0 = 0, m_display_width = 0, m_display_height = 0;
  float m_pixel_scale = 1.0f;
  rgba m_background_color;
  int m_mouse_x = 0, m_mouse_y = 0, m_mouse_buttons = 0;
  void* m_userdata = nullptr;
  character::drag_state m_drag_state;
  bool m_on_event_load_called = false;
  float m_time_remainder = 1.0f;
  float m_frame_time = 1.0f;
  float m_gc_countdown = 0.0f;
  weak_ptr<player> m_player;
};

}  // namespace swfcore
