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

 private:
  const CupRecord* Cup(int index) const;
  std::vector<CupRecord> m_cups;
};
