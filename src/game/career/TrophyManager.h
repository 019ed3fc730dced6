// The 30 trophies and the statistics of the race in progress that their rules judge.
// The race feeds the statistics, the race scene checks the rules every frame and the race
// end once more; each newly earned trophy becomes a bit of the current profile, is told
// to the platform and queued for the race HUD.
//
//   trophies->Clear();                          // track preview, countdown, win page
//   trophies->m_nitroPickups++;  trophies->TakedownOpponent(raceMs, opponent);
//   trophies->GenerateTrophies();               // each frame; at the end with m_raceEnded
//   for (int t; (t = trophies->GetATrophy()) != -1;) announce(t);
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>

#include "platform/hub/Singleton.h"

struct sScriptTrophyData {
  uint32_t mask;
  int trophy;
};
enum { TROPHY_COUNT = 30, TROPHY_LAPS = 3 };
extern const sScriptTrophyData aScriptTrophyData[TROPHY_COUNT];

class TrophyManager : public Singleton<TrophyManager> {
 public:
  // Out of line: the containers are made and freed by the library's own allocator.
  TrophyManager();
  ~TrophyManager() override;

  void Clear();
  void SetMaxSpeed(float speed);
  void SetMaxDriftDistance(float distance);
  // The last three takedown times give the fastest three in seconds; the opponent's
  // count rises.
  void TakedownOpponent(int raceTimeMs, int opponent);
  // One more takedown for the scene's current adrenaline activation, while it is on.
  void TakedownOpponentHyperSpeed();
  void BumpedOpponent(int /*opponent*/, int /*raceTimeMs*/) {}
  // The highest jump and the position at the end of a lap (from 1); laps past the third
  // are not kept.
  void SetLapJump(int lap, float height);
  void SetLapPosition(int lap, int position);
  // ORs the trophy's bit into the profile; a new one is queued and told to the platform.
  void UnlockTrophy(int trophy);
  void GenerateTrophies();
  // The first earned trophy of the queue, removed; -1 when empty.
  int GetATrophy();

  float m_lapJump[TROPHY_LAPS];
  int m_lapPosition[TROPHY_LAPS];
  int m_position;
  int m_stars;
  int m_takedowns;
  int m_wrecks;
  float m_jumpDistance;
  float m_driftDistance;
  int m_nitroPickups;
  bool m_hitWall;
  bool m_touchedCar;
  bool m_takedownWhileDrifting;
  // The player's car has been ahead of an opponent by more than a lap (no trophy reads it).
  bool m_lappedOpponent;
  float m_topSpeed;
  float m_fastestThreeTakedowns;  // seconds
  int m_collectedItems;
  int m_winStreak;
  bool m_raceEnded;
  float m_longestDrift;
  std::map<int, int> m_takedownsPerOpponent;
  std::list<int> m_lastTakedownTimes;  // ms, oldest first
  std::map<int, int> m_takedownsPerActivation;

 private:
  void GenerateRaceTrophies();
  void GenerateEndTrophies();
  bool LapsJudged(bool (*lapMet)(const TrophyManager&, int)) const;
  std::deque<int> m_earned;
};
