#include "game/car/RaceCarSeams.h"

#include "game/car/RaceCar.h"
#include "game/career/TrackManager.h"
#include "game/render/CustomColladaFactory.h"
#include "game/scene/TrackScene.h"
#include "menu/RaceTypeInfo.h"
#include "platform/hub/Game.h"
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

// The factory mode is the game collada factory's, the low-detail byte the hub's, the
// one-model switch the track scene's, the rank markers the current race type's, the
// player count network play's and the stop lights the current track's record.
class SceneCarBuilding : public RaceCarBuilding {
 public:
  void SetColladaFactoryMode(int mode) override { GameColladaFactory().m_mode = mode; }
  void SetLowDetailLoading(bool lowDetail) override {
    if (Game::s_pInstance) Game::s_pInstance->m_lowDetailLoading = lowDetail;
  }
  bool ForceOneCarModel() override { return TrackScene::m_ForceOneCarModel; }
  bool TrackLitStopLights() override {
    const TrackManager* tracks = TrackManager::PeekInstance();
    return tracks && Game::s_pInstance && tracks->HasLitStopLights(Game::s_pInstance->m_currentTrackIndex);
  }
  bool RaceShowsRankMarkers() override {
    const int type = Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : -1;
    return type >= 0 && type < RACE_TYPE_COUNT && aRaceTypeInfoData[type].showPart40;
  }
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
