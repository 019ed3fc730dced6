/*
 * Builds a script object with its id and parent link, starting at depth 0.
 */
#include "swfcore/character.h"

namespace swfcore {

character::character(player* owner, character* parent, int id)
    : as_object(owner), m_id(id), m_parent(parent), m_depth(0), m_kind(0) {}

character::~character() { m_parent = nullptr; }

}  // namespace swfcore
