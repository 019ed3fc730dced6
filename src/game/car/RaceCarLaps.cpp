// The race car's new lap: the lap time and the race time at the lap, the player's best lap
// and the rank at the lap's end, the checkpoints back in a checkpoint race, the collected
// items back in a collector race, and the player's time text.
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/scene/BaseScene.h"
#include "game/render/SceneHelper.h"
#include "platform/hub/Game.h"

namespace {
const int RACE_KIND_PREVIEW = 1;
const int RACE_TYPE_CHECKPOINTS = 2;
const int RACE_TYPE_COLLECTOR = 8;

int CurrentRaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }
}  // namespace

void RaceCar::OnNewLap() {
  if (MenuRaceKind() == RACE_KIND_PREVIEW) return;
  const int t = m_chrono.GetElapsedRaceTime();
  // The race clock counts from its start, so the race time at the lap is t itself.
  m_chrono.m_lapTimes[LAP_LAST] = t - m_chrono.m_lapTimes[LAP_STORED];
  m_chrono.m_lapTimes[LAP_REFERENCE] = t;
  m_chrono.m_lapTimes[LAP_STORED] = t;
  if (IsPlayerCar()) {
    PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
    const unsigned lap = static_cast<unsigned>(m_chrono.m_lapTimes[LAP_LAST]);
    if (profile) profile->DoBestLapTime(BaseScene::m_currentTrack, lap);
    // The trophies keep the position at the end of each lap: the lap just ended.
    Game::GetTrophyMgr()->SetLapPosition(m_currentLap - 1, m_rank);
  }
  const int raceType = CurrentRaceType();
  if (raceType == RACE_TYPE_CHECKPOINTS) CurrentRaceWorld().RespawnCheckpoints();
  if (raceType == RACE_TYPE_COLLECTOR) ReleaseCollectedItems();
  if (IsPlayerCar())
    CurrentRaceWorld().SetScriptTimeText(SceneHelper::TimeToStrMSC(m_chrono.m_lapTimes[LAP_REFERENCE]).c_str());
  LogicCar::OnNewLap();
}

void RaceCar::ReleaseCollectedItems() { CurrentRaceWorld().ReleaseCollectedItems(this); }
