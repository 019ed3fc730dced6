// The plain display instance of a definition without behaviour of its own (shapes, morphs,
// bitmaps): it draws through its definition and hit-tests through the definition's local
// point test. Made only through the player (create_generic_character), which pools them.
#pragma once

#include "swfcore/display/character.h"
#include "swfcore/movie/character_def.h"

namespace swfcore {

class generic_character : public character {
 public:
  static constexpr int class_id = AS_GENERIC_CHARACTER;

  generic_character(player* owner, character_def* def, character* parent, int id);
  ~generic_character() override;

  bool is(int id) const override { return id == AS_GENERIC_CHARACTER || character::is(id); }
  character_def* get_character_def() override { return m_def.get_ptr(); }
  void set_character_def(character_def* def) { m_def = def; }
  void display() override;
  // x, y in the parent's coordinates, twips.
  character* get_topmost_mouse_entity(float x, float y) override;
  bool hit_test(float x, float y) override;

  smart_ptr<character_def> m_def;
};

}  // namespace swfcore
