// The name index: every named character below the context under its own name, with the
// dotted path of the names above it.
#include <cstring>

#include "base/bx_log.h"
#include "menu/flash/VivozuVE.h"

using swfcore::character;

void VivozuVE::SearchIndex::Clear() {
  for (auto it = m_table.begin(); it != m_table.end(); ++it) {
    EntryArray* entries = it->second;
    entries->~EntryArray();
    swfcore::free_internal(entries, 0);
  }
  m_table.clear();
  m_count = 0;
}

void VivozuVE::SearchIndex::Init(VivozuVE* wrapper) {
  Clear();
  if (!wrapper) return;
  swfcore::array<character*>& named = wrapper->FindCharacters(wrapper->GetContext(), nullptr, FIND_NAMED_ONLY);
  for (int i = 0; i < named.size(); ++i) Add(named[i]);
}

// A path of more than kMaxNames names or kPathBytes - 1 characters is not indexed: the entry
// would hold a cut path that matches what the character is not.
void VivozuVE::SearchIndex::Add(character* ch) {
  const swfcore::bx_string* names[kMaxNames];
  int count = 0;
  int bytes = 0;
  for (character* up = ch; up; up = up->get_parent()) {
    const swfcore::bx_string& name = up->get_name();
    if (name.size() == 0) continue;
    if (count == kMaxNames) return;
    names[count++] = &name;
    bytes += name.size() + (count > 1 ? 1 : 0);
    if (bytes > kPathBytes - 1) return;
  }
  if (count == 0) return;
  Entry entry;
  entry.character = ch;
  char* out = entry.path;
  for (int i = count - 1; i >= 0; --i) {
    std::memcpy(out, names[i]->c_str(), static_cast<size_t>(names[i]->size()));
    out += names[i]->size();
    if (i > 0) *out++ = '.';
  }
  *out = 0;
  EntryArray* entries = nullptr;
  if (!m_table.get(ch->get_name(), &entries)) {
    entries = new (swfcore::malloc_internal(sizeof(EntryArray), swf::MEMHINT_DEFAULT)) EntryArray();
    m_table.set(ch->get_name(), entries);
  }
  entries->push_back(entry);
  ++m_count;
}

// Each component is searched from where the previous one's match ended; the entry matches
// when a match ends exactly at the end of its text.
bool VivozuVE::SearchIndex::MatchesEntry(const Entry& entry, const char* path) {
  const size_t textLength = std::strlen(entry.path);
  const char* position = entry.path;
  const char* component = path;
  while (true) {
    const char* dot = std::strchr(component, '.');
    const size_t length = dot ? static_cast<size_t>(dot - component) : std::strlen(component);
    // A component that does not fit the buffer matches nothing.
    if (length >= static_cast<size_t>(kComponentBytes)) return false;
    char buffer[kComponentBytes];
    std::memcpy(buffer, component, length);
    buffer[length] = 0;
    const char* found = std::strstr(position, buffer);
    if (!found) return false;
    position = found + length;
    if (static_cast<size_t>(position - entry.path) == textLength) return true;
    if (!dot) return false;
    component = dot + 1;
  }
}

character* VivozuVE::SearchIndex::Find(const char* path) const {
  if (!path) return nullptr;
  const char* lastDot = std::strrchr(path, '.');
  const char* last = lastDot ? lastDot + 1 : path;
  EntryArray* entries = nullptr;
  if (!m_table.get(swfcore::bx_string(last), &entries)) return nullptr;
  for (int i = 0; i < entries->size(); ++i) {
    if (MatchesEntry((*entries)[i], path)) return (*entries)[i].character;
  }
  return nullptr;
}

VivozuVE::SearchIndex& VivozuVE::GetSearchIndex() {
  m_searchIndex.Init(this);
  return m_searchIndex;
}
