// A morph shape: a start shape and an end shape with paired styles and the same number of
// edges, read from DefineMorphShape (tag type 46) or DefineMorphShape2 (84), and drawn at
// the ratio of the instance that shows it (0 the start shape, 1 the end shape). At every
// display the morph rewrites its own styles, paths and bound with the interpolation and
// draws them through one cached mesh set, kept for the last ratio: a morph held at one
// ratio is tessellated once whatever its scale.
//
//   morph2_character_def* morph = new (swf::MEMHINT_DEFAULT) morph2_character_def(owner);
//   morph->read(in, 46, true, movie);   // after the character id
//   instance->set_ratio(0.5f);  morph->display(instance);
#pragma once

#include <cstdint>

#include "swfcore/shape/shape_character_def.h"

namespace swfcore {

class morph2_character_def : public shape_character_def {
 public:
  explicit morph2_character_def(player* owner);
  ~morph2_character_def() override;
  morph2_character_def(const morph2_character_def&) = delete;
  morph2_character_def& operator=(const morph2_character_def&) = delete;

  // The tag body after the character id; tag_type 46 or 84 selects the version. The
  // with-style flag is not used. Bad data is logged and reading goes on.
  void read(stream* in, int tag_type, bool with_style, movie_definition_sub* m);
  // Interpolates at the instance's ratio and draws.
  void display(character* instance) override;

  const shape_character_def* get_start_shape() const { return m_start_shape; }
  const shape_character_def* get_end_shape() const { return m_end_shape; }
  const mesh_set* get_mesh() const { return m_mesh; }
  float get_last_ratio() const { return m_last_ratio; }

  shape_character_def* m_start_shape;
  shape_character_def* m_end_shape;
  uint32_t m_end_edges_offset;
  int m_fill_style_count;
  int m_line_style_count;
  float m_last_ratio;
  mesh_set* m_mesh;

 private:
  // The styles, paths and bound at ratio t.
  void interpolate(float t);
};

// Loader of tag types 46 and 84: the character id, then the morph, added to the movie.
void define_shape_morph_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
