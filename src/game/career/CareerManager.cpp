#include "game/career/CareerManager.h"

#include <cstdint>

#include "game/career/EventManager.h"
#include "game/data/CareerTableFile.h"
#include "platform/hub/Game.h"

void CareerManager::Init() {
  const std::vector<uint8_t> bytes = ReadCareerTableFile("file01c.bin");
  ReadCupTable(bytes.data(), bytes.size(), m_cups);
  const int first = GetCupIndexByID(0);
  if (first < 0) return;
  EventManager* events = Game::GetEventMgr();
  const std::vector<int>& list = m_cups[static_cast<size_t>(first)].events;
  for (size_t i = 1; i < list.size(); ++i) {
    const int index = events->GetEventIndexByID(list[i]);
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
  return cup ? static_cast<int16_t>(static_cast<uint32_t>(cup->state) & 0xFFFFu) : 0;
}

void CareerManager::SetCupState(int cupIndex, int state) {
  if (cupIndex >= 0 && cupIndex < GetCupCount()) m_cups[static_cast<size_t>(cupIndex)].state = state;
}
