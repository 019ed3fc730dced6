// The Flash fuzz targets' player: one for the whole process, made on first use and kept (a
// counted reference that is never dropped), so that runs do not pay for a new player each.
#pragma once

#include "base/bx_alloc.h"
#include "swfcore/as/player.h"

inline swfcore::player* fuzz_player() {
  static swfcore::player* s_player = [] {
    swfcore::player* p = new (swf::MEMHINT_DEFAULT) swfcore::player(nullptr);
    p->add_ref();
    return p;
  }();
  return s_player;
}
