// The weekly academy challenge: which week it is, the week's track and car, last week's
// rank, the rankings and the player's time upload. initAcademy runs the start-up chain
// 32 -> (114 when the week is above 1) -> 30 -> 31 -> 112, each step sent from the reply to
// the one before; its end hands the challenge to the multiplayer menu's movie
// ("updateAcademyChallenge") and the main menu's preview car.
//
//   academy.initAcademy();                       // then Update() every frame
//   academy.SendGetRankingAround(week, 5);       // m_rankingReady once a list can be shown
//   academy.UploadScore(ms, 5);
//
// Requests are of kind "g": replies come back under the number plus 500. Success and failure
// replies never reach the observer; only time-outs and transport errors do.
#pragma once

#include "online/web/OrbixRankingTable.h"
#include "online/web/OrbixWebComponent.h"

class OrbixAcademy : public OrbixWebComponent, public OrbixRankingTable {
 public:
  enum { kTrackCount = 12, kMenuMultiplayerFile = 4, kTokenBuffer = 256 };

  OrbixAcademy();

  int initAcademy();
  int SendGetTrack(int week);
  int SendGetCar(int week);
  int SendGetWeekPasted();
  int UploadScore(int score, int second);
  int SendGetRankingTop(int week, int rowCount, int firstRow);
  int SendGetRankingAround(int week, int rowCount);
  int SendGetRealRanking(int week);

  void OnUpdateSuccess(int functionId) override;
  void OnUpdateFailure(int functionId) override;

  // The Flash menu's track index for a service track number 1..12 (the map's first entry
  // for any other number).
  static int MapTrack(int track);
  bool IsChainActive() const { return m_chainActive; }

  int m_selectedWeek;
  int m_latestWeek;
  int m_periodStart;
  int m_periodEnd;
  int m_lastWeekRank;
  int m_challengeTrack;
  int m_challengeCarId;
  bool m_rankingReady;
  bool m_lastRankingAround;

 private:
  int sendWeekRequest(int function, const char* head, int week, bool post);
  int nextInt();
  void takePeriod();
  void handOver();

  bool m_chainActive;
};
