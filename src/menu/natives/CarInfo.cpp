// A car's description for the menus: the statistic table and the calls that push the car
// into Flash files 6 ("set_car_stats", "setCareerStuff") and 17 (colours, decals).
#include <cstdio>

#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/network/NetworkManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/TextFormat.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/CarNatives.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_value.h"

namespace {

// Each INFO_ value is an index for GetCarInfo, and some open a run: base values fill 26 to 31 and
// display values 32 to 37, one per statistic. The runs touch, so a seventh statistic would make
// the base reads spill into the display values. Five decal groups fit between 38 and INFO_DECAL.
enum {
  FILE_HUD_2D = 6,
  FILE_TUNING = 17,
  INFO_PRICE = 5,
  INFO_BASE = 26,
  INFO_DISPLAY = 32,
  INFO_DECAL_GROUP = 38,
  INFO_DECAL = 43,
  INFO_CUSTOM_MODE = 44,
  INFO_KIT_LEVEL = 47,
  INFO_COLOR_COUNT = 58,
  INFO_COLORS = 59,
  KIT_INSTALLED = 5,
};

// Folds a missing manager and a missing profile into one null, so a caller has a single pointer to
// test.
PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

// Without a profile the cash counts as 0, so SendCarInfo then reports a car as affordable only at
// a price of 0 or less.
long long Cash() {
  const PlayerProfile* profile = Profile();
  return profile ? static_cast<long long>(profile->m_cash) : 0;
}

// The array for a call into a loaded movie, on that movie's player; null when not loaded.
swfcore::as_array* MovieArray(int file) {
  // The lookup stops at the first null, and the array is allocated only once a player is known, so
  // a null return leaves nothing behind to release.
  T_SWFManager* swf = Game::GetSWFMgr();
  FlashFXHandler* movie = swf ? swf->GetFxByByFlashFile(file) : nullptr;
  swfcore::player* owner = movie ? movie->GetPlayer() : nullptr;
  return owner ? new (swf::MEMHINT_DEFAULT) swfcore::as_array(owner) : nullptr;
}

// The half's value: each kit's boost adds its addition when that is the larger of the two,
// else its percentage of the base.
float Boosted(float base, const CarBoost* kits, bool preview) {
  // Additions and percentages are summed apart, and the percentages apply to the bare base, so
  // kits do not compound and their order does not matter. With base 200, a kit of 0.10 or 15
  // counts as 10 % (20 beats 15) and a kit of 0.02 or 8 counts as 8 (4 loses): 200 + 8 + 20 = 228.
  int add = 0;
  float pct = 0.0f;
  for (int k = 0; k < TUNING_KINDS; ++k) {
    const float percentage = preview ? kits[k].previewTotal : kits[k].currentTotal;
    const int addition = preview ? kits[k].previewLevels : kits[k].currentLevels;
    // A tie goes to the percentage, which then gives the same amount.
    if (percentage * base < addition) {
      add += addition;
    } else {
      pct += percentage;
    }
  }
  return base + add + pct * base;
}

}  // namespace

