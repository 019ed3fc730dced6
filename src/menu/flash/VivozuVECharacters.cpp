// What the game does to a movie's characters: frames, placement, colour, visibility,
// enabling, texts, members and variables, script calls and display callbacks. Each path
// form finds the character first; a path that finds nothing answers as for a null one.
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "base/bx_log.h"
#include "menu/flash/CharacterKinds.h"
#include "menu/flash/VivozuVE.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/call_method.h"

using swfcore::character;
using swfcore::sprite_instance;
using vivozu::AsSprite;
using vivozu::AsTextField;

namespace {

// Turns the game's requests into calls on the player's characters. The path forms resolve a name
// with Find and pass the result to the character form, which narrows it to a sprite or text field
// where it needs one and reports failure as false, null or 0. Members and variables go through
// TargetOf instead, which can also reach targets that Find does not. The formatting calls share
// this one buffer, so each formatted text is handed to SetText before the next one overwrites it.
char s_stringBuffer[VivozuVE::kStringBufferBytes];

// NaN and infinities become 0, so a bad sum in the game cannot put them into a matrix or colour
// transform.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// The player's own readings of a matrix's scales: x negative for a mirrored matrix.
float XScaleOf(const swfcore::matrix& m) {
  const float s = std::sqrt(m.m_[0][0] * m.m_[0][0] + m.m_[0][1] * m.m_[0][1]);
  const float det = m.m_[0][0] * m.m_[1][1] - m.m_[1][0] * m.m_[0][1];
  // A negative determinant marks a mirrored matrix. With -2 and 3 on the diagonal and 0 elsewhere,
  // the root gives 2, the determinant is -6 and the result is -2; YScaleOf stays at 3.
  return det < 0 ? -s : s;
}

float YScaleOf(const swfcore::matrix& m) { return std::sqrt(m.m_[1][0] * m.m_[1][0] + m.m_[1][1] * m.m_[1][1]); }

// Formats into the shared buffer; a text that does not fit is cut at its last byte, said
// once in the log.
const char* FormatInto(const char* format, va_list args) {
  const int written = std::vsnprintf(s_stringBuffer, sizeof(s_stringBuffer), format, args);
  static bool s_cutLogged = false;
  // vsnprintf returns the length the whole text would have had, without its end mark. A text of
  // 9000 bytes gives 9000, is kept to 8191 and logged; one of 8191 just fits. The flag is static,
  // so the line appears once per program run, not per movie.
  if (written >= static_cast<int>(sizeof(s_stringBuffer)) && !s_cutLogged) {
    s_cutLogged = true;
    swfcore::log_error("VivozuVE: a formatted text of %d bytes was cut to %d\n", written,
                       static_cast<int>(sizeof(s_stringBuffer)) - 1);
  }
  // A formatting error gives an empty text, not whatever the buffer held.
  if (written < 0) s_stringBuffer[0] = 0;
  return s_stringBuffer;
}

}  // namespace

bool VivozuVE::GotoFrame(character* ch, int frame, bool play) {
  sprite_instance* clip = AsSprite(ch);
  if (!clip) return false;
  clip->goto_frame(frame);
  // Set after the jump, so the caller's choice holds whatever state the jump left.
  clip->set_play_state(play ? character::PLAY : character::STOP);
  return true;
}

bool VivozuVE::GotoFrame(const char* path, int frame, bool play) { return GotoFrame(Find(path), frame, play); }

bool VivozuVE::GotoFrame(character* ch, const char* label, bool play) {
  sprite_instance* clip = AsSprite(ch);
  // An unknown label returns false before the play state is touched, and SetEnabled relies on that
  // answer to try another label.
  if (!clip || !label || !clip->goto_labeled_frame(swfcore::bx_stringi(label))) return false;
  clip->set_play_state(play ? character::PLAY : character::STOP);
  return true;
}

bool VivozuVE::GotoFrame(const char* path, const char* label, bool play) { return GotoFrame(Find(path), label, play); }

bool VivozuVE::PlayAnim(character* ch, const char* label, int) { return GotoFrame(ch, label, true); }

bool VivozuVE::PlayAnim(const char* path, const char* label, int unused) { return PlayAnim(Find(path), label, unused); }

bool VivozuVE::IsAnimOver(character* ch) {
  sprite_instance* clip = AsSprite(ch);
  // Frames count from 0: a clip of 10 frames is over from frame 9, and a clip of one frame at
  // once. The test looks at the frame alone, not at whether the clip plays. A character that is no
  // sprite answers false, so a caller waiting for the end should know that the clip exists.
  return clip && clip->get_current_frame() >= clip->get_frame_count() - 1;
}

bool VivozuVE::IsAnimOver(const char* path) { return IsAnimOver(Find(path)); }

int VivozuVE::GetFrameCount(character* ch) {
  sprite_instance* clip = AsSprite(ch);
  return clip ? clip->get_frame_count() : 0;
}

int VivozuVE::GetFrameCount(const char* path) { return GetFrameCount(Find(path)); }

