#include "game/car/RaceCarSeams.h"

#include "game/car/RaceCar.h"

namespace seam {

namespace {

// The lap, the distance left, the collected items, the rank and the player name are the
// car's own.
class RaceCarOwnValues : public RaceCarValues {
 public:
  int CurrentLap(RaceCar* car) override { return car ? car->m_currentLap : 0; }
  float DistanceLeft(RaceCar* car) override { return car ? car->m_distanceLeft : 0.0f; }
  int CollectedItems(RaceCar* car) override { return car ? car->m_collectedItems : 0; }
  int CurrentRank(RaceCar* car) override { return car ? car->m_rank : 0; }
  const char* PlayerName(RaceCar* car) override { return car ? car->m_playerName : ""; }
};

RaceCarOwnValues s_waiting;
RaceCarValues* s_installed = nullptr;

}  // namespace

RaceCarValues& RaceCars() { return s_installed ? *s_installed : s_waiting; }
void SetRaceCarValues(RaceCarValues* values) { s_installed = values; }

}  // namespace seam
