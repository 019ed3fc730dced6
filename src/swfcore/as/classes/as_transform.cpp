/*
 * Mirrors one character's transforms in four members of a script object. init fills the members
 * with new objects built from the character's values, set_member passes an assigned matrix or
 * colour transform on to the character, and get_member brings the world colour transform up to
 * date when it is read. These three reach the character through get_target and leave it out once
 * it has died. The free functions at the end manage the Transform that belongs to a clip: they
 * create it, refill it, and apply another Transform to the clip.
 */
#include "swfcore/as/classes/as_transform.h"

#include "base/bx_assert.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/classes/as_color.h"
#include "swfcore/as/classes/as_geom.h"
#include "swfcore/as/clip_transform.h"
#include "swfcore/display/character.h"

namespace swfcore {

namespace {

const char kMatrix[] = "matrix";
const char kConcatenatedMatrix[] = "concatenatedMatrix";
const char kColorTransform[] = "colorTransform";
const char kConcatenatedColorTransform[] = "concatenatedColorTransform";

}  // namespace

// init runs in the body because it reads m_target, which must be set by then.
as_transform::as_transform(player* owner, character* target) : as_object(owner), m_target(target) { init(); }

character* as_transform::get_target() {
  character* target = m_target.get_ptr();
  if (!target) m_target = nullptr;
  return target;
}

void as_transform::init() {
  character* target = get_target();
  BX_ASSERT(target);
  if (!target) return;
  player* owner = get_player();
  // The members are stored through the base class on purpose: this class's own set_member would
  // write the first and third back to the target and discard the two concatenated ones.
  as_object::set_member(bx_stringi(kColorTransform),
                        as_value(new (swf::MEMHINT_DEFAULT) as_color_transform(owner, &target->get_cxform())));
  as_object::set_member(bx_stringi(kConcatenatedColorTransform),
                        as_value(new (swf::MEMHINT_DEFAULT) as_color_transform(owner, &target->get_world_cxform())));
  as_object::set_member(bx_stringi(kMatrix),
                        as_value(new (swf::MEMHINT_DEFAULT) as_matrix(owner, &target->get_matrix())));
  as_object::set_member(bx_stringi(kConcatenatedMatrix),
                        as_value(new (swf::MEMHINT_DEFAULT) as_matrix(owner, &target->get_world_matrix())));
}

bool as_transform::set_member(const bx_stringi& name, const as_value& value) {
  if (name == kMatrix) {
    as_matrix* m = cast_to<as_matrix>(value.to_object());
    // A value of another class is dropped silently: true reports the assignment as handled, and
    // neither the member nor the target changes.
    if (!m) return true;
    as_object::set_member(name, value);
    character* target = get_target();
    if (target) target->set_matrix(m->m_matrix);
    return true;
  }
  if (name == kColorTransform) {
    as_color_transform* ct = cast_to<as_color_transform>(value.to_object());
    if (!ct) return true;
    as_object::set_member(name, value);
    character* target = get_target();
    if (target) target->set_cxform(ct->m_cxform);
    return true;
  }
  // Returning true ends the assignment here, so the stored copies stay as they are.
  if (name == kConcatenatedMatrix || name == kConcatenatedColorTransform) return true;
  return as_object::set_member(name, value);
}

bool as_transform::get_member(const bx_stringi& name, as_value* result) {
  if (name == kConcatenatedColorTransform) {
    as_value stored;
    if (!as_object::get_member(name, &stored)) return as_object::get_member(name, result);
    as_color_transform* ct = cast_to<as_color_transform>(stored.to_object());
    character* target = get_target();
    // The stored object is updated in place, so a reference the script kept from an earlier read
    // shows the new values too. With the target gone, the last values remain.
    if (ct && target) ct->m_cxform = target->get_world_cxform();
    if (result) *result = stored;
    return true;
  }
  return as_object::get_member(name, result);
}

// Exactly one argument that is a character; anything else gives null.
void as_global_transform_ctor(const fn_call& fn) {
  character* target = fn.nargs == 1 ? cast_to<character>(fn.arg(0).to_object()) : nullptr;
  if (!target) {
    fn.result->set_as_object(nullptr);
    return;
  }
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_transform(fn.get_player(), target));
}

as_object* create_clip_transform(player* owner, character* clip) {
  return new (swf::MEMHINT_DEFAULT) as_transform(owner, clip);
}

// init puts new objects into the members, so a Matrix the script took from an earlier read keeps
// its old values. An object of another class is left alone.
void refresh_clip_transform(as_object* transform) {
  as_transform* t = cast_to<as_transform>(transform);
  if (t) t->init();
}

void assign_clip_transform(character* clip, as_object* own, as_object* value) {
  as_transform* source = cast_to<as_transform>(value);
  if (!clip || !source) return;
  as_transform* mine = cast_to<as_transform>(own);
  if (mine && mine != source) {
    source->copy_to(mine);
    // Set after the copy, so that the clip's own Transform ends up bound to its clip whatever the
    // source was bound to.
    mine->m_target = clip;
  }
  as_value member;
  // The values come from the source's stored members, not from its target, so this works even when
  // that target has died. The concatenated members are not applied to the clip.
  if (source->get_member(bx_stringi(kMatrix), &member)) {
    as_matrix* m = cast_to<as_matrix>(member.to_object());
    if (m) clip->set_matrix(m->m_matrix);
  }
  member.set_undefined();
  if (source->get_member(bx_stringi(kColorTransform), &member)) {
    as_color_transform* ct = cast_to<as_color_transform>(member.to_object());
    if (ct) clip->set_cxform(ct->m_cxform);
  }
}

}  // namespace swfcore
