// The Stage object of one movie: a script object of its player, built with the player and
// held by it. Members stored on it are never read back through its lookup; writes store
// plain members.
#pragma once

#include "swfcore/as/as_object.h"

namespace swfcore {

class as_stage : public as_object {
 public:
  static constexpr int class_id = AS_STAGE;

  // Joins p's heap, with "width" and "height" stored as 1.
  explicit as_stage(player* p);
  ~as_stage() override {}

  bool is(int id) const override { return id == AS_STAGE || id == AS_OBJECT; }
  using as_object::get_member;
  bool get_member(const bx_stringi& name, as_value* result) override;
};

}  // namespace swfcore
