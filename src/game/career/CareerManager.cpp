/*
 * Keeps the cup table and works out career progress from it. Cups store event ids only; event
 * states and stars belong to EventManager, so most progress queries turn each listed id into an
 * event index first. Slot 0 of a cup's list is the count and the ids start at slot 1, which is why
 * the loops begin at 1. Init needs the events loaded beforehand, because it opens those of the
 * first cup.
 */
#include "game/career/CareerManager.h"

#include <cstdint>

#include "game/career/EventManager.h"
#include "game/data/CareerTableFile.h"
#include "menu/FlashDataBase.h"
#include "platform/hub/Game.h"

void CareerManager::Init() {
  const std::vector<uint8_t> bytes = ReadCareerTableFile("file01c.bin");
  ReadCupTable(bytes.data(), bytes.size(), m_cups);
  const int first = GetCupIndexByID(0);
  // Without a cup of id 0 the table is still loaded, but no waiting event is opened.
  if (first < 0) return;
  EventManager* events = Game::GetEventMgr();
  const std::vector<int>& list = m_cups[static_cast<size_t>(first)].events;
  for (size_t i = 1; i < list.size(); ++i) {
    const int index = events->GetEventIndexByID(list[i]);
    // The default state is tested, not the current one, so events with another default keep their
    // state.
    if (index >= 0 && events->TestDefaultEventState(index, 3)) events->SetEventState(index, 2);
  }
}

const CupRecord* CareerManager::Cup(int index) const {
  return index >= 0 && index < GetCupCount() ? &m_cups[static_cast<size_t>(index)] : nullptr;
}

int CareerManager::GetCupIDByIndex(int index) const {
  const CupRecord* cup = Cup(index);
  return cup ? cup->id : -1;
}

int CareerManager::GetCupIndexByID(int cupId) const {
  for (int i = 0; i < GetCupCount(); ++i) {
    if (m_cups[static_cast<size_t>(i)].id == cupId) return i;
  }
  return -1;
}

int CareerManager::GetEventID(int cupIndex, int position) const {
  const CupRecord* cup = Cup(cupIndex);
  // For a list of 3, 10, 11, 12, position 2 gives event 12 and position 3 gives -1.
  if (!cup || cup->events.empty() || position < 0 || position >= cup->events[0]) return -1;
  return cup->events[static_cast<size_t>(position) + 1];
}

const int* CareerManager::GetCupEventList(int cupIndex) const {
  const CupRecord* cup = Cup(cupIndex);
  return cup && !cup->events.empty() ? cup->events.data() : nullptr;
}

int CareerManager::GetCupStarUnlock(int cupIndex) const {
  const CupRecord* cup = Cup(cupIndex);
  return cup ? cup->starsNeeded : 0;
}

int CareerManager::GetCupNameID(int cupIndex) const {
  const CupRecord* cup = Cup(cupIndex);
  return cup ? cup->nameId : 0;
}

int CareerManager::GetCupState(int cupIndex) const {
  const CupRecord* cup = Cup(cupIndex);
  // The upper half is dropped and the rest read as signed: 0x10002 reads 2 and 0xFFFF reads -1.
  return cup ? static_cast<int16_t>(static_cast<uint32_t>(cup->state) & 0xFFFFu) : 0;
}

void CareerManager::SetCupState(int cupIndex, int state) {
  if (cupIndex >= 0 && cupIndex < GetCupCount()) m_cups[static_cast<size_t>(cupIndex)].state = state;
}

namespace {

// Each listed event's index in the event table (-1 for an id it lacks).
template <class Visit>
void ForEachListedEvent(const std::vector<CupRecord>& cups, Visit visit) {
  EventManager* events = Game::GetEventMgr();
  for (const CupRecord& cup : cups) {
    // An event listed in two cups is visited twice and counts twice in the totals.
    for (size_t i = 1; i < cup.events.size(); ++i) visit(events->GetEventIndexByID(cup.events[i]));
  }
}

}  // namespace

int CareerManager::GetStarTotal() const {
  EventManager* events = Game::GetEventMgr();
  int total = 0;
  ForEachListedEvent(m_cups, [&](int event) {
    if (event >= 0) total += events->GetEventStar(event);
  });
  return total;
}

