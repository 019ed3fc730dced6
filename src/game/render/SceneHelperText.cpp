// The race screens' texts (times and ranks) and the ordering of cars by their stars; the
// texts and orderings that read race cars are the race car's (car/RaceCarOrder.cpp).
#include <cstdio>
#include <cstdlib>

#include "game/career/CarManager.h"
#include "game/render/SceneHelper.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "platform/hub/Game.h"

namespace {

const int MS_PER_HOUR = 3600000;
const int MS_PER_MINUTE = 60000;
// Rank texts: string table 6, entries 35 to 40.
const int RANK_TEXT_FIRST_ID = 393251;
const int STAR_VALUE_FIELD = 57;

// The absolute value of a time as unsigned, so that the most negative time has one too.
unsigned Magnitude(int ms) { return ms < 0 ? 0u - static_cast<unsigned>(ms) : static_cast<unsigned>(ms); }

}  // namespace

std::string SceneHelper::IntToStr(unsigned value) { return std::to_string(value); }

std::string SceneHelper::TimeToStrMSC(int ms) {
  const unsigned t = Magnitude(ms);
  char text[32];
  std::snprintf(text, sizeof(text), "%s%02u:%02u.%02u", ms < 0 ? "-" : "", (t % MS_PER_HOUR) / MS_PER_MINUTE,
                (t % MS_PER_MINUTE) / 1000, (t % 1000) / 10);
  return text;
}

std::string SceneHelper::TimeToStr(int ms, int flags) {
  const unsigned t = Magnitude(ms);
  const struct {
    int flag;
    unsigned value;
  } fields[] = {{8, t / MS_PER_HOUR},
                {4, (t % MS_PER_HOUR) / MS_PER_MINUTE},
                {2, (t % MS_PER_MINUTE) / 1000},
                {1, (t % 1000) / 10}};
  std::string text = ms < 0 ? "-" : "";
  bool first = true;
  for (const auto& field : fields) {
    if (!(flags & field.flag)) continue;
    char part[16];
    std::snprintf(part, sizeof(part), "%s%02u", first ? "" : ":", field.value);
    text += part;
    first = false;
  }
  return text;
}

std::string SceneHelper::FormatTimeString(int ms) {
  char minutes[32] = "", seconds[32] = "", fraction[32] = "";
  FormatTime(static_cast<int>(Magnitude(ms) & 0x7fffffffu), nullptr, minutes, seconds, fraction, sizeof minutes, 2,
             true);
  return std::string(ms < 0 ? "-" : "") + minutes + seconds + fraction;
}

std::string SceneHelper::RankToString(int rank) {
  if (rank < 1 || rank > 6) return "";
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(RANK_TEXT_FIRST_ID + rank - 1) : nullptr;
  return text ? text : "";
}

bool SceneHelper::CompareStars(int carIdA, int carIdB) {
  const CarManager* cars = Game::GetCarMgr();
  return cars->GetCarInfo(cars->GetCarIdxFromId(carIdA), STAR_VALUE_FIELD) <
         cars->GetCarInfo(cars->GetCarIdxFromId(carIdB), STAR_VALUE_FIELD);
}
