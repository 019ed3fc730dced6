// Playlists of the interactive-music container. A playlist is a list of elements (a
// segment and how to play it) organised in groups that hand out element positions in
// order or at random by weight, with loop and play counts. Every object can be copied
// and its play position saved and restored (snapshots, undo of the last step).
#pragma once

#include <cstdint>

#include "system/WumMemory.h"

namespace wum {

// The records as read from the file.
struct PlaylistInfos {
  int mode = 0;  // 0: each group until exhausted; other: one element of each group in turn
  int loopCount = 1;
};

struct GroupInfos {
  int playlist = 0;
  int unused = 0;
  int selectMode = 0;  // 0 sequential, other random
  int noRepeat = 0;    // random groups; -1: the element count
  int loopCount = 0;
  int playCount = 0;
};

struct PlaylistElementInfos {
  int playlist = 0;
  int position = 0;
  int group = 0;
  int segment = 0;
  int preEntry = 0;
  int postExit = 0;
  int loopCount = 0;
  int weight = 0;
};

struct PlaylistElement {
  int segment = -1;
  int startMode = 0;
  int preEntry = 0;
  int postExit = 0;
  int loopCount = 1;
  void Reset() { *this = PlaylistElement(); }
};

enum GroupPeekMode : int { PEEK_NEXT = 0, PEEK_CURRENT = 1 };

class SegmentGroup : public WumObject {
 public:
  SegmentGroup(const GroupInfos& info, int playlistMode);
  virtual ~SegmentGroup() {}
  virtual int GetGroupElementPosition() = 0;
  virtual int PeekAtNextGroupElement(GroupPeekMode mode) = 0;
  virtual void Reset(int keepPlays) = 0;
  // Takes the play state of a group of the same kind; false for another kind.
  virtual bool SetState(const SegmentGroup& other) = 0;
  virtual void SetToPreviousState() = 0;
  virtual SegmentGroup* Clone() const = 0;
  virtual void AddElement(int position, int weight) = 0;
  virtual bool IsRandom() const = 0;
  virtual int64_t TotalWeight() const { return 0; }
  bool IsValid() const { return m_valid; }

 protected:
  void copyCounters(const SegmentGroup& other);

  int m_selectMode;
  bool m_valid = true;
  int m_initialLoops;
  int m_initialPlays;
  int m_loops;
  int m_plays;
  int m_previousLoops;
  int m_previousPlays;
};

class SequentialGroup : public SegmentGroup {
 public:
  SequentialGroup(const GroupInfos& info, int playlistMode) : SegmentGroup(info, playlistMode) {}
  int GetGroupElementPosition() override;
  int PeekAtNextGroupElement(GroupPeekMode mode) override;
  void Reset(int keepPlays) override;
  bool SetState(const SegmentGroup& other) override;
  void SetToPreviousState() override;
  SegmentGroup* Clone() const override;
  void AddElement(int position, int) override { m_positions.push_back(position); }
  bool IsRandom() const override { return false; }

 private:
  WVector<int> m_positions;
  int m_current = 0;
  int m_previous = 0;
};

struct RandomGroupElement {
  int position;
  int weight;
};

class RandomGroup : public SegmentGroup {
 public:
  RandomGroup(const GroupInfos& info, int playlistMode);
  int GetGroupElementPosition() override;
  int PeekAtNextGroupElement(GroupPeekMode mode) override;
  void Reset(int keepPlays) override;
  bool SetState(const SegmentGroup& other) override;
  void SetToPreviousState() override;
  SegmentGroup* Clone() const override;
  void AddElement(int position, int weight) override;
  bool IsRandom() const override { return true; }
  int64_t TotalWeight() const override { return m_totalWeight; }

 private:
  int GetActiveElementIndex() const;
  void toPool(const RandomGroupElement& element);

  WVector<RandomGroupElement> m_pool;
  int64_t m_totalWeight = 0;
  WVector<RandomGroupElement> m_history;  // oldest first
  int m_window = 0;
  int m_configuredWindow;
  int m_elementCount = 0;
  int m_cycle = 0;
  int m_nextIndex = -1;
  int m_previousNextIndex = -1;
  int m_previousCycle = 0;
  bool m_returned = false;
};

class NativePlaylist : public WumObject {
 public:
  explicit NativePlaylist(const PlaylistInfos& info);
  NativePlaylist(const NativePlaylist& other);
  NativePlaylist& operator=(const NativePlaylist&) = delete;
  ~NativePlaylist();

  void AddGroup(const GroupInfos& info);
  void AddPlaylistElement(const PlaylistElementInfos& info);
  const PlaylistElement* GetPlaylistElement();  // the next element (advancing)
  const PlaylistElement* GetPlaylistElement(int position);
  const PlaylistElement* GetCurrentElement();
  int GetCurrentPosition() const { return m_position; }
  const PlaylistElement* PeekAtNextElement();
  void Reset();
  void SetToPreviousState();
  // Takes the play state (groups included) of a playlist of the same shape.
  bool SetState(const NativePlaylist& other);
  bool HasSameShape(const NativePlaylist& other) const;
  bool IsValid() const { return m_valid; }

  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  int GetElementCount() const { return static_cast<int>(m_elements.size()); }
  const PlaylistElement& ElementAt(int i) const { return m_elements[static_cast<size_t>(i)]; }
  const SegmentGroup* GroupAt(int i) const { return m_groups[static_cast<size_t>(i)]; }
  int GetLoopsRemaining() const { return m_loops; }

 private:
  int peekPosition();
  const PlaylistElement* elementAt(int position) const;
  void resetGroups(int keepPlays);

  bool m_valid = true;
  int m_mode;
  int m_loopCount;
  int m_group = 0;
  int m_position = 0;
  int m_loops;
  int m_previousGroup = 0;
  int m_previousPosition = 0;
  int m_previousLoops;
  WVector<SegmentGroup*> m_groups;
  WVector<PlaylistElement> m_elements;
};

class NativePlaylistsManager : public WumObject {
 public:
  NativePlaylistsManager() = default;
  NativePlaylistsManager(const NativePlaylistsManager& other);
  NativePlaylistsManager& operator=(const NativePlaylistsManager&) = delete;
  ~NativePlaylistsManager();

  void Init(int count);
  void AddPlaylist(int index, const PlaylistInfos& info);
  void AddGroup(const GroupInfos& info);
  void AddPlaylistElement(const PlaylistElementInfos& info);
  bool IsValid() const { return m_valid; }
  int GetNbPlaylists() const { return m_count; }

  // mode 0 the next element (advancing), 1 the current one, 2 the one at `position`.
  const PlaylistElement* GetPlaylistElement(int playlist, int mode, int position);
  const PlaylistElement* PeekAtNextPlaylistElement(int playlist);
  void ResetPlaylist(int playlist);
  void SetPlaylistToPreviousState(int playlist);
  void TransposePlaylistParameters(int from, int to);
  void SetState(const NativePlaylistsManager& other);

  NativePlaylist* GetPlaylist(int playlist) const;

 private:
  bool m_valid = true;
  int m_count = 0;
  WVector<NativePlaylist*> m_playlists;
};

}  // namespace wum
