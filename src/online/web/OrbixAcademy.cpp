#include "online/web/OrbixAcademy.h"

#include <cstring>

#include "online/platform/ZQ_API.h"
#include "online/web/OrbixAcademyHost.h"
#include "online/web/OrbixRequestText.h"

namespace {

const int kTrackMap[OrbixAcademy::kTrackCount] = {0, 4, 1, 3, 7, 2, 8, 5, 6, 11, 10, 9};
const char kNoTime[] = "--:--.---";

const char* uidText(const char* uid) { return uid != nullptr ? uid : ""; }

online::FlashValue stringValue(const std::string& text) { return online::FlashValue{true, text, 0.0}; }
online::FlashValue numberValue(double number) { return online::FlashValue{false, std::string(), number}; }

std::string timeText(int ms) {
  return ms < 0 ? std::string(kNoTime) : online::AcademyHost().FormatPrecisionTime(static_cast<unsigned int>(ms));
}

}  // namespace

OrbixAcademy::OrbixAcademy()
    : m_selectedWeek(-1), m_latestWeek(-1), m_periodStart(-1), m_periodEnd(-1), m_lastWeekRank(-1),
      m_challengeTrack(-1), m_challengeCarId(-1), m_rankingReady(false), m_lastRankingAround(true),
      m_chainActive(false) {}

int OrbixAcademy::MapTrack(int track) { return track >= 1 && track <= kTrackCount ? kTrackMap[track - 1] : kTrackMap[0]; }

int OrbixAcademy::sendWeekRequest(int function, const char* head, int week, bool post) {
  OrbixRequestText text;
  text.add(head, function, static_cast<int>(m_TQI), uidText(m_UID));
  if (week != -1) text.add("w|%d|", week);
  return sendText(function, text, post);
}

int OrbixAcademy::initAcademy() {
  m_chainActive = true;
  return SendGetWeekPasted();
}

int OrbixAcademy::SendGetTrack(int week) { return sendWeekRequest(30, "g|%d|i|%d|u|%s|l|30|", week, false); }
int OrbixAcademy::SendGetCar(int week) { return sendWeekRequest(31, "g|%d|i|%d|u|%s|l|30|", week, true); }
int OrbixAcademy::SendGetWeekPasted() { return sendWeekRequest(32, "g|%d|i|%d|u|%s|l|30|", -1, true); }
int OrbixAcademy::SendGetRealRanking(int week) { return sendWeekRequest(114, "g|%d|i|%d|u|%s|t|2|l|30|", week, true); }

int OrbixAcademy::UploadScore(int score, int second) {
  OrbixRequestText text;
  text.add("g|%d|i|%d|u|%s|t|2|l|30|s|%d|rl|%d|", 101, static_cast<int>(m_TQI), uidText(m_UID), score, second);
  return sendText(101, text);
}

int OrbixAcademy::SendGetRankingTop(int week, int rowCount, int firstRow) {
  m_rankingReady = false;
  m_lastRankingAround = false;
  m_selectedWeek = week;
  OrbixRequestText text;
  text.add("g|%d|i|%d|u|%s|p|%d|t|2|l|30|x|%d|", 112, static_cast<int>(m_TQI), uidText(m_UID), rowCount, firstRow);
  if (week != -1) text.add("w|%d|", week);
  return sendText(112, text, true);
}

int OrbixAcademy::SendGetRankingAround(int week, int rowCount) {
  m_rankingReady = false;
  m_lastRankingAround = true;
  m_selectedWeek = week;
  OrbixRequestText text;
  text.add("g|%d|i|%d|u|%s|p|%d|t|2|l|30|", 113, static_cast<int>(m_TQI), uidText(m_UID), rowCount);
  if (week != -1) text.add("w|%d|", week);
  return sendText(113, text, true);
}

int OrbixAcademy::nextInt() {
  char field[kTokenBuffer];
  return ZQ_API_ATOI(GetNextResponseToken(field, sizeof(field)));
}

void OrbixAcademy::takePeriod() {
  m_periodStart = nextInt();
  m_periodEnd = nextInt();
}

void OrbixAcademy::OnUpdateSuccess(int functionId) {
  switch (functionId) {
    case 532: {
      const int week = nextInt();
      m_selectedWeek = week;
      if (week > 1) {
        SendGetRealRanking(week - 1);
      } else {
        m_lastWeekRank = -1;
        SendGetTrack(-1);
      }
      break;
    }
    case 614: {
      takePeriod();
      char field[kTokenBuffer];
      GetNextResponseToken(field, sizeof(field));
      m_lastWeekRank = std::strcmp(field, "n") == 0 ? -1 : ZQ_API_ATOI(field);
      SendGetTrack(-1);
      break;
    }
    case 530: {
      const int latest = nextInt();
      takePeriod();
      int track = nextInt();
      // The service numbers tracks 1..12; anything else is taken as track 1.
      if (track < 1 || track > online::AcademyHost().GetTrackCount()) track = 1;
      if (m_chainActive) {
        m_latestWeek = latest;
        m_challengeTrack = track;
        SendGetCar(-1);
      }
      break;
    }
    case 531: {
      nextInt();
      takePeriod();
      int car = nextInt();
      if (car < 0 || car >= online::AcademyHost().GetCarCount()) car = 0;
      if (m_chainActive) {
        m_challengeCarId = car == 36 ? 43 : car;
        SendGetRankingTop(m_selectedWeek, 5, 0);
      }
      break;
    }
    case 612:
      clearLeaderboard();
      m_scoreDataCount = 1;
      takePeriod();
      parseRankingPage(restText(), false);
      if (m_chainActive) {
        handOver();
        m_chainActive = false;
      } else {
        m_rankingReady = true;
      }
      break;
    case 613:
      clearLeaderboard();
      m_scoreDataCount = 1;
      takePeriod();
      parseAroundPlayer(restText(), 1);
      if (getLeaderboardSize() > 9) m_rankingReady = true;
      else SendGetRankingTop(m_selectedWeek, 10, 0);
      break;
    default:
      break;
  }
}

void OrbixAcademy::OnUpdateFailure(int /*functionId*/) { nextInt(); }

void OrbixAcademy::handOver() {
  online::OrbixAcademyHost& host = online::AcademyHost();
  const int best = getLeaderboardEntryPlayerScore(0);
  const int own = getCurrentPlayerLeaderboardScore();
  const int position = getCurrentPlayerLeaderboardPosition();
  const online::FlashValue values[5] = {
      stringValue(timeText(best)), stringValue(timeText(own)),
      stringValue(position < 0 ? std::string("N/A") : std::to_string(position)),
      numberValue(MapTrack(m_challengeTrack)), numberValue(m_challengeCarId)};
  host.SWFInvokeASCallback(kMenuMultiplayerFile, "_root", "updateAcademyChallenge", values, 5);
  const int index = host.GetCarIdxFromId(m_challengeCarId);
  if (host.GetCurrentStateName() == "GS_MenuMain") host.SetAcademyCar(index);
}
