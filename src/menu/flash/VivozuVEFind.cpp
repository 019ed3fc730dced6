// Finding characters by dotted instance-name paths, and walking the display tree.
#include <cstring>

#include "menu/flash/CharacterKinds.h"
#include "menu/flash/VivozuVE.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/display/sprite_instance.h"

using swfcore::character;
using swfcore::sprite_instance;

namespace {

// The component at the start of rest: its length, and whether a '.' follows it.
int ComponentLength(const char* rest, bool* last) {
  const char* dot = std::strchr(rest, '.');
  *last = dot == nullptr;
  return dot ? static_cast<int>(dot - rest) : static_cast<int>(std::strlen(rest));
}

bool NameIs(const character* ch, const char* component, int length) {
  const swfcore::bx_string& name = ch->get_name();
  return name.size() == length && std::memcmp(name.c_str(), component, static_cast<size_t>(length)) == 0;
}

}  // namespace

character* VivozuVE::Find(const char* path) {
  if (!path || !m_root) return nullptr;
  character* rootClip = GetFlashRoot();
  if (character* found = Find(path, GetContext())) return found;
  if (character* found = Find(path, rootClip)) return found;
  sprite_instance* clip = swfcore::cast_to<sprite_instance>(rootClip);
  swfcore::as_environment* env = clip ? clip->get_environment() : nullptr;
  return env ? swfcore::cast_to<character>(env->find_target(path)) : nullptr;
}

// Breadth-first: level by level, in queue order, so the shallowest match wins and among
// matches at one depth the first queued; the components must appear in order along a branch.
character* VivozuVE::Find(const char* path, character* start) {
  m_searchQueue.resize(0);
  m_levelStarts.resize(0);
  if (!path || !start) return nullptr;
  m_levelStarts.push_back(0);
  m_searchQueue.push_back(DepthSearchEntry{start, path});
  int begin = 0;
  while (begin < m_searchQueue.size()) {
    const int end = m_searchQueue.size();
    for (int i = begin; i < end; ++i) {
      // Copied: the queue grows (and may move) while the children are appended.
      const DepthSearchEntry entry = m_searchQueue[i];
      bool last = false;
      const int length = ComponentLength(entry.rest, &last);
      const char* childRest = entry.rest;
      if (NameIs(entry.character, entry.rest, length)) {
        if (last) return entry.character;
        childRest = entry.rest + length + 1;
      }
      sprite_instance* clip = swfcore::cast_to<sprite_instance>(entry.character);
      if (!clip) continue;
      swfcore::display_list& children = clip->get_display_list();
      for (int c = 0; c < children.size(); ++c) {
        character* child = children.get_character(c);
        if (child) m_searchQueue.push_back(DepthSearchEntry{child, childRest});
      }
    }
    if (m_searchQueue.size() == end) break;
    m_levelStarts.push_back(end);
    begin = end;
  }
  return nullptr;
}

swfcore::array<character*>& VivozuVE::FindCharacters(character* start, const char* pattern, int flags) {
  m_found.resize(0);
  CollectCharacters(start, pattern, flags);
  return m_found;
}

void VivozuVE::FindCharactersHeld(character* start, const char* pattern, int flags,
                                  swfcore::array<swfcore::smart_ptr<character> >* out) {
  out->resize(0);
  swfcore::array<character*>& found = FindCharacters(start, pattern, flags);
  out->reserve(found.size());
  for (int i = 0; i < found.size(); ++i) out->push_back(found[i]);
}

void VivozuVE::CollectCharacters(character* ch, const char* pattern, int flags) {
  CollectInto(ch, pattern, pattern ? std::strlen(pattern) : 0, flags);
}

// A case-sensitive substring test; a name shorter than the pattern is not searched.
void VivozuVE::CollectInto(character* ch, const char* pattern, size_t patternLength, int flags) {
  if (!ch) return;
  if ((flags & FIND_VISIBLE_ONLY) && !ch->get_visible()) return;
  sprite_instance* clip = swfcore::cast_to<sprite_instance>(ch);
  if ((flags & FIND_ENABLED_ONLY) && clip && !vivozu::EnabledFlag(clip)) return;
  const swfcore::bx_string& name = ch->get_name();
  const size_t length = static_cast<size_t>(name.size());
  const bool matches = !pattern || (patternLength <= length && std::strstr(name.c_str(), pattern));
  if (matches && (length > 0 || !(flags & FIND_NAMED_ONLY))) m_found.push_back(ch);
  if (!clip) return;
  swfcore::display_list& children = clip->get_display_list();
  for (int c = 0; c < children.size(); ++c) CollectInto(children.get_character(c), pattern, patternLength, flags);
}
