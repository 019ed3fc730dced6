// The career's cups, read from the cup table "file01c.bin": each cup's id, name string,
// stars needed, its ordered list of event ids and its unlock state.
//
//   Game::GetCareerMgr()->Init();          // once, at Game::Init, after the events
//   int cup = career->GetCupIndexByID(0);  // -1 when absent
//   int event = career->GetEventID(cup, 0);
//
// An index outside the table reads 0 (ids: -1) and stores nothing.
#pragma once

#include <vector>

#include "game/data/CupTable.h"
#include "platform/hub/Singleton.h"

class CareerManager : public Singleton<CareerManager> {
 public:
  // Reads the table; the events of the cup with id 0 that wait for their cup (default
  // state 3) become playable (2).
  void Init();

  int GetCupCount() const { return static_cast<int>(m_cups.size()); }
  int GetCupIDByIndex(int index) const;
  int GetCupIndexByID(int cupId) const;
  // The id of the event at a position (from 0) of the cup's list; -1 outside the list.
  int GetEventID(int cupIndex, int position) const;
  // The cup's list: the count first, then the ids; null for an empty list.
  const int* GetCupEventList(int cupIndex) const;
  int GetCupStarUnlock(int cupIndex) const;
  int GetCupNameID(int cupIndex) const;
  // States are read as their low 16 bits.
  int GetCupState(int cupIndex) const;
  void SetCupState(int cupIndex, int state);
  bool TestCupState(int cupIndex, int state) const { return GetCupState(cupIndex) == state; }

  // The stars earned in every listed event of every cup (an id the event table lacks
  // earns none).
  int GetStarTotal() const;
  // The percentage, rounded down, of list entries whose event is completed (state 4); 0
  // for empty lists.
  int GetCompletion() const;
  // The first locked cup whose stars needed the star total reaches; -1 when none.
  int GetNextUnlockCup() const;
  // Every event of the cup completed (an empty cup is).
  bool IsCupCompleted(int cupIndex) const;
  // The cup after this one when it exists and is unlocked (2), else this one.
  int GetNextCup(int cupIndex) const;
  // The first cup, up to the last but one, that is open while the next is locked; else
  // the last cup's id.
  int GetLastUnlockCupID() const;
  // The position of the next playable event (state 2 or 1): in the race's current cup,
  // else in the cup given (the one after the current cup when it is the current cup; -1
  // starts from the cup under "selectedCup"). Without peek the cup index becomes the cup
  // it was found in. -1 when none.
  int GetNextEvent(int& cupIndex, bool peek);
  // Every locked cup and every locked listed event becomes unlocked (2).
  void UnlockAll();

 private:
  const CupRecord* Cup(int index) const;
  // The first position of the cup's list whose event is in state 2 or 1; -1 when none.
  int FirstPlayable(int cupIndex) const;
  std::vector<CupRecord> m_cups;
};
