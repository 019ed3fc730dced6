// The timeline's display-list tags: placement (PlaceObject, PlaceObject2, PlaceObject3 with
// clip-event handlers), removal (RemoveObject, RemoveObject2) and the background colour.
//
// A placement is one allocation sized to the parts it carries (matrix, colour transform,
// name, effect, event list), each found by a one-byte offset from the tag's start. Display
// objects point at those parts until they get values of their own, so a tag never changes
// while its definition lives. Each tag remembers what its depth showed before it (whether
// an object stood there, its matrix, colour transform, effect and ratio), to undo it.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "swfcore/execute_tag.h"
#include "swfcore/rgba.h"

namespace swfcore {

class movie_definition_sub;
class player;
class stream;
struct cxform;
struct effect;
struct matrix;
struct swf_event;

class place_object_2 : public execute_tag {
 public:
  enum place_type { PLACE = 0, MOVE = 1, REPLACE = 2 };

  // The tag read from the body of a tag 4, 26 or 70; null for any other type.
  static place_object_2* read(player* owner, stream* in, int tag_type, int movie_version, movie_definition_sub* m);
  ~place_object_2() override;

  void execute(character* m) override;
  void execute_state(character* m) override { execute(m); }
  void execute_state_reverse(character* m, int frame) override;
  int get_depth_id_of_replace_or_add_tag() const override;
  int get_depth() const override { return m_depth; }
  bool is_place_tag() const override { return true; }

  const matrix* get_matrix() const;
  const cxform* get_cxform() const;
  const bx_string* get_name() const;
  const effect* get_effect() const;
  const array<swf_event*>* get_event_list() const;
  int get_place_type() const { return m_place_type; }
  int get_character_id() const { return m_character_id; }
  int get_ratio() const { return m_ratio; }
  int get_clip_depth() const { return m_clip_depth; }
  int get_tag_type() const { return m_tag_type; }
  const cxform* get_prev_cxform() const { return m_prev_cxform; }
  const matrix* get_prev_matrix() const { return m_prev_matrix; }
  const effect* get_prev_effect() const { return m_prev_effect; }
  int get_prev_ratio() const { return m_prev_ratio; }
  // Runs the tag that put the object at the depth again, then gives it the placement the
  // depth showed (colour transform, matrix, effect, ratio as stored in the file).
  static void restore_placement(character* m, execute_tag* previous, int depth, const cxform* cx, const matrix* mat,
                                const effect* fx, uint16_t ratio);
  static float ratio_as_float(uint16_t ratio) { return ratio == 0 ? 0.0f : static_cast<float>(ratio) / 65535.0f; }

 private:
  place_object_2() {}
  float ratio_as_float() const { return ratio_as_float(m_ratio); }
  // Enters what the tag leaves at its depth in the definition's table.
  void record_depth_state(movie_definition_sub* m) const;

  uint8_t m_name_offset = 0;
  uint8_t m_cxform_offset = 0;
  uint8_t m_matrix_offset = 0;
  uint8_t m_effect_offset = 0;
  uint8_t m_event_offset = 0;
  int8_t m_place_type = PLACE;
  uint16_t m_ratio = 0;
  uint16_t m_depth = 0;
  uint16_t m_character_id = 0;
  uint16_t m_clip_depth = 0;
  int16_t m_tag_type = 0;
  uint16_t m_prev_ratio = 0;
  bool m_prev_occupied = false;
  const cxform* m_prev_cxform = nullptr;
  const matrix* m_prev_matrix = nullptr;
  const effect* m_prev_effect = nullptr;
};

class remove_object_2 : public execute_tag {
 public:
  void read(stream* in, int tag_type);
  void execute(character* m) override;
  void execute_state(character* m) override { execute(m); }
  void execute_state_reverse(character* m, int frame) override;
  bool is_remove_tag() const override { return true; }
  int get_depth() const override { return m_depth; }

  int m_depth = -1;
  int m_id = -1;
  // What the depth showed when this tag was read.
  const cxform* m_prev_cxform = nullptr;
  const matrix* m_prev_matrix = nullptr;
  const effect* m_prev_effect = nullptr;
  uint16_t m_prev_ratio = 0;
};

class set_background_color : public execute_tag {
 public:
  void read(stream* in);
  void execute(character* m) override;
  void execute_state(character* m) override { execute(m); }

  rgba m_color = rgba(255, 255, 255, 255);
};

void place_object_2_loader(stream* in, int tag_type, movie_definition_sub* m);
void remove_object_2_loader(stream* in, int tag_type, movie_definition_sub* m);
void set_background_color_loader(stream* in, int tag_type, movie_definition_sub* m);

}  // namespace swfcore
