// The definition every bitmap tag produces: a texture wrapper and its bounds in twips
// (0 .. width · 20, 0 .. height · 20), drawn as one textured quad.
#pragma once

#include "base/ref_counted.h"
#include "swfcore/bitmap_info.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/rect.h"

namespace swfcore {

class bitmap_character_def : public character_def {
 public:
  explicit bitmap_character_def(player* owner) : character_def(owner) {}
  virtual bitmap_info* get_bitmap_info() = 0;
};

class bitmap_character : public bitmap_character_def {
 public:
  static constexpr int class_id = AS_BITMAP_CHARACTER;

  // The bounds are taken from the wrapper's size now; a null wrapper asserts (bounds 0).
  bitmap_character(player* owner, bitmap_info* bi);
  ~bitmap_character() override;

  bool is(int id) const override { return id == AS_BITMAP_CHARACTER || id == AS_CHARACTER_DEF; }
  // The quad through the instance's world matrix, coloured by its world colour transform
  // applied to opaque white; nothing without a render handler.
  void display(character* instance) override;
  // Bounds inclusive.
  bool point_test_local(float x, float y) override;
  void get_bound(rect* bound) override;
  bitmap_info* get_bitmap_info() override { return m_bitmap_info.get_ptr(); }

  smart_ptr<bitmap_info> m_bitmap_info;
  rect m_bound;
};

}  // namespace swfcore
