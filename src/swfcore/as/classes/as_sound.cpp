/*
 * Connects a script's sound calls to the player's sound handler. The constructor function builds
 * the object, ties it to an optional target character and installs the natives on it; those
 * natives cast the call's this pointer back to that object and work on its m_id. attachSound and
 * loadSound both set m_id, and m_is_loaded records which of the two did, because a loaded id has
 * to be given back to the handler while an attached one does not. start, stop, setVolume and the
 * position getter pass m_id on as it stands, which is -1 until one of the two has succeeded.
 */
#include "swfcore/as/classes/as_sound.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/display/character.h"
#include "swfcore/movie/sound_sample.h"
#include "swfcore/sound_handler.h"

namespace swfcore {

namespace {

// Sample ids the movie's sounds are expected to take.
constexpr int kMaxSampleId = 999;

// A string value's own text, the empty text for any other value (numbers not converted).
const bx_string& text_view(const as_value& v) {
  static const bx_string* s_empty = new bx_string();  // lives to process exit
  return v.is_string() ? v.to_bx_string() : *s_empty;
}

void sound_attach(const fn_call& fn) {
  as_sound* self = cast_to<as_sound>(fn.this_ptr);
  if (!self) return;
  if (fn.nargs < 1) {
    log_error("attach sound needs one argument\n");
    return;
  }
  // The object's own target decides where the export name is looked up. When it has none, or the
  // target has died, the calling environment's target is used instead.
  character* where = self->get_target();
  if (!where && fn.env) where = fn.env->get_target();
  if (!where) return;
  character_def* found = where->find_exported_resource(text_view(fn.arg(0)));
  if (!found) return;
  sound_sample* sample = cast_to<sound_sample>(found);
  if (!sample) {
    log_error("sound sample is NULL\n");
    return;
  }
  // The old sound has to go back before m_id is overwritten, since release_loaded reads the id and
  // the flag. The failures above return earlier and so leave the current sound in place.
  self->release_loaded();
  self->m_id = sample->m_sound_handler_id;
  // This id comes from the movie's sample, so the flag is cleared to keep release_loaded from
  // deleting it.
  self->m_is_loaded = false;
  BX_ASSERT(self->m_id >= 0 && self->m_id <= kMaxSampleId);
}

void sound_start(const fn_call& fn) {
  as_sound* self = cast_to<as_sound>(fn.this_ptr);
  sound_handler* handler = get_sound_handler();
  if (!self || !handler) return;
  int loops = 0;
  // The loop count is taken only when both arguments are present: start(0, 2) passes 2 loops,
  // start(5) passes 0.
  if (fn.nargs >= 2) {
    number_arg(fn, 0);  // the start offset in seconds is read but not used
    loops = int_arg(fn, 1);
  }
  handler->play_sound(self->m_id, loops);
}

void sound_stop(const fn_call& fn) {
  as_sound* self = cast_to<as_sound>(fn.this_ptr);
  sound_handler* handler = get_sound_handler();
  if (!self || !handler) return;
  handler->stop_sound(self->m_id);
}

// The argument check comes before the handler check, so the message shows without one.
void sound_set_volume(const fn_call& fn) {
  as_sound* self = cast_to<as_sound>(fn.this_ptr);
  if (!self) return;
  if (fn.nargs < 1) {
    log_error("set volume of sound needs one argument\n");
    return;
  }
  // The value is truncated before the range check, so 100.9 counts as 100 and -0.5 as 0, while 101
  // and -1 are ignored rather than clamped.
  const int32_t volume = int_arg(fn, 0);
  if (volume < 0 || volume > 100) return;
  sound_handler* handler = get_sound_handler();
  if (handler) handler->set_volume(self->m_id, volume);
}

void sound_load(const fn_call& fn) {
  as_sound* self = cast_to<as_sound>(fn.this_ptr);
  sound_handler* handler = get_sound_handler();
  if (!self || !handler || fn.nargs < 2) return;
  player* owner = fn.get_player();
  if (!owner) return;
  const bx_string path = get_full_url(bx_string(owner->get_workdir()), text_view(fn.arg(0)).c_str());
  // The new sound is loaded before the old one is released, so a negative id, the sign of failure,
  // leaves the object with the sound it had.
  const int id = handler->load_sound(path.c_str());
  if (id < 0) return;
  self->release_loaded();
  self->m_id = id;
  self->m_is_loaded = true;
}

// "position": undefined without a handler.
void sound_get_position(const fn_call& fn) {
  as_sound* self = cast_to<as_sound>(fn.this_ptr);
  sound_handler* handler = get_sound_handler();
  if (!self || !handler) return;
  fn.result->set_double(handler->get_position(self->m_id));
}

}  // namespace

as_sound::~as_sound() {
  release_loaded();
  m_id = -1;
  m_is_loaded = false;
}

character* as_sound::get_target() {
  character* target = m_target.get_ptr();
  if (!target) m_target = nullptr;
  return target;
}

// Acts just for an id that came from loadSound. It resets neither the id nor the flag, so the
// caller must overwrite both right afterwards, as attaching, loading and the destructor do; a
// second call without that would delete the same id twice.
void as_sound::release_loaded() {
  if (!m_is_loaded || m_id < 0) return;
  sound_handler* handler = get_sound_handler();
  if (handler) handler->delete_sound(m_id);
}

void as_global_sound_ctor(const fn_call& fn) {
  as_sound* sound = new (swf::MEMHINT_DEFAULT) as_sound(fn.get_player());
  // Without an argument m_target stays empty, and attachSound then relies on the target of the
  // environment that calls it.
  if (fn.nargs >= 1 && fn.env) sound->m_target = cast_to<character>(fn.env->find_target(fn.arg(0)));
  builtin_native(sound, "attachSound", &sound_attach);
  builtin_native(sound, "start", &sound_start);
  builtin_native(sound, "stop", &sound_stop);
  builtin_native(sound, "setVolume", &sound_set_volume);
  builtin_native(sound, "loadSound", &sound_load);
  as_value getter;
  getter.set_as_c_function(&sound_get_position);
  as_value position;
  position.set_property(new (swf::MEMHINT_DEFAULT) as_property(getter, as_value()));
  sound->builtin_member(bx_stringi("position"), position);
  fn.result->set_as_object(sound);
}

}  // namespace swfcore