int CareerManager::GetCompletion() const {
  EventManager* events = Game::GetEventMgr();
  int listed = 0;
  int completed = 0;
  ForEachListedEvent(m_cups, [&](int event) {
    // Counted before the lookup is checked, so an unknown id lowers the percentage: 2 completed of
    // 3 listed gives 66.
    ++listed;
    if (event >= 0 && events->TestEventState(event, 4)) ++completed;
  });
  return listed ? completed * 100 / listed : 0;
}

int CareerManager::GetNextUnlockCup() const {
  const int stars = GetStarTotal();
  for (int i = 0; i < GetCupCount(); ++i) {
    // This only finds the cup; its state is left for the caller to change.
    if (TestCupState(i, 0) && m_cups[static_cast<size_t>(i)].starsNeeded <= stars) return i;
  }
  return -1;
}

bool CareerManager::IsCupCompleted(int cupIndex) const {
  const CupRecord* cup = Cup(cupIndex);
  // An index outside the table counts as completed, while an unknown event id inside a cup keeps
  // it incomplete.
  if (!cup) return true;
  EventManager* events = Game::GetEventMgr();
  for (size_t i = 1; i < cup->events.size(); ++i) {
    const int event = events->GetEventIndexByID(cup->events[i]);
    if (event < 0 || !events->TestEventState(event, 4)) return false;
  }
  return true;
}

int CareerManager::GetNextCup(int cupIndex) const {
  const int next = cupIndex + 1;
  // Only state 2 lets the career move on. Index -1 leads to cup 0 if that is unlocked, and
  // otherwise stays -1.
  return next < GetCupCount() && TestCupState(next, 2) ? next : cupIndex;
}

int CareerManager::GetLastUnlockCupID() const {
  for (int i = 0; i + 1 < GetCupCount(); ++i) {
    // With states 2, 2, 0, 0 the result is the id of cup 1. If no open cup is followed by a locked
    // one, even because all are locked, the last cup is used.
    if (!TestCupState(i, 0) && TestCupState(i + 1, 0)) return GetCupIDByIndex(i);
  }
  return GetCupIDByIndex(GetCupCount() - 1);
}

int CareerManager::FirstPlayable(int cupIndex) const {
  const CupRecord* cup = Cup(cupIndex);
  if (!cup) return -1;
  EventManager* events = Game::GetEventMgr();
  for (size_t i = 1; i < cup->events.size(); ++i) {
    const int event = events->GetEventIndexByID(cup->events[i]);
    if (event >= 0 && (events->TestEventState(event, 2) || events->TestEventState(event, 1)))
      return static_cast<int>(i) - 1;
  }
  return -1;
}

int CareerManager::GetNextEvent(int& cupIndex, bool peek) {
  if (cupIndex == -1) {
    const int selected = static_cast<int>(Game::GetFlashDB()->ReadFromDBDouble(DB_SELECTED_CUP));
    // This replaces the caller's -1 even when peek is set.
    cupIndex = GetNextCup(selected);
  }
  // The race keeps its cup by id; an id the table lacks names no cup.
  const int current = GetCupIndexByID(Game::s_pInstance ? Game::s_pInstance->m_currentCupID : -1);
  int foundIn = current;
  // The current race's cup is searched before the requested one. When current is -1 this finds
  // nothing and the search falls through to cupIndex.
  int position = FirstPlayable(current);
  if (position < 0) {
    foundIn = cupIndex;
    // With cup 1 both current and requested, cup 2 is tried; on the last cup the same cup is
    // searched again.
    if (cupIndex == current) foundIn = current + 1 < GetCupCount() ? current + 1 : current;
    position = FirstPlayable(foundIn);
  }
  if (position >= 0 && !peek) cupIndex = foundIn;
  return position;
}

void CareerManager::UnlockAll() {
  EventManager* events = Game::GetEventMgr();
  for (CupRecord& cup : m_cups) {
    if (static_cast<int16_t>(cup.state & 0xFFFF) == 0) cup.state = 2;
    for (size_t i = 1; i < cup.events.size(); ++i) {
      const int event = events->GetEventIndexByID(cup.events[i]);
      // Events waiting in state 3 are left alone here, unlike in EventManager's UnlockAllEvents.
      if (event >= 0 && events->TestEventState(event, 0)) events->SetEventState(event, 2);
    }
  }
}
