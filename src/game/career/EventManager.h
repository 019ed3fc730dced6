// The career's events, read from the event table "file01e.bin": each event's track, race
// type and parameters, star thresholds, bonus targets, reward multiplier, allowed car
// classes, loading tips and what winning it unlocks, with its unlock state and stars.
//
//   Game::GetEventMgr()->Init();                  // once, at Game::Init, before the cups
//   int index = events->GetEventIndexByID(id);    // -1 when absent
//   int laps = events->GetEventParam(index, 1);   // parameters count from 1
//
// An index outside the table reads 0 (ids: -1) and stores nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/career/BonusCounters.h"
#include "game/data/EventTable.h"
#include "platform/hub/Singleton.h"

class EventManager : public Singleton<EventManager> {
 public:
  // Reads the table; a missing table leaves no events.
  void Init();

  int GetEventCount() const { return static_cast<int>(m_events.size()); }
  int GetEventIDByIndex(int index) const;
  int GetEventIndexByID(int eventId) const;
  // States are read as their low 16 bits.
  int GetEventState(int index) const;
  void SetEventState(int index, int state);
  bool TestEventState(int index, int state) const { return GetEventState(index) == state; }
  bool TestDefaultEventState(int index, int state) const;
  int GetEventStar(int index) const;
  void SetEventStar(int index, int stars);

  int GetEventTrackID(int index) const;
  int GetEventGameType(int index) const;
  // Parameter j counted from 1; 0 outside 1 to P.
  int GetEventParam(int index, int j) const;
  int GetEventCatLow(int index) const;
  int GetEventCatHigh(int index) const;
  float GetEventMoneyMultiplier(int index) const;
  const char* GetEventGameTypeString(int index) const;
  // A string id between the first and last tip, both included, from this module's own
  // generator.
  int GetLoadingTipStringID(int index) const;
  // The value needed for 1 to 3 stars; -1 for another level.
  int GetLevelParameter(int index, int starLevel) const;
  int GetEventStarLevel(int index, int value) const;
  // The bonus target of kind 0 to 3; 0 for another kind.
  int GetBonusParam(int index, int kind) const;
  // The first kind after the given one whose target is not -1; -1 when none.
  int GetNextBonusType(int index, int kind) const;
  // The player's race counter of a bonus kind (0 drift metres, 1 takedowns, 2 wrecks, 3
  // cash picked up; the floats truncated); 0 for another kind.
  static int GetPlayerBonus(const BonusCounters& player, int kind);
  // Whether the player's counter meets the event's target (wrecks: at most the target,
  // the rest at least); false for another kind or an event the table lacks.
  bool TestBonus(int index, int kind, const BonusCounters& player) const;
  // "<progress>/<target> <label>", the numbers through the localised formatter; the
  // progress stops at the target except for wrecks. Another kind writes nothing.
  void GetBonusString(int index, int kind, const BonusCounters& player, char* out, size_t size) const;
  // Every event in state 0 or 3 becomes state 1.
  void UnlockAllEvents();
  // The unlock cascade after a career race whose stars are stored: completes the event,
  // opens the tracks, the following event, the cup the stars reach, the cars by stars
  // and what winning awards, queues each new item for the unlock page and saves. True
  // when something other than a track was newly unlocked.
  bool ProcessEventUnlockable(int index, bool won);
  // The garage order: the cars of every event, fewest stars needed first, then 42, 38
  // and 29 in front. Returns the length.
  int GetUnlockList(std::vector<int>& out) const;
  void VerifyValues() {}

  // The record, null outside the table (the lists of what winning unlocks).
  const EventRecord* GetEvent(int index) const;
  // Set when the career opened the next event or a cup; the next-event page clears it.
  bool m_newCareerUnlock = false;

  static uint32_t GetRandomSeed();
  static void SetRandomSeed(uint32_t seed);

 private:
  EventRecord* Event(int index);
  bool CupEventsCompleted() const;
  void OpenFollowingEvent(const EventRecord& event);
  bool UnlockStarCupAndCars();
  bool UnlockAwards(const EventRecord& event);
  std::vector<EventRecord> m_events;
};