character* VivozuVE::SetPosition(character* ch, float x, float y) {
  if (!ch) return nullptr;
  const swfcore::matrix& current = ch->get_matrix();
  swfcore::matrix m;
  // The matrix is rebuilt from two scales and a rotation, so size, mirroring and angle are carried
  // over but a skew is not.
  m.set_scale_rotation(XScaleOf(current), YScaleOf(current), current.get_rotation());
  // Positions come in pixels and are stored in twips, 20 to the pixel: 10.5 becomes 210.
  m.m_[0][2] = Finite(x * 20.0f);
  m.m_[1][2] = Finite(y * 20.0f);
  ch->set_matrix(m);
  return ch;
}

character* VivozuVE::SetPosition(const char* path, float x, float y) { return SetPosition(Find(path), x, y); }

character* VivozuVE::SetAlpha(const char* path, float alpha) {
  character* ch = Find(path);
  if (!ch) return nullptr;
  // Starts from a new cxform and not the character's current one, so a tint given earlier through
  // SetColorTransform is lost. To have both, pass the alpha in that call's multiplier.
  swfcore::cxform cx;
  cx.m_[3][0] = Finite(alpha);
  ch->set_cxform(cx);
  return ch;
}

// A null character reads 0, the same as a fully transparent one.
float VivozuVE::GetAlpha(character* ch) { return ch ? ch->get_cxform().m_[3][0] : 0.0f; }

character* VivozuVE::SetColorTransform(character* ch, uint32_t multiplier, uint32_t offset) {
  if (!ch) return nullptr;
  // Channels in cxform order (red, green, blue, alpha) and their shifts in an ARGB word.
  static const int kShift[4] = {16, 8, 0, 24};
  swfcore::cxform cx;
  for (int c = 0; c < 4; ++c) {
    // Multipliers are scaled to 0 to 1, while offsets stay at 0 to 255. A multiplier of 0x80FFFFFF
    // keeps the colours and gives an alpha of 128 / 255, about 0.5; an offset of 0x00400000 adds
    // 64 to red.
    cx.m_[c][0] = static_cast<float>((multiplier >> kShift[c]) & 0xFF) / 255.0f;
    cx.m_[c][1] = static_cast<float>((offset >> kShift[c]) & 0xFF);
  }
  ch->set_cxform(cx);
  return ch;
}

character* VivozuVE::SetColorTransform(const char* path, uint32_t multiplier, uint32_t offset) {
  return SetColorTransform(Find(path), multiplier, offset);
}

character* VivozuVE::SetColorFilter(character* ch, int index, uint32_t color) {
  // A bad index returns the character unchanged, so a result that is not null does not prove that
  // a filter was coloured.
  if (!ch || index < 0 || index >= ch->get_effect().m_filters.size()) return ch;
  // The edit is made on a copy, because the effect being read may be shared or, after an earlier
  // call, already be the character's own.
  swfcore::effect copy = ch->get_effect();
  swfcore::filter& f = copy.m_filters[index];
  if (f.m_id == swfcore::filter::DROP_SHADOW || f.m_id == swfcore::filter::GLOW) {
    // Red is taken from the lowest byte here, whereas SetColorTransform takes it from bits 16 to
    // 23. The word 0xFF0000FF gives an opaque red.
    f.m_color.m_r = static_cast<uint8_t>(color & 0xFF);
    f.m_color.m_g = static_cast<uint8_t>((color >> 8) & 0xFF);
    f.m_color.m_b = static_cast<uint8_t>((color >> 16) & 0xFF);
    f.m_color.m_a = static_cast<uint8_t>((color >> 24) & 0xFF);
  }
  character::custom* own = ch->get_or_make_custom();
  own->m_effect = copy;
  // The character is pointed at the effect inside its own custom block, not at the local copy,
  // which ends with this call.
  ch->set_const_effect(&own->m_effect);
  return ch;
}

character* VivozuVE::SetColorFilter(const char* path, int index, uint32_t color) {
  return SetColorFilter(Find(path), index, color);
}

character* VivozuVE::SetVisible(const char* path, bool visible) {
  character* ch = Find(path);
  if (ch) ch->set_visible(visible);
  return ch;
}

character* VivozuVE::SetEnabled(character* ch, bool enabled) {
  sprite_instance* clip = AsSprite(ch);
  if (!clip) return nullptr;
  // Compared before the member is written below, since afterwards the two would agree and no
  // animation would play. Setting the same state twice therefore does not restart the animation.
  if (enabled != vivozu::EnabledFlag(clip) && !(m_inputBehavior & INPUT_NO_ANIMATIONS)) {
    if (!enabled)
      PlayAnim(clip, "disabled");
    else if (!PlayAnim(clip, "activated"))
      PlayAnim(clip, "focus_out");
  }
  clip->set_member(swfcore::M_ENABLED, swfcore::as_value(enabled));
  return clip;
}

