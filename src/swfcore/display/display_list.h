// The children of a movie clip in ascending depth, with a case-insensitive index of their
// names. Timeline tags and the clip methods place, move, replace, swap and remove children
// through it; removal runs the protocol that unloads a child and offers it back to the
// player's pool. Construction and advance walk a snapshot of the list on the player's
// shared stack, so children removed meanwhile still get their turn and children added
// meanwhile wait for the next pass. Display opens and closes clip-depth masks.
//
//   list.add_display_object(ch, 5, true, tag_cx, tag_m, nullptr, 0.0f, 0);  // shared values
//   if (list.advance(dt)) ...  // some child still wants advancing
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/bx_string.h"
#include "base/hash.h"
#include "base/ref_counted.h"
#include "swfcore/as/gc_walk.h"

namespace swfcore {

class as_object;
class character;
struct cxform;
struct effect;
struct matrix;

struct display_object_info {
  smart_ptr<character> m_character;
  // -1 when a is shallower than b, 0 at the same depth, 1 when deeper.
  static int compare(const display_object_info& a, const display_object_info& b);
};

class display_list {
 public:
  // Script depth 0 is list depth 16384; the highest depth never reads less.
  static constexpr int kScriptDepthOffset = 16384;

  int find_display_index(int depth) const;
  int get_display_index(int depth) const;
  character* get_character_at_depth(int depth) const;
  int get_character_by_ptr(const character* ch) const;
  character* get_character_by_name(const bx_string& name) const;
  character* get_character_by_name_i(const bx_stringi& name) const;
  int get_highest_depth() const;

  void add_display_object(character* ch, int depth, bool replace_if_depth_is_occupied, const cxform* cx,
                          const matrix* m, const effect* fx, float ratio, uint16_t clip_depth);
  void replace_display_object(character* ch, int depth, const cxform* cx, const matrix* m, const effect* fx,
                              float ratio, uint16_t clip_depth);
  void move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                           uint16_t clip_depth);
  void remove(int index);
  void remove_display_object(int depth, int id);
  void remove_display_object(character* ch);
  void clear();
  void clear_unaffected(const array<int>& keep_depths);
  void swap_characters(character* a, character* b);
  void change_character_depth(character* ch, int depth);

  void construct();
  bool advance(float delta_seconds);
  void display();

  void clear_refs(gc_visited_set* visited, as_object* x);
  void dump(bx_string& indent) const;

  static void add_keypress_listener(character* ch);
  static void remove_keypress_listener(character* ch);

  int size() const { return m_objects.size(); }
  character* get_character(int index) const;

 private:
  // Runs construct or advance over a snapshot of the children.
  bool walk(bool advancing, float delta_seconds);
  void unindex(character* ch);

  array<display_object_info> m_objects;
  // Keys are copies of the names the children had when added: a later rename changes
  // neither the key nor what it finds.
  hash<bx_stringi, character*, stringi_hash_functor> m_name_index;
};

}  // namespace swfcore
