/*
 * Hands out playlist elements one after another, drawing positions from groups that run in order
 * or by weighted chance, under loop and play counts. The manager finds a playlist by index, the
 * playlist picks the group to ask, and the group answers with a position that the playlist looks
 * up in its own element list; -1 and null mean that nothing is left. Groups must be added before
 * their elements, and a playlist must be reset before its first request, because a random group
 * makes its first draw there. Peeking leaves the counters alone.
 */
#include "native/NativePlaylist.h"

#include <climits>
#include <cstdlib>

namespace wum {

namespace {

// A negative count plays for ever: at the lowest int it stays there instead of wrapping.
void countDownLoop(int& loops) {
  if (loops != INT_MIN) --loops;
}

}  // namespace

// ---- groups ----

SegmentGroup::SegmentGroup(const GroupInfos& info, int playlistMode) : m_selectMode(info.selectMode) {
  m_initialPlays = info.playCount;
  // In a playlist that takes its groups in turn (mode not 0), a group gets a single pass whatever
  // its record says, and the playlist's own loop count repeats the passes.
  m_initialLoops = playlistMode != 0 ? 1 : info.loopCount;
  m_loops = m_previousLoops = m_initialLoops;
  m_plays = m_previousPlays = m_initialPlays;
}

void SegmentGroup::copyCounters(const SegmentGroup& other) {
  m_loops = other.m_loops;
  m_plays = other.m_plays;
  m_previousLoops = other.m_previousLoops;
  m_previousPlays = other.m_previousPlays;
}

// Walks the positions in order and uses up one loop at each wrap. Positions 4, 5, 6 with two loops
// and a play count of -1 give 4 5 6 4 5 6, then -1. A negative play count moves away from 0, so it
// does not end the group.
int SequentialGroup::GetGroupElementPosition() {
  if (m_plays == 0 || m_loops == 0 || m_positions.empty()) return -1;
  m_previousPlays = m_plays;
  int answer = m_positions[static_cast<size_t>(m_current)];
  m_previous = m_current;
  if (++m_current >= static_cast<int>(m_positions.size())) {
    m_current = 0;
    m_previousLoops = m_loops;
    countDownLoop(m_loops);
  }
  --m_plays;
  return answer;
}

int SequentialGroup::PeekAtNextGroupElement(GroupPeekMode mode) {
  if (m_positions.empty()) return -1;
  // PEEK_CURRENT answers even when the counts are spent, for groups that the playlist has yet to
  // enter or will reset before asking them again.
  if (mode != PEEK_NEXT || (m_plays != 0 && m_loops != 0)) return m_positions[static_cast<size_t>(m_current)];
  return -1;
}

// The playlist passes 1 when it begins another loop, so the play count runs on across its loops.
// With one loop per pass, a group of three elements and 5 plays gives three in the first playlist
// loop, two in the second, and then nothing until a full reset.
void SequentialGroup::Reset(int keepPlays) {
  m_previousLoops = m_loops;
  m_loops = m_initialLoops;
  m_previous = m_current;
  m_current = 0;
  if (!keepPlays) {
    m_previousPlays = m_plays;
    m_plays = m_initialPlays;
  }
}

bool SequentialGroup::SetState(const SegmentGroup& other) {
  if (other.IsRandom()) return false;
  const SequentialGroup& o = static_cast<const SequentialGroup&>(other);
  copyCounters(o);
  // The other group may hold more positions than this one, because only the number and kinds of
  // groups are compared beforehand. An index beyond this list falls back to 0.
  m_current = o.m_current < static_cast<int>(m_positions.size()) ? o.m_current : 0;
  m_previous = o.m_previous < static_cast<int>(m_positions.size()) ? o.m_previous : 0;
  return true;
}

void SequentialGroup::SetToPreviousState() {
  m_loops = m_previousLoops;
  m_plays = m_previousPlays;
  m_current = m_previous;
}

SegmentGroup* SequentialGroup::Clone() const { return new SequentialGroup(*this); }

RandomGroup::RandomGroup(const GroupInfos& info, int playlistMode)
    : SegmentGroup(info, playlistMode), m_configuredWindow(info.noRepeat) {
  // A window of -1 starts at 0 and grows with each added element, so it ends up equal to the
  // element count. Every element is then drawn once before the pool runs dry, and Reset fills it
  // again.
  m_window = m_configuredWindow == -1 ? 0 : m_configuredWindow;
}

void RandomGroup::AddElement(int position, int weight) {
  m_pool.push_back(RandomGroupElement{position, weight});
  m_totalWeight += weight;
  ++m_elementCount;
  if (m_configuredWindow == -1) ++m_window;
}

// Picks an index with a chance proportional to its weight. With weights 1 and 3 the total is 4: r
// = 0 gives index 0, and r = 1, 2 or 3 gives index 1. The comparison is strict, so an element of
// weight 0 is never picked.
int RandomGroup::GetActiveElementIndex() const {
  if (m_pool.empty() || m_totalWeight <= 0) return -1;
  int64_t r = static_cast<int64_t>(lrand48()) % m_totalWeight;
  int64_t sum = 0;
  for (size_t i = 0; i < m_pool.size(); ++i) {
    sum += m_pool[i].weight;
    if (sum > r) return static_cast<int>(i);
  }
  return -1;
}

// Adds at the back, which SetToPreviousState relies on to find the element that came back last.
void RandomGroup::toPool(const RandomGroupElement& element) {
  m_pool.push_back(element);
  m_totalWeight += element.weight;
}

int RandomGroup::GetGroupElementPosition() {
  // The element was chosen by the draw before, so a peek and the request after it agree. The index
  // is -1 until the first Reset and whenever the pool is empty.
  if (m_plays == 0 || m_loops == 0 || m_nextIndex < 0 || m_nextIndex >= static_cast<int>(m_pool.size())) return -1;
  RandomGroupElement drawn = m_pool[static_cast<size_t>(m_nextIndex)];
  int answer = drawn.position;
  if (m_window > 0) {
    // Filling the gap with the last element avoids shifting the rest. The order within the pool
    // does not affect the chances.
    m_pool[static_cast<size_t>(m_nextIndex)] = m_pool.back();
    m_pool.pop_back();
    m_totalWeight -= drawn.weight;
    m_history.push_back(drawn);
    // An element comes back once more than m_window others and itself are held. With a window of
    // 1, drawing A and then B returns A to the pool, so only B is barred from the next draw.
    if (static_cast<int>(m_history.size()) > m_window) {
      RandomGroupElement back = m_history.front();
      m_history.erase(m_history.begin());
      toPool(back);
      m_returned = true;
    } else {
      m_returned = false;
    }
  }
  m_previousPlays = m_plays;
  --m_plays;
  m_previousCycle = m_cycle;
  --m_cycle;
  if (m_previousCycle == 1) {
    m_previousLoops = m_loops;
    countDownLoop(m_loops);
  }
  m_previousNextIndex = m_nextIndex;
  // The next draw comes after the pool has been updated, so it cannot pick an element that is
  // still in the history.
  m_nextIndex = GetActiveElementIndex();
  return answer;
}

int RandomGroup::PeekAtNextGroupElement(GroupPeekMode) {
  if (m_nextIndex < 0 || m_nextIndex >= static_cast<int>(m_pool.size())) return -1;
  return m_pool[static_cast<size_t>(m_nextIndex)].position;
}

// Puts the held elements back before drawing, so that the draw covers the whole pool and its full
// weight.
void RandomGroup::Reset(int keepPlays) {
  for (const RandomGroupElement& element : m_history) toPool(element);
  m_history.clear();
  m_previousNextIndex = m_nextIndex;
  m_previousLoops = m_loops;
  m_previousCycle = m_cycle;
  m_loops = m_initialLoops;
  m_cycle = m_elementCount;
  m_nextIndex = GetActiveElementIndex();
  if (!keepPlays) {
    m_previousPlays = m_plays;
    m_plays = m_initialPlays;
  }
}

bool RandomGroup::SetState(const SegmentGroup& other) {
  if (!other.IsRandom()) return false;
  const RandomGroup& o = static_cast<const RandomGroup&>(other);
  copyCounters(o);
  // The pool and history bring the other group's positions with them, and this playlist looks
  // those up in its own elements. The window and the element count stay as configured here.
  m_pool = o.m_pool;
  m_history = o.m_history;
  m_totalWeight = o.m_totalWeight;
  m_cycle = o.m_cycle;
  m_nextIndex = o.m_nextIndex;
  m_previousNextIndex = o.m_previousNextIndex;
  m_previousCycle = o.m_previousCycle;
  m_returned = o.m_returned;
  return true;
}

void RandomGroup::SetToPreviousState() {
  m_loops = m_previousLoops;
  m_plays = m_previousPlays;
  m_nextIndex = m_previousNextIndex;
  m_cycle = m_previousCycle;
  if (m_window <= 0) return;
  bool takenOut = false;
  RandomGroupElement taken{0, 0};
  // If the last draw also released an element, that one sits at the back of the pool. It has to be
  // taken out before the drawn element is appended there.
  if (m_returned && !m_pool.empty()) {
    taken = m_pool.back();
    m_pool.pop_back();
    m_totalWeight -= taken.weight;
    takenOut = true;
  }
  if (!m_history.empty()) {
    toPool(m_history.back());
    m_history.pop_back();
  }
  if (takenOut) m_history.push_back(taken);
}

SegmentGroup* RandomGroup::Clone() const { return new RandomGroup(*this); }

// ---- playlist ----

NativePlaylist::NativePlaylist(const PlaylistInfos& info) : m_mode(info.mode), m_loopCount(info.loopCount) {
  m_loops = m_previousLoops = m_loopCount;
}

// Clones each group, since every playlist deletes its own groups. A clone that fails is left out
// and marks the copy invalid.
NativePlaylist::NativePlaylist(const NativePlaylist& other)
    : m_valid(other.m_valid),
      m_mode(other.m_mode),
      m_loopCount(other.m_loopCount),
      m_group(other.m_group),
      m_position(other.m_position),
      m_loops(other.m_loops),
      m_previousGroup(other.m_previousGroup),
      m_previousPosition(other.m_previousPosition),
      m_previousLoops(other.m_previousLoops),
      m_elements(other.m_elements) {
  m_groups.reserve(other.m_groups.size());
  for (SegmentGroup* group : other.m_groups) {
    SegmentGroup* copy = group->Clone();
    if (!copy) {
      m_valid = false;
      continue;
    }
    m_groups.push_back(copy);
  }
}

NativePlaylist::~NativePlaylist() {
  for (SegmentGroup* group : m_groups) delete group;
}

void NativePlaylist::AddGroup(const GroupInfos& info) {
  SegmentGroup* group = info.selectMode != 0 ? static_cast<SegmentGroup*>(new RandomGroup(info, m_mode))
                                             : static_cast<SegmentGroup*>(new SequentialGroup(info, m_mode));
  if (!group) {
    m_valid = false;
    return;
  }
  m_groups.push_back(group);
}

void NativePlaylist::AddPlaylistElement(const PlaylistElementInfos& info) {
  // Groups are numbered in the order they were added, so a group has to exist before an element
  // can name it.
  if (info.group < 0 || info.group >= static_cast<int>(m_groups.size())) {
    m_valid = false;
    return;
  }
  PlaylistElement element;
  element.segment = info.segment;
  element.preEntry = info.preEntry;
  element.postExit = info.postExit;
  element.loopCount = info.loopCount;
  m_elements.push_back(element);
  // The group stores the position from the record, while the element's place in m_elements is the
  // order of arrival. Both must agree for the group's answer to find this element; elementAt only
  // checks the range.
  m_groups[static_cast<size_t>(info.group)]->AddElement(info.position, info.weight);
}

const PlaylistElement* NativePlaylist::elementAt(int position) const {
  if (position < 0 || position >= static_cast<int>(m_elements.size())) return nullptr;
  return &m_elements[static_cast<size_t>(position)];
}

void NativePlaylist::resetGroups(int keepPlays) {
  for (SegmentGroup* group : m_groups) group->Reset(keepPlays);
}

// In mode 0 a group is asked until it is exhausted and then the next one takes over. In the other
// mode the groups take turns and exhausted ones are skipped: with A holding two elements, B one,
// and unlimited plays, a pass gives A0 B0 A1. Running out of groups uses up one playlist loop, and
// once none is left every call returns null until a reset.
const PlaylistElement* NativePlaylist::GetPlaylistElement() {
  if (m_loops == 0 || m_groups.empty()) return nullptr;
  int count = static_cast<int>(m_groups.size());
  int position = -1;
  if (m_mode == 0) {
    position = m_groups[static_cast<size_t>(m_group)]->GetGroupElementPosition();
    if (position < 0) {
      m_previousGroup = m_group;
      if (++m_group >= count) {
        m_group = 0;
        m_previousLoops = m_loops;
        countDownLoop(m_loops);
        // The loop counts and positions start afresh, but the play counts run on.
        resetGroups(1);
        if (m_loops == 0) return nullptr;
      }
      position = m_groups[static_cast<size_t>(m_group)]->GetGroupElementPosition();
    }
  } else {
    for (int asked = 0; asked < count && position < 0; ++asked) {
      position = m_groups[static_cast<size_t>(m_group)]->GetGroupElementPosition();
      m_previousGroup = m_group;
      m_group = (m_group + 1) % count;
    }
    if (position < 0) {
      m_previousLoops = m_loops;
      countDownLoop(m_loops);
      resetGroups(1);
      m_previousGroup = m_group;
      m_group = 0;
      if (m_loops != 0) {
        position = m_groups[0]->GetGroupElementPosition();
        m_previousGroup = 0;
        // Group 0 has just answered, so the turn goes to group 1, or back to 0 when it is the only
        // group.
        m_group = 1 % count;
      }
    }
  }
  if (position < 0) return nullptr;
  m_previousPosition = m_position;
  m_position = position;
  return elementAt(position);
}

// Does not move the playlist, unlike the version without an argument.
const PlaylistElement* NativePlaylist::GetPlaylistElement(int position) {
  if (m_loops == 0) return nullptr;
  return elementAt(position);
}

// After a reset this is element 0, even though nothing has been handed out yet.
const PlaylistElement* NativePlaylist::GetCurrentElement() { return elementAt(m_position); }

int NativePlaylist::peekPosition() {
  if (m_loops == 0 || m_groups.empty()) return -1;
  int count = static_cast<int>(m_groups.size());
  if (m_mode == 0) {
    int position = m_groups[static_cast<size_t>(m_group)]->PeekAtNextGroupElement(PEEK_NEXT);
    if (position >= 0) return position;
    if (m_group + 1 < count) return m_groups[static_cast<size_t>(m_group + 1)]->PeekAtNextGroupElement(PEEK_CURRENT);
    // On the last loop nothing follows the last group. Otherwise group 0 comes next; its counts
    // may be spent, but it is reset before it is asked, hence PEEK_CURRENT.
    if (m_loops == 1) return -1;
    return m_groups[0]->PeekAtNextGroupElement(PEEK_CURRENT);
  }
  for (int i = 0; i < count; ++i) {
    int position = m_groups[static_cast<size_t>((m_group + i) % count)]->PeekAtNextGroupElement(PEEK_NEXT);
    if (position >= 0) return position;
  }
  if (m_loops > 1 || m_loops < 0) return m_groups[0]->PeekAtNextGroupElement(PEEK_NEXT);
  return -1;
}

const PlaylistElement* NativePlaylist::PeekAtNextElement() { return elementAt(peekPosition()); }

void NativePlaylist::Reset() {
  m_previousGroup = m_group;
  m_previousPosition = m_position;
  m_previousLoops = m_loopCount;
  m_group = 0;
  m_position = 0;
  m_loops = m_loopCount;
  // Restores the play counts as well, and gives each random group its first draw.
  resetGroups(0);
}

void NativePlaylist::SetToPreviousState() {
  if (m_previousGroup >= 0 && m_previousGroup < static_cast<int>(m_groups.size()))
    m_groups[static_cast<size_t>(m_previousGroup)]->SetToPreviousState();
  m_group = m_previousGroup >= 0 && m_previousGroup < static_cast<int>(m_groups.size()) ? m_previousGroup : 0;
  m_position = m_previousPosition;
  m_loops = m_previousLoops;
}

// Compares only the number and kinds of the groups, not their elements, so positions taken over by
// SetState still need a range check.
bool NativePlaylist::HasSameShape(const NativePlaylist& other) const {
  if (other.m_groups.size() != m_groups.size()) return false;
  for (size_t i = 0; i < m_groups.size(); ++i) {
    if (m_groups[i]->IsRandom() != other.m_groups[i]->IsRandom()) return false;
  }
  return true;
}

bool NativePlaylist::SetState(const NativePlaylist& other) {
  if (!HasSameShape(other)) return false;
  // The element list is left untouched, so pointers to elements handed out earlier stay valid.
  m_group = other.m_group;
  m_position = other.m_position;
  m_loops = other.m_loops;
  m_previousGroup = other.m_previousGroup;
  m_previousPosition = other.m_previousPosition;
  m_previousLoops = other.m_previousLoops;
  for (size_t i = 0; i < m_groups.size(); ++i) m_groups[i]->SetState(*other.m_groups[i]);
  return true;
}

// ---- manager ----

NativePlaylistsManager::NativePlaylistsManager(const NativePlaylistsManager& other)
    : m_valid(other.m_valid), m_count(other.m_count) {
  m_playlists.assign(other.m_playlists.size(), nullptr);
  for (size_t i = 0; i < other.m_playlists.size(); ++i) {
    // An empty slot stays empty in the copy, so playlist indexes mean the same in both.
    if (!other.m_playlists[i]) continue;
    m_playlists[i] = new NativePlaylist(*other.m_playlists[i]);
    if (!m_playlists[i] || !m_playlists[i]->IsValid()) m_valid = false;
  }
}

NativePlaylistsManager::~NativePlaylistsManager() {
  for (NativePlaylist* playlist : m_playlists) delete playlist;
}

void NativePlaylistsManager::Init(int count) {
  if (count < 0 || !m_playlists.empty()) {
    m_valid = false;
    return;
  }
  m_playlists.assign(static_cast<size_t>(count), nullptr);
}

void NativePlaylistsManager::AddPlaylist(int index, const PlaylistInfos& info) {
  // The slot must exist and be empty. A second playlist for the same index is refused instead of
  // replacing, and leaking, the first.
  if (index < 0 || index >= static_cast<int>(m_playlists.size()) || m_playlists[static_cast<size_t>(index)]) {
    m_valid = false;
    return;
  }
  NativePlaylist* playlist = new NativePlaylist(info);
  if (!playlist) {
    m_valid = false;
    return;
  }
  m_playlists[static_cast<size_t>(index)] = playlist;
  ++m_count;
}

NativePlaylist* NativePlaylistsManager::GetPlaylist(int playlist) const {
  if (playlist < 0 || playlist >= static_cast<int>(m_playlists.size())) return nullptr;
  return m_playlists[static_cast<size_t>(playlist)];
}

void NativePlaylistsManager::AddGroup(const GroupInfos& info) {
  NativePlaylist* playlist = GetPlaylist(info.playlist);
  if (!playlist) {
    m_valid = false;
    return;
  }
  playlist->AddGroup(info);
  m_valid = playlist->IsValid();
}

void NativePlaylistsManager::AddPlaylistElement(const PlaylistElementInfos& info) {
  NativePlaylist* playlist = GetPlaylist(info.playlist);
  if (!playlist) {
    m_valid = false;
    return;
  }
  playlist->AddPlaylistElement(info);
  m_valid = playlist->IsValid();
}

const PlaylistElement* NativePlaylistsManager::GetPlaylistElement(int playlist, int mode, int position) {
  NativePlaylist* p = GetPlaylist(playlist);
  if (!p) return nullptr;
  if (mode == 0) return p->GetPlaylistElement();
  if (mode == 1) return p->GetCurrentElement();
  return p->GetPlaylistElement(position);
}

const PlaylistElement* NativePlaylistsManager::PeekAtNextPlaylistElement(int playlist) {
  NativePlaylist* p = GetPlaylist(playlist);
  return p ? p->PeekAtNextElement() : nullptr;
}

void NativePlaylistsManager::ResetPlaylist(int playlist) {
  NativePlaylist* p = GetPlaylist(playlist);
  if (p) p->Reset();
}

void NativePlaylistsManager::SetPlaylistToPreviousState(int playlist) {
  NativePlaylist* p = GetPlaylist(playlist);
  if (p) p->SetToPreviousState();
}

void NativePlaylistsManager::TransposePlaylistParameters(int from, int to) {
  if (from == to) return;
  NativePlaylist* source = GetPlaylist(from);
  NativePlaylist* destination = GetPlaylist(to);
  // Playlists of different shapes have no common position: the destination stays.
  if (source && destination) destination->SetState(*source);
}

void NativePlaylistsManager::SetState(const NativePlaylistsManager& other) {
  // Only the indexes present in both managers are taken over, and a playlist of another shape
  // keeps its own state.
  size_t n = m_playlists.size() < other.m_playlists.size() ? m_playlists.size() : other.m_playlists.size();
  for (size_t i = 0; i < n; ++i) {
    if (m_playlists[i] && other.m_playlists[i]) m_playlists[i]->SetState(*other.m_playlists[i]);
  }
}

}  // namespace wum
