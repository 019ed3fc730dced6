/*
 * Loads the event table and serves its records by index, with neutral defaults for an index
 * outside it. Other code holds event ids, so GetEventIndexByID normally comes first and its -1 can
 * be passed on to the getters. Only state and stars change after loading. Star levels and bonus
 * objectives are worked out from the thresholds in each record, where -1 marks an unused one.
 */
#include "game/career/EventManager.h"

#include "game/data/TableBytes.h"
#include "io/IReadFile.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeader.h"
#include "game/data/CareerTableFile.h"

namespace {
// Keeps the low half as a signed value, so 0x10003 compares equal to state 3.
int16_t Low16(int state) { return static_cast<int16_t>(static_cast<uint32_t>(state) & 0xFFFFu); }
}  // namespace

void EventManager::Init() {
  const std::vector<uint8_t> bytes = ReadCareerTableFile("file01e.bin");
  ReadEventTable(bytes.data(), bytes.size(), m_events);
}

const EventRecord* EventManager::GetEvent(int index) const {
  return index >= 0 && index < GetEventCount() ? &m_events[static_cast<size_t>(index)] : nullptr;
}

EventRecord* EventManager::Event(int index) {
  return index >= 0 && index < GetEventCount() ? &m_events[static_cast<size_t>(index)] : nullptr;
}

int EventManager::GetEventIDByIndex(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? e->id : -1;
}

int EventManager::GetEventIndexByID(int eventId) const {
  for (int i = 0; i < GetEventCount(); ++i) {
    if (m_events[static_cast<size_t>(i)].id == eventId) return i;
  }
  return -1;
}

int EventManager::GetEventState(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? Low16(e->state) : 0;
}

void EventManager::SetEventState(int index, int state) {
  // The whole integer is stored; readers see only its low 16 bits.
  if (EventRecord* e = Event(index)) e->state = state;
}

bool EventManager::TestDefaultEventState(int index, int state) const {
  const EventRecord* e = GetEvent(index);
  return e && Low16(e->defaultState) == state;
}

int EventManager::GetEventStar(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? e->stars : 0;
}

void EventManager::SetEventStar(int index, int stars) {
  if (EventRecord* e = Event(index)) e->stars = static_cast<int16_t>(stars);
}

int EventManager::GetEventTrackID(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? e->trackId : 0;
}

int EventManager::GetEventGameType(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? e->raceType : 0;
}

int EventManager::GetEventParam(int index, int j) const {
  const EventRecord* e = GetEvent(index);
  // Slot 0 holds the count, so parameters are numbered from 1: with 2, 50, 70 stored, j = 2 gives
  // 70 and j = 3 gives 0.
  if (!e || e->params.empty() || j < 1 || j > e->params[0]) return 0;
  return e->params[static_cast<size_t>(j)];
}

int EventManager::GetEventCatLow(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? e->classLow : 0;
}

int EventManager::GetEventCatHigh(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? e->classHigh : 0;
}

float EventManager::GetEventMoneyMultiplier(int index) const {
  const EventRecord* e = GetEvent(index);
  return e ? e->moneyMultiplier : 0.0f;
}

const char* EventManager::GetEventGameTypeString(int index) const {
  return Game::GetRaceTypeString(GetEventGameType(index));
}

int EventManager::GetLoadingTipStringID(int index) const {
  const EventRecord* e = GetEvent(index);
  if (!e) return 0;
  // Both ends can be drawn, and each call may give a different tip.
  return getRand(e->firstTip, e->lastTip);
}

int EventManager::GetLevelParameter(int index, int starLevel) const {
  const EventRecord* e = GetEvent(index);
  if (!e || starLevel < 1 || starLevel > 3) return -1;
  // Thresholds are stored from three stars down, so level 3 reads entry 0 and level 1 reads entry
  // 2.
  return e->starValues[3 - starLevel];
}

int EventManager::GetEventStarLevel(int index, int value) const {
  // The highest level is tried first. With thresholds 300, 200 and 100, a value of 250 earns 2
  // stars. For a bad index each level reads -1 and the result is 0.
  for (int stars = 3; stars >= 1; --stars) {
    const int needed = GetLevelParameter(index, stars);
    if (needed != -1 && value >= needed) return stars;
  }
  return 0;
}

int EventManager::GetBonusParam(int index, int kind) const {
  const EventRecord* e = GetEvent(index);
  if (!e || kind < 0 || kind > 3) return 0;
  // An unused kind reads -1, but a bad index or kind reads 0, so 0 does not prove that a target
  // exists.
  return e->bonusTargets[kind];
}

int EventManager::GetNextBonusType(int index, int kind) const {
  const EventRecord* e = GetEvent(index);
  if (!e) return -1;
  // Pass -1 to get the first kind in use, then the last result to step on. With targets -1, 500,
  // -1, 2 the kinds are 1, then 3, then -1.
  for (int next = kind + 1; next <= 3; ++next) {
    if (next >= 0 && e->bonusTargets[next] != -1) return next;
  }
  return -1;
}

void EventManager::UnlockAllEvents() {
  for (EventRecord& e : m_events) {
    const int state = Low16(e.state);
    // Both locked (0) and waiting (3) events become 1; playable and completed ones keep their
    // state.
    if (state == 0 || state == 3) e.state = 1;
  }
}

uint32_t EventManager::GetRandomSeed() { return g_nRandomSeed; }

void EventManager::SetRandomSeed(uint32_t seed) { g_nRandomSeed = seed; }
