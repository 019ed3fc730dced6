#include "swfcore/player_context.h"

#include "base/bx_assert.h"

namespace swfcore {

player_context::~player_context() {
  BX_ASSERT(m_players.size() == 0);
  m_players.clear();
  m_players.reserve(0);
}

}  // namespace swfcore
