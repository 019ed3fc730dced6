#include "game/car/RaceCarSeams.h"

#include "game/car/RaceCar.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/HubSeams.h"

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

// The one-model switch is the track scene's and the player count network play's; the
// rest waits for the renderer.
class SceneCarBuilding : public RaceCarBuilding {
 public:
  bool ForceOneCarModel() override { return TrackScene::m_ForceOneCarModel; }
  // Network play's human players in a networked race, the local player alone offline.
  int NetworkPlayerCount() override {
    return seam::Networks().IsMultiplayer() ? seam::Networks().GetPlayerCount() : 1;
  }
};

RaceCarOwnValues s_waiting;
RaceCarValues* s_installed = nullptr;
SceneCarBuilding s_waitingBuilding;
RaceCarBuilding* s_building = nullptr;

}  // namespace

RaceCarBuilding& CarBuilding() { return s_building ? *s_building : s_waitingBuilding; }
void SetRaceCarBuilding(RaceCarBuilding* building) { s_building = building; }

RaceCarValues& RaceCars() { return s_installed ? *s_installed : s_waiting; }
void SetRaceCarValues(RaceCarValues* values) { s_installed = values; }

}  // namespace seam