// The table is reset before anything can fail, so without a car manager the caller gets zero
// statistics and empty texts, not leftovers from an earlier car.
void ComputeCarStats(int car, int previewKit, int previewLevel, bool noPreview, CarStatTable& out) {
  out = CarStatTable();
  CarManager* cars = Game::GetCarMgr();
  TuningManager* tuning = Game::GetTuningManager();
  if (!cars) return;
  for (int s = 0; s < CAR_STAT_COUNT; ++s) {
    const float base = static_cast<float>(cars->GetCarInfo(car, INFO_BASE + s));
    out.base[s] = out.current[s] = out.preview[s] = base;
    const int shown = cars->GetCarInfo(car, INFO_DISPLAY + s);
    // A display value of -1 means the car has none, and the base is shown unscaled. Otherwise
    // statistics 0 and 4 are stored in hundredths and statistic 2 in tenths: 450 becomes 4.5 for
    // statistic 0, and 1234 becomes 123.4 for statistic 2.
    float display = shown == -1 ? base : static_cast<float>(shown);
    if (shown != -1 && (s == 0 || s == 4)) display /= 100.0f;
    if (shown != -1 && s == 2) display /= 10.0f;
    out.display[s] = display;
  }
  // The boosts of all kits must be in the table before the next loop, which adds them up per
  // statistic.
  if (tuning) {
    for (int k = 0; k < TUNING_KINDS; ++k) {
      const int level = cars->GetCarInfo(car, INFO_KIT_LEVEL + k);
      for (int s = 0; s < CAR_STAT_COUNT; ++s)
        tuning->GetBoost(s, k, level, previewKit, previewLevel, noPreview, out.boost[s][k]);
    }
  }
  for (int s = 0; s < CAR_STAT_COUNT; ++s) {
    out.current[s] = Boosted(out.base[s], out.boost[s], false);
    out.preview[s] = Boosted(out.base[s], out.boost[s], true);
    // The display value follows the summed preview percentages alone; the additions that Boosted
    // may choose play no part. With a sum of 0.1, a time of 4.5 drops to 4.05, while a display
    // value of 100 in another statistic rises to 110.
    float sum = 0.0f;
    for (int k = 0; k < TUNING_KINDS; ++k) sum += out.boost[s][k].previewTotal;
    // The first statistic is a time when the car has a display value: kits shorten it.
    if (s == 0 && cars->GetCarInfo(car, INFO_DISPLAY) != -1) {
      out.display[s] -= out.display[s] * sum;
    } else {
      out.display[s] += out.display[s] * sum;
    }
    // The text is made last, from the scaled value, and stays empty without a tuning manager.
    if (tuning) tuning->GetTuningValueWithUnit(s, out.display[s], out.text[s], CAR_STAT_TEXT);
  }
}

void SendCarInfo(int car) {
  CarManager* cars = Game::GetCarMgr();
  T_SWFManager* swf = Game::GetSWFMgr();
  if (!cars) return;
  const int price = cars->GetCarInfo(car, INFO_PRICE);
  char priceText[64];
  FormatMoney(price, priceText, sizeof priceText, 2);
  CarStatTable t;
  ComputeCarStats(car, 0, 0, true, t);
  char name[160];
  std::snprintf(name, sizeof name, "%s %s", cars->GetCarString(car, 1, 0), cars->GetCarString(car, 1, 1));
  const bool network = NetworkManager::IsMultiplayer();
  if (swf && swf->GetFxByByFlashFile(FILE_HUD_2D)) {
    swfcore::as_value args[23];
    args[0] = swfcore::as_value(name);
    // Statistics 2 and 5 are not sent. Each one sent takes four slots, so statistic 4, third in
    // this order, fills arguments 9 to 12 and the block ends at 16.
    const int order[4] = {0, 1, 4, 3};
    for (int i = 0; i < 4; ++i) {
      const int s = order[i];
      args[1 + 4 * i] = swfcore::as_value(static_cast<double>(t.base[s]));
      args[2 + 4 * i] = swfcore::as_value(static_cast<double>(t.current[s]));
      args[3 + 4 * i] = swfcore::as_value(static_cast<double>(t.preview[s]));
      args[4 + 4 * i] = swfcore::as_value(t.text[s]);
    }
    args[17] = swfcore::as_value(priceText);
    args[18] = swfcore::as_value(static_cast<double>(cars->GetCarInfo(car, 1)));
    // In a network game the car's own state is ignored and 1 is sent for it.
    args[19] = swfcore::as_value(static_cast<double>(network ? 1 : cars->GetCarState(car)));
    args[20] = swfcore::as_value(Cash() >= price);
    args[21] = swfcore::as_value(static_cast<double>(cars->GetCarInfo(car, 57)));
    args[22] = swfcore::as_value(network);
    swf->SWFInvokeASCallback(FILE_HUD_2D, "_root", "set_car_stats", args, 23);
  }
  // These run even when file 6 is not loaded, because each checks for the movie it needs.
  SendColorInfo(car);
  SendDecalInfo(car);
  SendCareerInfo();
}

