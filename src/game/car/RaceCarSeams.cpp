#include "game/car/RaceCarSeams.h"

#include "game/car/RaceCar.h"
#include "game/scene/TrackScene.h"

namespace seam {

namespace {

// The lap, the distance left and the rank are the car's own; the rest waits for the race
// logic.
class LogicCarValues : public RaceCarValues {
 public:
  int CurrentLap(RaceCar* car) override { return car ? car->m_currentLap : 0; }
  float DistanceLeft(RaceCar* car) override { return car ? car->m_distanceLeft : 0.0f; }
  int CurrentRank(RaceCar* car) override { return car ? car->m_rank : 0; }
};

// The one-model switch is the track scene's; the rest waits for the renderer.
class SceneCarBuilding : public RaceCarBuilding {
 public:
  bool ForceOneCarModel() override { return TrackScene::m_ForceOneCarModel; }
};

LogicCarValues s_waiting;
RaceCarValues* s_installed = nullptr;
SceneCarBuilding s_waitingBuilding;
RaceCarBuilding* s_building = nullptr;

}  // namespace

RaceCarBuilding& CarBuilding() { return s_building ? *s_building : s_waitingBuilding; }
void SetRaceCarBuilding(RaceCarBuilding* building) { s_building = building; }

RaceCarValues& RaceCars() { return s_installed ? *s_installed : s_waiting; }
void SetRaceCarValues(RaceCarValues* values) { s_installed = values; }

}  // namespace seam
