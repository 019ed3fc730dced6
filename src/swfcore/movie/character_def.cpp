/*
 * Makes instances of a definition and ties them to the ActionScript class registered for its
 * symbol. Player and constructor are held through weak pointers, so either may be gone when an
 * instance is made, and the methods test for that at each use.
 */
#include "swfcore/movie/character_def.h"

#include "base/bx_assert.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/call_method.h"
#include "swfcore/display/character.h"
#include "swfcore/display/generic_character.h"
#include "swfcore/as/player.h"

namespace swfcore {

character_def::character_def(player* owner) : m_id(-1), m_player(owner) { BX_ASSERT(owner); }

character_def::~character_def() {
  m_registered_class_constructor = nullptr;
  m_player = nullptr;
}

void character_def::get_bound(rect*) { BX_ASSERT(false); }

void character_def::csm_textsetting(stream*, int) { BX_ASSERT(false); }

character* character_def::create_character_instance(character* parent, int id) {
  player* owner = get_player();
  if (owner) return owner->create_generic_character(this, parent, id);
  // With the player gone there is no pool to draw from, so the instance is allocated directly.
  generic_character* ch = new (swf::MEMHINT_DEFAULT) generic_character(nullptr, this, parent, id);
  return ch;
}

void character_def::set_registered_class_constructor(const as_value& ctor) {
  m_registered_class_constructor = ctor.to_function();
}

void character_def::instanciate_registered_class(character* ch) {
  if (!ch) return;
  if (!m_registered_class_constructor.get_ptr()) m_registered_class_constructor = instanciate_class(ch);
  smart_ptr<as_function> ctor(m_registered_class_constructor.get_ptr());
  if (!ctor) return;
  // The constructor runs script that may drop other references to the clip; this one keeps it
  // alive through the call.
  smart_ptr<character> hold(ch);
  ch->m_this_ptr = ch;
  const as_value ctor_value(static_cast<as_object*>(ctor.get_ptr()));
  ch->create_proto(ctor_value);
  as_environment env(get_player());
  call_method(ctor_value, &env, as_value(static_cast<as_object*>(ch)), 0, 0, "???");
}

}  // namespace swfcore