character* VivozuVE::SetEnabled(const char* path, bool enabled) { return SetEnabled(Find(path), enabled); }

bool VivozuVE::SetText(character* ch, const char* utf8, bool html) {
  swfcore::edit_text_character* field = AsTextField(ch);
  if (!field) return false;
  // A null text empties the field.
  field->set_text_value(utf8 ? utf8 : "", html);
  return true;
}

bool VivozuVE::SetText(const char* path, const char* utf8, bool html) { return SetText(Find(path), utf8, html); }

const char* VivozuVE::GetText(character* ch) {
  swfcore::edit_text_character* field = AsTextField(ch);
  // Null means that there is no such text field; an empty field gives an empty string. The caller
  // does not own the pointer and should copy the text to keep it.
  return field ? field->get_text().c_str() : nullptr;
}

const char* VivozuVE::GetText(const char* path) { return GetText(Find(path)); }

bool VivozuVE::FormatText(character* ch, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatInto(format, args);
  va_end(args);
  return SetText(ch, text, false);
}

bool VivozuVE::FormatText(const char* path, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatInto(format, args);
  va_end(args);
  return SetText(path, text, false);
}

bool VivozuVE::FormatHTML(character* ch, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatInto(format, args);
  va_end(args);
  // The arguments are already in the text at this point, so markup inside them is read as HTML
  // too.
  return SetText(ch, text, true);
}

bool VivozuVE::FormatHTML(const char* path, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = FormatInto(format, args);
  va_end(args);
  return SetText(path, text, true);
}

namespace {

// Tries the wrapper's own search below the context first. If that finds nothing, the root clip's
// script environment resolves the path, which may lead to an object that is no character.
swfcore::as_object* TargetOf(VivozuVE* wrapper, const char* path) {
  if (character* ch = wrapper->Find(path)) return ch;
  sprite_instance* clip = AsSprite(wrapper->GetFlashRoot());
  swfcore::as_environment* env = clip && path ? clip->get_environment() : nullptr;
  return env ? env->find_target(path) : nullptr;
}

}  // namespace

void VivozuVE::SetMember(const char* path, const char* name, const swfcore::as_value& value) {
  // Held by a strong reference, so the target outlives whatever setting the member brings about.
  swfcore::smart_ptr<swfcore::as_object> target(TargetOf(this, path));
  if (target && name) target->set_member(swfcore::bx_stringi(name), value);
}

void VivozuVE::SetMember(const char* path, const char* name, int value) {
  SetMember(path, name, swfcore::as_value(value));
}

void VivozuVE::SetMember(const char* path, const char* name, const char* utf8) {
  SetMember(path, name, swfcore::as_value(utf8));
}

void VivozuVE::SetLocalVariable(const char* path, const char* name, const swfcore::as_value& value) {
  // Locals live in a sprite's environment, so any other kind of target is passed over without a
  // word.
  sprite_instance* clip = swfcore::cast_to<sprite_instance>(TargetOf(this, path));
  swfcore::as_environment* env = clip && name ? clip->get_environment() : nullptr;
  if (env) env->set_local(swfcore::bx_string(name), value);
}

void VivozuVE::SetLocalVariable(const char* path, const char* name, int value) {
  SetLocalVariable(path, name, swfcore::as_value(value));
}

void VivozuVE::SetLocalVariable(const char* path, const char* name, const char* utf8) {
  SetLocalVariable(path, name, swfcore::as_value(utf8));
}

bool VivozuVE::InvokeASCallback(character* ch, const char* method, swfcore::as_value* args, int count) {
  if (!ch) return false;
  sprite_instance* clip = AsSprite(ch);
  // A character that is no sprite, such as a text field, borrows its parent's environment, while
  // the method is still called on the character itself.
  if (!clip) clip = AsSprite(ch->get_parent());
  swfcore::as_environment* env = clip ? clip->get_environment() : nullptr;
  if (!env || !method) return false;
  // The script may remove its own clip from the stage. These two references keep the character,
  // and the clip whose environment is in use, alive until the call returns.
  swfcore::smart_ptr<character> hold(ch);
  swfcore::smart_ptr<sprite_instance> holdClip(clip);
  swfcore::call_method(env, ch, method, args, count);
  // True says that the call was made, not that the movie has such a method.
  return true;
}

bool VivozuVE::InvokeASCallback(const char* path, const char* method, swfcore::as_value* args, int count) {
  return InvokeASCallback(Find(path), method, args, count);
}

bool VivozuVE::RegisterDisplayCallback(character* ch, swfcore::display_callback callback, void* user) {
  if (!ch) return false;
  ch->set_display_callback(callback, user);
  return true;
}

bool VivozuVE::RegisterDisplayCallback(const char* path, swfcore::display_callback callback, void* user) {
  return RegisterDisplayCallback(Find(path), callback, user);
}

void VivozuVE::FSCommand(const char* command, const char* argument) {
  // Without a listener the command is dropped.
  if (m_listener) m_listener->OnFSCommand(command, argument);
}
