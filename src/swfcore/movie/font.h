// A font of a movie, kept in its font dictionary by id; the glyphs and their tables belong
// to the text layer, which derives its fonts from this class.
#pragma once

#include "swfcore/movie/character_def.h"

namespace swfcore {

class font : public character_def {
 public:
  static constexpr int class_id = AS_FONT;
  explicit font(player* owner) : character_def(owner) {}
  bool is(int id) const override { return id == AS_FONT || character_def::is(id); }
};

}  // namespace swfcore
