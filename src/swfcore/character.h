// What the script layer reads of a display instance: a script object with the id of its
// definition, its parent and its depth in the parent's display list. Movie clips, buttons,
// texts and plain instances derive from it and answer get_environment as they own one.
#pragma once

#include <cstdint>

#include "swfcore/as_object.h"

namespace swfcore {

class character : public as_object {
 public:
  static constexpr int class_id = AS_CHARACTER;

  character(player* owner, character* parent, int id);
  ~character() override;

  bool is(int id) const override { return id == AS_CHARACTER || as_object::is(id); }
  using as_object::get_member;
  using as_object::set_member;

  int get_id() const { return m_id; }
  character* get_parent() const { return m_parent.get_ptr(); }
  void set_parent(character* parent) { m_parent = parent; }
  int get_depth() const { return m_depth; }
  void set_depth(int depth) { m_depth = static_cast<uint16_t>(depth); }
  // Still on a display list, or the root movie (no parent, id -1).
  bool is_alive() const { return m_depth != 0 || (!get_parent() && m_id == -1); }

  int m_id;
  weak_ptr<character> m_parent;
  uint16_t m_depth;
  uint8_t m_kind;
};

}  // namespace swfcore