void SendColorInfo(int car) {
  CarManager* cars = Game::GetCarMgr();
  swfcore::as_array* colors = cars ? MovieArray(FILE_TUNING) : nullptr;
  // A non-null array proves that the Flash manager exists and file 17 is loaded, which is why the
  // manager is used unchecked below.
  if (!colors) return;
  const int count = cars->GetCarInfo(car, INFO_COLOR_COUNT);
  for (int i = 0; i < count; ++i)
    colors->push(swfcore::as_value(static_cast<double>(cars->GetCarInfo(car, INFO_COLORS + 3 * i))));
  swfcore::as_value args[2];
  args[0].set_as_object(colors);
  args[1] = swfcore::as_value(cars->GetCarInfo(car, INFO_CUSTOM_MODE) == 1);
  Game::GetSWFMgr()->SWFInvokeASCallback(FILE_TUNING, "_root", "initPresetColors", args, 2);
}

void SendDecalInfo(int car) {
  CarManager* cars = Game::GetCarMgr();
  DecalsManager* decals = Game::GetDecalsManager();
  swfcore::as_array* list = cars ? MovieArray(FILE_TUNING) : nullptr;
  if (!list) return;
  // The leading -1 takes position 0, so real decals start at position 1. If decals 2, 7 and 9 pass
  // the tests and 7 is on the car, the list is -1, 2, 7, 9 and the selected position is 2.
  list->push(swfcore::as_value(-1.0));
  const int current = cars->GetCarInfo(car, INFO_DECAL);
  int selected = 0;
  int position = 1;
  for (int d = 0; d < DECAL_COUNT; ++d) {
    // Six decals share one group entry: 0 to 5 read index 38, 6 to 11 read index 39. A decal on
    // the car that fails a test here leaves the selection at 0.
    if (cars->GetCarInfo(car, INFO_DECAL_GROUP + d / 6) == 0) continue;
    if (!decals || decals->IUL_GetState(d) == 0) continue;
    list->push(swfcore::as_value(static_cast<double>(d)));
    if (d == current) selected = position;
    ++position;
  }
  swfcore::as_value args[2];
  args[0] = swfcore::as_value(static_cast<double>(selected));
  args[1].set_as_object(list);
  Game::GetSWFMgr()->SWFInvokeASCallback(FILE_TUNING, "_root", "initDecal", args, 2);
}

void SendCareerInfo() {
  T_SWFManager* swf = Game::GetSWFMgr();
  CareerManager* career = Game::GetCareerMgr();
  if (!swf || !swf->GetFxByByFlashFile(FILE_HUD_2D)) return;
  char cash[64];
  FormatMoney(static_cast<int>(Cash()), cash, sizeof cash, 2);
  swfcore::as_value args[3];
  args[0] = swfcore::as_value(cash);
  args[1] = swfcore::as_value(static_cast<double>(career ? career->GetStarTotal() : 0));
  args[2] = swfcore::as_value(static_cast<double>(career ? career->GetCompletion() : 0));
  swf->SWFInvokeASCallback(FILE_HUD_2D, "_root", "setCareerStuff", args, 3);
}

int GetTuningKitState(int car, int kit, int level) {
  TuningManager* tuning = Game::GetTuningManager();
  CarManager* cars = Game::GetCarMgr();
  // A kit or level outside the table is locked (and its unlock slot is no overflow).
  if (!ValidKit(kit, level)) return 0;
  // The unlock state is tested before the car's level, so a locked slot gives 0 even at or below
  // that level. The range check must come first: kit 1 with level 3 would give slot 6, which is
  // also kit 2 with level 0.
  if (!tuning || !cars || tuning->IUL_GetState(3 * kit + level) == 0) return 0;
  return level <= cars->GetCarInfo(car, INFO_KIT_LEVEL + kit) ? KIT_INSTALLED : 1;
}

// Adds up the levels the car still lacks on the way to the wanted one: with level 0 installed,
// level 2 costs the increases of levels 1 and 2. Locked levels count too, since their state is not
// KIT_INSTALLED.
int GetTuningKitPrice(int car, int kit, int level) {
  TuningManager* tuning = Game::GetTuningManager();
  if (!tuning) return 0;
  int price = 0;
  for (int l = 0; l <= level; ++l) {
    if (GetTuningKitState(car, kit, l) != KIT_INSTALLED) price += static_cast<int>(tuning->GetTuningIncrease(kit, l, 6));
  }
  return price;
}
