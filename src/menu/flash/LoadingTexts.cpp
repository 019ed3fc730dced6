// The texts of the loading movie: none for menu loads; for a race the tip, the track,
// the race type and a career event's two bonus objectives.
#include <cstdio>
#include <string>

#include "game/career/EventManager.h"
#include "game/career/TrackManager.h"
#include "game/network/NetworkManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "menu/flash/FlashFX.h"
#include "menu/flash/Loading.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"

// Indexed by race type. Entry 0 also serves types outside 0 to 8.
const sLoadingString aLoadingTips[9] = {{6, 70}, {6, 71}, {6, 74}, {6, 70}, {6, 76},
                                        {6, 75}, {6, 70}, {6, 70}, {6, 77}};

// Rows go by track record id less one, not by the track's index in TrackManager; RaceLoadTexts
// reads the first column.
const sLoadingString aTrackStrings[12][3] = {
    {{5, 12}, {5, 24}, {5, 36}}, {{5, 19}, {5, 31}, {5, 43}}, {{5, 13}, {5, 25}, {5, 37}},
    {{5, 15}, {5, 27}, {5, 39}}, {{5, 16}, {5, 28}, {5, 40}}, {{5, 14}, {5, 26}, {5, 38}},
    {{5, 20}, {5, 32}, {5, 44}}, {{5, 17}, {5, 29}, {5, 41}}, {{5, 18}, {5, 30}, {5, 42}},
    {{5, 23}, {5, 35}, {5, 47}}, {{5, 22}, {5, 34}, {5, 46}}, {{5, 21}, {5, 33}, {5, 45}},
};

namespace {

// A missing string manager or an unknown id gives an empty string, so callers can use the result
// without a null check.
std::string Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

// The table goes in the upper 16 bits of the id and the index in the lower: {6, 70} becomes 6 *
// 65536 + 70 = 393286.
std::string Text(const sLoadingString& s) { return Text(s.table * 65536 + s.index); }

// The objective of one bonus kind: its title and its value, formatted and coloured.
struct Bonus {
  std::string title;
  std::string value;
};

// Titles lie in a row from BONUS_TITLE on, in the order of the kinds: kind 2 reads string {6,
// 346}. The value is formatted first and then coloured in the same buffer, which must hold the
// digits and the markup together.
Bonus BonusOf(const EventManager& events, int event, int kind) {
  char value[96];
  FormatNumber(events.GetBonusParam(event, kind), value, sizeof(value), false);
  FormatHtmlColor(value, sizeof(value), Loading::BONUS_COLOR);
  return {Text(Loading::TIP_TABLE * 65536 + Loading::BONUS_TITLE + kind), value};
}

// What the race's loading screen shows.
struct RaceTexts {
  std::string tip;
  std::string track;
  // Stays 0 when no track record matches; the script then gets 0 and an empty name.
  int trackId = 0;
  bool event = false;  // a known career event: its bonuses are shown
  Bonus bonus[2];
};

// Gathers the texts without touching the movie. The track id comes from the career event if the
// race started from one, else from the network game, else from the label in the Flash database.
RaceTexts RaceLoadTexts() {
  RaceTexts out;
  Game* game = Game::s_pInstance;
  const int raceType = game ? static_cast<int>(game->m_raceType) : 0;
  const sLoadingString& typeTip = raceType >= 0 && raceType < 9 ? aLoadingTips[raceType] : aLoadingTips[0];
  out.tip = Text(typeTip);
  EventManager* events = Game::GetEventMgr();
  int trackId = 0;
  if (game && game->m_raceFromEvent) {
    const int event = events->GetEventIndexByID(game->m_currentEventID);
    // An id that no event has: no track, no tip of its own and no bonuses.
    if (event >= 0) {
      trackId = events->GetEventTrackID(event);
      // Replaces the race type's tip set above, which stays for races without a known event.
      out.tip = Text(events->GetLoadingTipStringID(event));
      out.event = true;
      // Passing -1 asks for the first bonus kind; passing that kind back below asks for the one
      // after it.
      const int first = events->GetNextBonusType(event, -1);
      out.bonus[0] = BonusOf(*events, event, first);
      out.bonus[1] = BonusOf(*events, event, events->GetNextBonusType(event, first));
    }
  } else if (GetOnline()->IsOnlineGame()) {
    trackId = NetworkManager::GetInstance()->m_trackId;
  } else {
    trackId = static_cast<int>(Game::GetFlashDB()->ReadFromDBDouble(DB_TRACK_ID));
  }
  // A track id that no record has shows no track.
  TrackManager* tracks = Game::GetTrackMgr();
  // Two steps: the id is turned into an index, then the record at that index gives the id that the
  // string table goes by. An index below 0 must not reach GetTrackInfo.
  const int index = tracks->GetTrackIdxFromId(trackId);
  const int recordId = index >= 0 ? tracks->GetTrackInfo(index, 0) : 0;
  // Guards the table's 12 rows: record 3 reads row 2, string {5, 13}, while record 0 or 13 leaves
  // the name empty.
  if (recordId >= 1 && recordId <= 12) {
    out.track = Text(aTrackStrings[recordId - 1][0]);
    out.trackId = recordId;
  }
  return out;
}

}  // namespace

void Loading::SetLoadingString(bool race) {
  swfcore::FlashFX& movie = Movie();
  movie.Update(1, false);
  if (!race) {
    swfcore::as_value empty[13];
    // Each value is set to an empty string so that the script gets strings and not default-made
    // values.
    for (swfcore::as_value& v : empty) v = swfcore::as_value("");
    movie.InvokeASCallback("_root", "initLoadingScreen", empty, 13);
    return;
  }
  const RaceTexts texts = RaceLoadTexts();
  const int raceType = Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0;
  // The script takes these by position, so the order must stay. The last five are empty unless the
  // race belongs to a known event.
  swfcore::as_value args[12] = {
      swfcore::as_value(""),
      swfcore::as_value(""),
      swfcore::as_value(texts.tip.c_str()),
      swfcore::as_value(texts.track.c_str()),
      swfcore::as_value(static_cast<double>(texts.trackId)),
      swfcore::as_value(static_cast<double>(raceType)),
      swfcore::as_value(Game::GetRaceTypeString(raceType)),
      swfcore::as_value(texts.event ? texts.bonus[0].title.c_str() : ""),
      swfcore::as_value(texts.event ? texts.bonus[0].value.c_str() : ""),
      swfcore::as_value(texts.event ? texts.bonus[1].title.c_str() : ""),
      swfcore::as_value(texts.event ? texts.bonus[1].value.c_str() : ""),
      swfcore::as_value(texts.event ? Text(TIP_TABLE * 65536 + BONUS_HEADING).c_str() : ""),
  };
  movie.InvokeASCallback("_root", "initLoadingScreen", args, 12);
  if (!texts.event) return;
  // Written as HTML because the value carries the colour markup that BonusOf added.
  movie.FormatHTML("extra_bonus.txt_bonus_title1", "%s %s", texts.bonus[0].title.c_str(), texts.bonus[0].value.c_str());
  movie.FormatHTML("extra_bonus.txt_bonus_title2", "%s %s", texts.bonus[1].title.c_str(), texts.bonus[1].value.c_str());
}
