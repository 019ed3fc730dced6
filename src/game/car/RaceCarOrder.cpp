// The scene helper's texts and orderings that read race cars: a player's name cut to a
// length, the race order (laps, then distance left) and the collected-items order.
#include "game/car/RaceCar.h"
#include "game/render/SceneHelper.h"

std::string SceneHelper::GetPlayerNameByCar(RaceCar* car, unsigned maxLength) {
  if (!car) return "";
  std::string text = car->m_playerName;
  if (maxLength == 0) return text;
  const size_t limit = maxLength < 4 ? 4 : maxLength;
  if (text.size() <= limit) return text;
  return text.substr(0, limit - 3) + "...";
}

bool SceneHelper::CompareRank(RaceCar* a, RaceCar* b) {
  const int lapA = a ? a->m_currentLap : 0, lapB = b ? b->m_currentLap : 0;
  if (lapA != lapB) return lapA > lapB;
  return (a ? a->m_distanceLeft : 0.0f) < (b ? b->m_distanceLeft : 0.0f);
}

bool SceneHelper::CompareByCollectedItems(RaceCar* a, RaceCar* b) {
  const int itemsA = a ? a->m_collectedItems : 0, itemsB = b ? b->m_collectedItems : 0;
  if (itemsA != itemsB) return itemsA > itemsB;
  return (a ? a->m_rank : 0) < (b ? b->m_rank : 0);
}
