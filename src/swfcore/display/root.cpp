/*
 * Drives one movie on a player's stage: it turns elapsed time into frames, brackets drawing with
 * the render handler, places the movie on screen and turns mouse and key state into events. Time
 * enters through advance, which sets the flash variables and constructs the movie before its first
 * step and later runs the periodic garbage pass. Drawing goes through display, which forces that
 * first step if it has not happened yet. The viewport and display rectangles feed the coordinate
 * conversions used for drawing and for the script-visible Viewport object. Most of the remaining
 * calls forward to m_movie and return a neutral value when there is none.
 */
#include "swfcore/display/root.h"

#include <cmath>
#include <cstring>
#include <string>

#include "base/bx_assert.h"
#include "base/bx_random.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/event_id.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/render_handler.h"
#include "swfcore/display/sprite_instance.h"

namespace swfcore {

namespace {

// One mutex serves every root in the process; advance holds it while movie code runs, and
// notify_key_event holds it while key listeners run.
bx_mutex s_engine_mutex;

// Truncates towards zero; values past the int range saturate and NaN gives 0, so odd
// movie sizes never make an undefined conversion.
int truncate_to_int(float v) {
  // NaN is the one value that differs from itself, so this catches it before the comparisons
  // below, which it would all fail.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31; the next float up is 2^31 itself, which no longer
  // fits an int.
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace

bx_mutex& swfcore_engine_mutex() { return s_engine_mutex; }

// The viewport starts as the movie's own size in pixels at the origin, so the first mapping is one
// to one on an upright stage.
root::root(player* owner, movie_def_impl* def)
    : m_def(def), m_background_color(0, 0, 0, 255), m_player(owner) {
  if (m_def) {
    set_display_viewport(0, 0, truncate_to_int(m_def->get_width_pixels()), truncate_to_int(m_def->get_height_pixels()));
    m_frame_time = 1.0f / m_def->get_frame_rate();
  }
  if (owner) owner->set_root(this);
}

root::~root() {
  // The movie is released first, while this root still holds its reference to the definition.
  m_movie = nullptr;
  m_def = nullptr;
  m_replacement = nullptr;
}

movie_definition* root::get_movie_definition() { return m_def.get_ptr(); }

character_def* root::get_character(int id) {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->get_character(id) : nullptr;
}

// The frame rectangle is in twips, 20 to a pixel: 0 to 8000 gives a width of 400. Without a
// definition the size is 0, and set_display_bounds copes with the resulting non-finite ratios.
float root::movie_width() const {
  if (!m_def) return 0.0f;
  const rect& frame = m_def->get_frame_size();
  return (frame.m_x_max - frame.m_x_min) / 20.0f;
}

float root::movie_height() const {
  if (!m_def) return 0.0f;
  const rect& frame = m_def->get_frame_size();
  return (frame.m_y_max - frame.m_y_min) / 20.0f;
}

bool root::turned() {
  // Without a handler the stage is upright.
  const int o = s_render_handler ? s_render_handler->get_orientation() : 0;
  // For these two values the movie's width and height trade places in the bounds and coordinate
  // code.
  return o == 1 || o == 3;
}

// Frames

void root::advance(float delta_seconds, bool catch_up) {
  bx_mutex& mutex = swfcore_engine_mutex();
  mutex.lock();
  // Listeners and the garbage countdown see every call's time, even when no frame is due yet; the
  // movie itself moves only once a whole frame time has built up.
  m_listener.advance(delta_seconds);
  m_time_remainder += delta_seconds;
  m_gc_countdown -= delta_seconds;
  if (m_time_remainder < m_frame_time) {
    mutex.unlock();
    return;
  }
  bx_random::next_random();
  // The variables must be in place before the init actions and the construction below, so that the
  // movie's first scripts can read them.
  if (!m_on_event_load_called) {
    player* owner = m_player.get_ptr();
    BX_ASSERT(owner);
    if (owner) set_flash_vars(owner->get_flash_vars());
  }
  while (m_frame_time <= m_time_remainder) {
    // The local reference keeps the clip alive through its own step even if a script makes m_movie
    // point elsewhere; the next turn of the loop picks up whatever m_movie then holds.
    smart_ptr<character> movie(m_movie);
    BX_ASSERT(movie);
    if (!movie) break;
    if (!m_on_event_load_called) {
      if (sprite_instance* clip = cast_to<sprite_instance>(movie.get_ptr())) clip->do_init_actions();
      movie->construct();
    }
    // When catching up, each due frame is stepped by exactly one frame time. Otherwise a single
    // step receives this call's whole delta and the loop ends after it.
    movie->advance(catch_up ? m_frame_time : delta_seconds);
    // LOAD follows the first advance, so its handlers meet a movie that is already constructed and
    // stepped. The flag is set before the event goes out.
    if (!m_on_event_load_called) {
      m_on_event_load_called = true;
      movie->on_event(event_id(event_id::LOAD));
    }
    m_time_remainder -= m_frame_time;
    if (!catch_up) break;
  }
  // Mark and sweep: everything is first presumed garbage, then what the listeners and the movie
  // reach is marked alive, and the rest is cleared. Anything else that must survive has to be
  // reached from those two. The countdown is only checked on calls where a frame was due, so
  // passes are at least 2 seconds apart.
  if (m_gc_countdown <= 0.0f) {
    player* owner = m_player.get_ptr();
    BX_ASSERT(owner);
    if (owner) {
      owner->set_as_garbage();
      m_listener.alive();
      if (m_movie) m_movie->this_alive();
      owner->clear_garbage();
    }
    m_gc_countdown = 2.0f;
  }
  // Whole frames that were not played are dropped and only the fraction is kept. With a frame time
  // of 0.25 and a delta of 0.875, catching up plays three frames and leaves 0.125; without it one
  // frame plays, 0.625 remains, and this line cuts that to 0.125 as well.
  m_time_remainder = std::fmod(m_time_remainder, m_frame_time);
  mutex.unlock();
}

void root::display() {
  BX_ASSERT(m_movie);
  if (!m_movie || !m_movie->get_visible()) return;
  // A movie that has never advanced has nothing constructed to draw. One second is enough to make
  // a frame due at any rate of 1 fps or more.
  if (!m_on_event_load_called) advance(1.0f, false);
  begin_display();
  smart_ptr<character> movie(m_movie);
  if (movie) movie->display();
  // Buffered texts are drawn after the whole movie, so they land on top of it, but still before
  // the handler's frame is closed.
  flush_buffered_text();
  end_display();
}

void root::begin_display() {
  BX_ASSERT(m_def);
  point corner0, corner1;
  if (m_def) {
    const rect& frame = m_def->get_frame_size();
    corner0 = point(frame.m_x_min, frame.m_y_min);
    corner1 = point(frame.m_x_max, frame.m_y_max);
  }
  // The corners are converted even without a handler, but they are only used in the begin_display
  // call below. They stay in twips.
  logical_to_screen(corner0);
  logical_to_screen(corner1);
  if (!s_render_handler) return;
  s_render_handler->set_blend_mode(0);
  player* owner = m_player.get_ptr();
  BX_ASSERT(owner);
  if (owner) s_render_handler->set_context(owner->get_context());
  s_render_handler->begin_display(m_background_color, m_viewport_x0, m_viewport_y0, m_viewport_width,
                                  m_viewport_height, corner0.m_x, corner1.m_x, corner0.m_y, corner1.m_y);
}

void root::end_display() {
  if (!s_render_handler) return;
  s_render_handler->end_display();
  s_render_handler->set_context(nullptr);
}

void root::flush_buffered_text() {
  if (m_buffered_texts.size() == 0) return;
  m_flushing_text = true;
  // The size is read again on each turn, so a text appended while another one displays is still
  // drawn in this pass. The local reference keeps each text alive during its own display call.
  for (int i = 0; i < m_buffered_texts.size(); ++i) {
    smart_ptr<character> text(m_buffered_texts[i]);
    if (text) text->display();
  }
  m_flushing_text = false;
  for (int i = 0; i < m_buffered_texts.size(); ++i) m_buffered_texts[i] = nullptr;
  m_buffered_texts.resize(0);
}

// Screen placement

void root::set_display_viewport(int x0, int y0, int w, int h) {
  // An unchanged viewport returns before the bounds are touched, so bounds set separately through
  // set_display_bounds survive repeated calls with the same rectangle. A changed one resets them
  // to a plain stretch.
  if (x0 == m_viewport_x0 && y0 == m_viewport_y0 && w == m_viewport_width && h == m_viewport_height) return;
  m_viewport_x0 = x0;
  m_viewport_y0 = y0;
  m_viewport_width = w;
  m_viewport_height = h;
  set_display_bounds(x0, y0, w, h, SCALE_STRETCH);
}

void root::set_display_bounds(int x, int y, int w, int h, int mode) {
  const bool quarter = turned();
  const float movie_w = quarter ? movie_height() : movie_width();
  const float movie_h = quarter ? movie_width() : movie_height();
  const float sx = w / movie_w;
  const float sy = h / movie_h;
  // r compares the vertical scale with the horizontal one. A 400x300 movie in an 800x300 box has
  // sx = 2, sy = 1 and r = 0.5. SCALE_FIT then narrows w to 400 and moves x right by 200;
  // SCALE_COVER raises h to 600 and moves y up by 150.
  const float r = sy / sx;
  // A movie without an area (or a rectangle without one) has no aspect to keep.
  const bool keep_aspect = std::isfinite(r) && r > 0.0f;
  if (keep_aspect && (mode == SCALE_COVER || mode == SCALE_FIT)) {
    const bool widen = mode == SCALE_COVER ? r >= 1.0f : r < 1.0f;
    if (widen) {
      const int w2 = truncate_to_int(w * r);
      // The subtraction is done in 64 bits because w2 may have saturated at the int limit, where
      // subtracting a negative w would overflow.
      x -= static_cast<int>((static_cast<long long>(w2) - w) / 2);
      w = w2;
    } else {
      const int h2 = truncate_to_int(h / r);
      y -= static_cast<int>((static_cast<long long>(h2) - h) / 2);
      h = h2;
    }
  }
  // The comparison comes after the aspect correction, so it is the final rectangle that decides
  // whether the Viewport object needs rebuilding.
  if (x == m_display_x0 && y == m_display_y0 && w == m_display_width && h == m_display_height) return;
  m_display_x0 = x;
  m_display_y0 = y;
  m_display_width = w;
  m_display_height = h;
  // The larger of the two axis scales wins; a movie without an area gives no finite scale and
  // falls back to 1.
  const float scale = std::fmax(w / movie_w, h / movie_h);
  m_pixel_scale = std::isfinite(scale) ? scale : 1.0f;
  rebuild_viewport_object();
}

void root::restore_display_bounds(int x0, int y0, int w, int h, float pixel_scale) {
  // Takes bounds and scale as final values, with no aspect correction and no recomputed scale, so
  // a rectangle that was already fitted is not fitted twice.
  const bool same = x0 == m_display_x0 && y0 == m_display_y0 && w == m_display_width && h == m_display_height &&
                    pixel_scale == m_pixel_scale;
  m_display_x0 = x0;
  m_display_y0 = y0;
  m_display_width = w;
  m_display_height = h;
  m_pixel_scale = pixel_scale;
  if (!same) rebuild_viewport_object();
}

void root::rebuild_viewport_object() {
  player* owner = m_player.get_ptr();
  // Without a player or its global object there is nowhere to publish the rectangle, so the call
  // does nothing.
  if (!owner || !owner->get_global()) return;
  // The two points are the screen origin and the viewport's far corner, converted to movie pixels.
  // Scripts thus see which part of the movie's plane the screen covers, which can start below 0
  // when the movie is inset.
  point p0(0.0f, 0.0f);
  point p1(static_cast<float>(m_viewport_x0 + m_viewport_width), static_cast<float>(m_viewport_y0 + m_viewport_height));
  screen_to_logical(p0);
  screen_to_logical(p1);
  smart_ptr<as_object> viewport(new (swf::MEMHINT_DEFAULT) as_object(owner));
  viewport->set_member(bx_stringi("xMin"), as_value(p0.m_x));
  viewport->set_member(bx_stringi("yMin"), as_value(p0.m_y));
  viewport->set_member(bx_stringi("xMax"), as_value(p1.m_x));
  viewport->set_member(bx_stringi("yMax"), as_value(p1.m_y));
  owner->get_global()->set_member(bx_stringi("Viewport"), as_value(viewport.get_ptr()));
}

// Screen pixels to movie pixels: subtract the display origin, then divide by the scale. With W =
// 400 and a display 800 wide at x = 100, screen x 500 becomes (500 - 100) / 2 = 200. On a turned
// stage the movie's width runs along the display's height, so the axes swap their divisors.
void root::screen_to_logical(point& p) {
  const float bx = static_cast<float>(m_display_x0), by = static_cast<float>(m_display_y0);
  const float bw = static_cast<float>(m_display_width), bh = static_cast<float>(m_display_height);
  const float W = movie_width(), H = movie_height();
  if (turned()) {
    const float x = p.m_x, y = p.m_y;
    p.m_x = (x - by) / (bh / W);
    p.m_y = (y - bx) / (bw / H);
  } else {
    p.m_x = (p.m_x - bx) / (bw / W);
    p.m_y = (p.m_y - by) / (bh / H);
  }
}

// Works in twips on both sides, hence the factor 20 on the pixel offsets; it yields the logical
// range that must fill the viewport. For a 400 wide movie shown 400 wide at x = 200 in an 800 wide
// viewport, 0 becomes -4000 and 8000 becomes 12000: 800 pixels, with the movie in the middle 400.
// When display and viewport coincide at the origin, points are unchanged.
void root::logical_to_screen(point& p) {
  const float bx = static_cast<float>(m_display_x0), by = static_cast<float>(m_display_y0);
  const float bw = static_cast<float>(m_display_width), bh = static_cast<float>(m_display_height);
  const float vw = static_cast<float>(m_viewport_width), vh = static_cast<float>(m_viewport_height);
  const float W = movie_width(), H = movie_height();
  if (turned()) {
    p.m_x = (vh / bh) * p.m_x - 20.0f * by / (bh / W);
    p.m_y = (vw / bw) * p.m_y - 20.0f * bx / (bw / H);
  } else {
    p.m_x = (vw / bw) * p.m_x - 20.0f * bx / (bw / W);
    p.m_y = (vh / bh) * p.m_y - 20.0f * by / (bh / H);
  }
}

// Input

void root::notify_mouse_state(int x, int y, int buttons) {
  m_mouse_x = x;
  m_mouse_y = y;
  m_mouse_buttons = buttons;
}

void root::get_mouse_state(int* x, int* y, int* buttons) {
  BX_ASSERT(x && y && buttons);
  if (x) *x = m_mouse_x;
  if (y) *y = m_mouse_y;
  if (buttons) *buttons = m_mouse_buttons;
}

void root::notify_key_event(player* p, int key_code, bool down) {
  bx_mutex& mutex = swfcore_engine_mutex();
  mutex.lock();
  BX_ASSERT(p);
  // The key object is updated before the listeners run, so they can already query the new state.
  // Releases update it too but send no KEY_PRESS.
  if (p) p->notify_key_object(key_code, down);
  if (down) m_keypress_listener.notify(event_id(event_id::KEY_PRESS, key_code));
  mutex.unlock();
}

void root::start_drag(character* ch, bool lock_center, bool bound, const rect& bounds) {
  // Only one drag exists at a time, so a running one is ended before its state is overwritten.
  if (m_drag_state.m_character) stop_drag();
  m_drag_state.m_character = ch;
  m_drag_state.m_origin_set = false;
  m_drag_state.m_lock_center = lock_center;
  m_drag_state.m_bound = bound;
  m_drag_state.m_bound_x0 = bounds.m_x_min;
  m_drag_state.m_bound_y0 = bounds.m_y_min;
  m_drag_state.m_bound_x1 = bounds.m_x_max;
  m_drag_state.m_bound_y1 = bounds.m_y_max;
  // The display lists advance only children that ask for it, up to the root movie.
  character* movie = m_movie.get_ptr();
  // Every ancestor needs the flag as well: a parent that is not advanced would never reach the
  // dragged child. The walk ends at the root movie, or at the top of the chain if the character is
  // not below it.
  for (character* c = ch; c; c = c->get_parent()) {
    c->set_need_advance(true);
    if (c == movie) break;
  }
}

void root::generate_mouse_button_events(mouse_button_state* ms) {
  BX_ASSERT(ms);
  if (!ms) return;
  // Local references keep both entities alive while their handlers run; the results are written
  // back to the state only at the end.
  smart_ptr<character> active(ms->m_active_entity);
  smart_ptr<character> topmost(ms->m_topmost_entity);

  if (s_render_handler) {
    const bool handles = active && active->can_handle_mouse_event();
    s_render_handler->set_cursor(handles ? render_handler::ACTIVE_CURSOR : render_handler::SYSTEM_CURSOR);
  }

  if (ms->m_mouse_button_state_last) {
    // The button is held.
    if ((!active || active->get_track_as_menu()) && topmost && topmost != active && topmost->get_track_as_menu()) {
      active = topmost;
      active->on_event(event_id(event_id::DRAG_OVER));
      ms->m_mouse_inside_entity_last = true;
    }
    if (ms->m_mouse_inside_entity_last) {
      if (topmost != active) {
        if (active) active->on_event(event_id(event_id::DRAG_OUT));
        ms->m_mouse_inside_entity_last = false;
      }
    } else if (topmost == active) {
      if (active) active->on_event(event_id(event_id::DRAG_OVER));
      ms->m_mouse_inside_entity_last = true;
    }
    if (!ms->m_mouse_button_state_current) {
      // It went up.
      ms->m_mouse_button_state_last = false;
      // RELEASE needs the pointer to be inside the entity. Clearing the last state above also lets
      // the next block run in this same call: a press on A let go over B, neither tracking as a
      // menu, gives A RELEASE_OUTSIDE and ROLL_OUT, then B ROLL_OVER.
      if (active) {
        if (ms->m_mouse_inside_entity_last) active->on_event(event_id(event_id::RELEASE));
        else if (!active->get_track_as_menu()) active->on_event(event_id(event_id::RELEASE_OUTSIDE));
      }
    }
  }

  if (!ms->m_mouse_button_state_last) {
    // The button is up.
    if (topmost != active) {
      if (active) active->on_event(event_id(event_id::ROLL_OUT));
      active = topmost;
      if (active) active->on_event(event_id(event_id::ROLL_OVER));
      ms->m_mouse_inside_entity_last = true;
    }
    if (ms->m_mouse_button_state_current) {
      // It went down: the focus moves to the pressed entity first.
      if (m_current_active_entity != active) {
        // The old holder is told first and the focus is empty while SETFOCUS runs. The new entity
        // becomes the holder only if its handler returns true, so a press on something that
        // declines leaves nothing focused.
        smart_ptr<character> old_focus(m_current_active_entity);
        if (old_focus) old_focus->on_event(event_id(event_id::KILLFOCUS));
        m_current_active_entity = nullptr;
        if (active && active->on_event(event_id(event_id::SETFOCUS))) m_current_active_entity = active;
      }
      if (active) active->on_event(event_id(event_id::PRESS));
      // From the next call on the button counts as held, so a release is noticed at the earliest
      // one call after the press.
      ms->m_mouse_button_state_last = true;
      ms->m_mouse_inside_entity_last = true;
    }
  }

  ms->m_active_entity = active;
  ms->m_topmost_entity = topmost;
}

// The movie

float root::get_frame_rate() {
  BX_ASSERT(m_def);
  return m_def ? m_def->get_frame_rate() : 0.0f;
}

int root::get_movie_width() {
  BX_ASSERT(m_def);
  return m_def ? truncate_to_int(m_def->get_width_pixels()) : 0;
}

int root::get_movie_height() {
  BX_ASSERT(m_def);
  return m_def ? truncate_to_int(m_def->get_height_pixels()) : 0;
}

int root::get_movie_version() {
  BX_ASSERT(m_def);
  return m_def ? m_def->get_version() : 0;
}

bool root::goto_labeled_frame(const bx_stringi& label) {
  BX_ASSERT(m_def);
  int frame = -1;
  // The result tells whether the label was found, not whether the jump itself succeeded.
  if (!m_def || !m_def->get_labeled_frame(label, &frame)) return false;
  goto_frame(frame);
  return true;
}

int root::get_current_frame() {
  BX_ASSERT(m_movie);
  // -1 can't be mistaken for a real frame, since frames count from 0.
  return m_movie ? m_movie->get_current_frame() : -1;
}

bool root::has_looped() {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->has_looped() : false;
}

bool root::goto_frame(int frame) {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->goto_frame(frame) : false;
}

void root::set_play_state(character::play_state state) {
  BX_ASSERT(m_movie);
  if (m_movie) m_movie->set_play_state(state);
}

character::play_state root::get_play_state() {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->get_play_state() : character::STOP;
}

void root::set_variable(const char* path, const char* value) {
  BX_ASSERT(m_movie);
  if (m_movie) m_movie->set_variable(path, value);
}

void root::set_variable(const char* path, const wchar_t* value) {
  BX_ASSERT(m_movie);
  if (m_movie) m_movie->set_variable(path, value);
}

const char* root::get_variable(const char* path) {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->get_variable(path) : nullptr;
}

const char* root::call_method(const char* method_name, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* result = call_method_args(method_name, format, args);
  va_end(args);
  return result;
}

const char* root::call_method_args(const char* method_name, const char* format, va_list args) {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->call_method_args(method_name, format, args) : nullptr;
}

bx_string root::call_method(const char* method_name, as_value* args, int count) {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->call_method(method_name, args, count) : bx_string();
}

void root::set_visible(bool visible) {
  BX_ASSERT(m_movie);
  if (m_movie) m_movie->set_visible(visible);
}

bool root::get_visible() {
  BX_ASSERT(m_movie);
  return m_movie ? m_movie->get_visible() : false;
}

void root::attach_display_callback(const char* path, void (*callback)(void*), void* user) {
  BX_ASSERT(m_movie);
  if (m_movie) m_movie->attach_display_callback(path, callback, user);
}

// Background, rate, flash variables

void root::set_background_alpha(float alpha) {
  // Adding 0.5 rounds to nearest, so 0.5 gives 128. Values outside 0 to 1 are clamped, and NaN
  // ends as 0.
  const int a = truncate_to_int(0.5f + alpha * 255.0f);
  m_background_color.m_a = static_cast<uint8_t>(a > 254 ? 255 : (a <= 0 ? 0 : a));
}

void root::set_frame_rate(float fps) {
  // Written as a negated range so that NaN is refused too; a refused rate leaves the current one
  // in force.
  if (!(fps >= 1.0f && fps <= 120.0f)) return;
  m_frame_time = 1.0f / fps;
  // get_frame_rate reads the definition, so the new rate has to be stored there as well as in the
  // frame time.
  if (m_def) m_def->set_frame_rate(fps);
}

void root::set_flash_vars(const bx_string& text) {
  BX_ASSERT(m_movie);
  if (!m_movie) return;
  const char* at = text.c_str();
  while (*at) {
    // Parses name=value pairs split by commas: "a=1,b=2" sets a to "1" and b to "2", both as
    // strings. A value may contain '=' but not a comma, as there is no escaping. Parsing stops at
    // the first remainder without '=', keeping the pairs set so far.
    const char* equals = std::strchr(at, '=');
    if (!equals) return;
    const char* value = equals + 1;
    const char* comma = std::strchr(value, ',');
    const char* value_end = comma ? comma : value + std::strlen(value);
    const std::string name(at, equals);
    const std::string content(value, value_end);
    m_movie->set_member(bx_stringi(name.c_str()), as_value(content.c_str()));
    if (!comma) return;
    at = comma + 1;
  }
}

}  // namespace swfcore
