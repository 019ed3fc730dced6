// The tuning shop's and sponsor screen's natives, the purchase question and the small
// text natives of the car screens.
#include <cstring>
#include <string>

#include "game/career/CarManager.h"
#include "game/career/SponsorMng.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/car/RaceCar.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "menu/natives/CarNatives.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/as_value.h"

namespace {

enum { KITS_PER_PAGE = 4, TEXT_UPGRADES = 0x000A0026, TEXT_BUY_CAR = 0x0002002F };

const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

// A number from the movie as an int: truncated, NaN 0, far values held at a bound.
int Arg(const swfcore::fn_call& fn, int n) {
  const double v = NativeArg(fn, n).to_number();
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

// The kit at a place of a page of kits, bounded as the arguments are: a page or place the
// movie gives far outside the table gives a kit no table holds, never an overflow.
int KitAt(int page, int place) {
  const long long kit = static_cast<long long>(page) * KITS_PER_PAGE + place;
  if (kit > 1000000000LL) return 1000000000;
  if (kit < -1000000000LL) return -1000000000;
  return static_cast<int>(kit);
}

bool IsNull(const swfcore::as_value& v) { return v.is_undefined() || (v.is_object() && !v.to_object()); }

swfcore::as_array* ArrayArg(const swfcore::fn_call& fn, int n) {
  return swfcore::cast_to<swfcore::as_array>(NativeArg(fn, n).to_object());
}

// The selected car of the main-menu state, -1 outside it or without a car.
int SelectedCar() {
  GS_MenuMain* menu = CurrentMenuMain();
  return menu ? menu->GetCarIndex() : -1;
}

void SetMember(swfcore::as_object* o, const char* name, const swfcore::as_value& v) { o->set_member(name, v); }

SponsorMng* Sponsors() { return CurrentMenuMain() ? Game::GetSponsorMng() : nullptr; }

// Fills the object with sponsor n shown on the page; answers n's state, then selects n.
// An empty entry (-1: no sponsor unlocked) names no sponsor: its ids would read the
// neighbouring texts of the table. It gives only the page and id -1, and selects none.
void FillSponsor(const swfcore::fn_call& fn, swfcore::as_object* o, int n, int page) {
  SponsorMng* sponsors = Game::GetSponsorMng();
  if (n < 0 || n >= SPONSOR_COUNT) {
    SetMember(o, "sponsor_page", swfcore::as_value(static_cast<double>(page)));
    SetMember(o, "sponsor_id", swfcore::as_value(-1.0));
    sponsors->SetSponsor(-1);
    return;
  }
  SetMember(o, "sponsor_cie", Text(0x000A0001 + n));
  SetMember(o, "sponsor_brand", Text(0x000A000F + n));
  SetMember(o, "sponsor_slogan", Text(0x000A0008 + n));
  SetMember(o, "sponsor_descA", Text(0x000A0017 + 2 * n));
  SetMember(o, "sponsor_descB", Text(0x000A0018 + 2 * n));
  SetMember(o, "sponsor_page", swfcore::as_value(static_cast<double>(page)));
  SetMember(o, "sponsor_id", swfcore::as_value(static_cast<double>(n)));
  fn.result->set_double(static_cast<double>(sponsors->IUL_GetState(n)));
  sponsors->SetSponsor(n);
}

int ObjectPage(swfcore::as_object* o) {
  swfcore::as_value page;
  o->get_member(swfcore::bx_stringi("sponsor_page"), &page);
  const double v = page.to_number();
  return v == v && v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0;
}

}  // namespace

void NativeInitTuning(const swfcore::fn_call& fn) {
  swfcore::as_array* list = ArrayArg(fn, 1);
  swfcore::player* owner = fn.get_player();
  const int car = SelectedCar();
  if (!CurrentMenuMain() || !list || !owner) return;
  const int first = KitAt(Arg(fn, 0), 0);
  int count = first < 0 ? 0 : TUNING_KINDS - first;
  if (count < 0) count = 0;
  if (count > KITS_PER_PAGE) count = KITS_PER_PAGE;
  for (int i = 0; i < count; ++i) {
    const int kit = first + i;
    swfcore::as_object* item = new (swf::MEMHINT_DEFAULT) swfcore::as_object(owner);
    swfcore::as_array* states = new (swf::MEMHINT_DEFAULT) swfcore::as_array(owner);
    for (int l = 0; l < TUNING_LEVELS; ++l) states->push(swfcore::as_value(static_cast<double>(GetTuningKitState(car, kit, l))));
    SetMember(item, "label", Text(TEXT_UPGRADES + kit));
    SetMember(item, "iconID", swfcore::as_value(static_cast<double>(kit)));
    SetMember(item, "state", swfcore::as_value(states));
    list->push(swfcore::as_value(item));
  }
}

void NativeBuyTuningKit(const swfcore::fn_call& fn) {
  PlayerProfile* profile = Profile();
  CarManager* cars = Game::GetCarMgr();
  const int car = SelectedCar();
  const int kit = KitAt(Arg(fn, 0), Arg(fn, 1));
  const int level = Arg(fn, 2);
  // A kit or level from the movie outside the table buys nothing.
  if (!CurrentMenuMain() || !profile || !cars || !ValidKit(kit, level)) return;
  const int price = GetTuningKitPrice(car, kit, level);
  if (!(static_cast<long long>(price) < static_cast<long long>(profile->m_cash))) return;
  profile->m_cash -= static_cast<uint32_t>(price);
  cars->SetTuningLevel(car, kit, level % 3);
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
}

void NativeSelectTuningKit(const swfcore::fn_call& fn) {
  swfcore::as_array* list = ArrayArg(fn, 3);
  if (!CurrentMenuMain()) return;
  const int car = SelectedCar();
  const int kit = KitAt(Arg(fn, 0), Arg(fn, 1));
  const int level = Arg(fn, 2);
  // A kit or level from the movie outside the table is not previewed and costs nothing.
  const bool valid = ValidKit(kit, level);
  const bool noPreview = IsNull(NativeArg(fn, 0)) || IsNull(NativeArg(fn, 1)) || IsNull(NativeArg(fn, 2)) || !valid;
  CarStatTable t;
  ComputeCarStats(car, valid ? kit : 0, valid ? level : 0, noPreview, t);
  if (list) {
    for (int s = 0; s < CAR_STAT_COUNT; ++s) {
      list->push(swfcore::as_value(static_cast<double>(static_cast<int>(t.base[s]))));
      list->push(swfcore::as_value(static_cast<double>(static_cast<int>(t.current[s]))));
      list->push(swfcore::as_value(static_cast<double>(static_cast<int>(t.preview[s]))));
      list->push(swfcore::as_value(t.text[s]));
    }
  }
  char price[64];
  FormatMoney(valid ? GetTuningKitPrice(car, kit, level) : 0, price, sizeof price, 2);
  *fn.result = swfcore::as_value(price);
}

void NativeGetNumberSponsor(const swfcore::fn_call& fn) {
  SponsorMng* sponsors = Sponsors();
  if (!sponsors) return;
  int count = 0;
  for (int n = 0; n < SPONSOR_COUNT; ++n) {
    if (sponsors->IUL_GetState(n) != 0) sponsors->m_sponsorList[count++] = n;
  }
  for (int i = count; i < SPONSOR_COUNT; ++i) sponsors->m_sponsorList[i] = -1;
  sponsors->m_sponsorCount = count;
  fn.result->set_double(static_cast<double>(count));
}

void NativeSetCurrentSponsor(const swfcore::fn_call& fn) {
  SponsorMng* sponsors = Sponsors();
  const int page = Arg(fn, 0);
  if (!sponsors || page < 1 || page > SPONSOR_COUNT) return;
  const int sponsor = sponsors->m_sponsorList[page - 1];
  if (!(sponsor >= -1 && sponsor < SPONSOR_COUNT)) return;
  sponsors->SetSponsor(sponsor);
  // The choice is the player's profile: saved at once, as a purchase is, so that it outlives
  // the session whatever the player does next.
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
}

void NativeGetCurrentSponsor(const swfcore::fn_call& fn) {
  SponsorMng* sponsors = Sponsors();
  swfcore::as_object* o = NativeArg(fn, 0).to_object();
  if (!sponsors || !o) return;
  int n = sponsors->GetSponsor();
  if (n == -1) n = sponsors->m_sponsorList[0];
  if (n < 0 || n >= SPONSOR_COUNT) {
    FillSponsor(fn, o, -1, 1);
    return;
  }
  int page = 1;
  for (int i = 0; i < SPONSOR_COUNT; ++i) {
    if (sponsors->m_sponsorList[i] == n) {
      page = i + 1;
      break;
    }
  }
  FillSponsor(fn, o, n, page);
}

void NativeGetNextSponsor(const swfcore::fn_call& fn) {
  SponsorMng* sponsors = Sponsors();
  swfcore::as_object* o = NativeArg(fn, 0).to_object();
  if (!sponsors || !o) return;
  const int p = ObjectPage(o);
  // A page from the movie outside the list starts over at page 1.
  if (p >= 0 && p < sponsors->m_sponsorCount) {
    FillSponsor(fn, o, sponsors->m_sponsorList[p], p + 1);
  } else {
    FillSponsor(fn, o, sponsors->m_sponsorList[0], 1);
  }
}

void NativeGetPreviousSponsor(const swfcore::fn_call& fn) {
  SponsorMng* sponsors = Sponsors();
  swfcore::as_object* o = NativeArg(fn, 0).to_object();
  if (!sponsors || !o) return;
  const int p = ObjectPage(o);
  const int count = sponsors->m_sponsorCount;
  if (p >= 2 && p - 2 < SPONSOR_COUNT) {
    FillSponsor(fn, o, sponsors->m_sponsorList[p - 2], p - 1);
  } else {
    FillSponsor(fn, o, count > 0 ? sponsors->m_sponsorList[count - 1] : -1, count);
  }
}

void NativeBuyCarConfirmation(const swfcore::fn_call& fn) {
  CarManager* cars = Game::GetCarMgr();
  if (!CurrentMenuMain()) return;
  useReturnCarrer = !useReturnCarrer;
  char price[64];
  FormatMoney(cars ? cars->GetCarInfo(SelectedCar(), 5) : 0, price, sizeof price, 2);
  std::string text = Text(TEXT_BUY_CAR);
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, price);
  *fn.result = swfcore::as_value(text.c_str());
}

void NativeGetAccelerationTitle(const swfcore::fn_call& fn) {
  const PlayerProfile* profile = Profile();
  if (!CurrentMenuMain()) return;
  char text[96] = "";
  const int unit = profile ? profile->GetUnitUsed() : 0;
  if (unit == 0) {
    std::strcpy(text, "0 - 100");
    FormatAddUnit(text, sizeof text, 0x000600CA);
  } else if (unit == 1) {
    std::strcpy(text, "0 - 60");
    FormatAddUnit(text, sizeof text, 0x000600CB);
  }
  *fn.result = swfcore::as_value(text);
}

void NativeStringAddUnit(const swfcore::fn_call& fn) {
  if (!CurrentMenuMain()) return;
  char text[128];
  FormatNumber(Arg(fn, 0), text, sizeof text, false);
  swfcore::bx_string buffer;
  const std::string unit = fn.nargs > 1 ? NativeArg(fn, 1).to_string(&buffer).c_str() : "";
  FormatAddUnit(text, sizeof text, unit.c_str());
  *fn.result = swfcore::as_value(text);
}

void NativeReleaseAcademyCar(const swfcore::fn_call&) {
  GS_MenuMain* menu = CurrentMenuMain();
  if (!menu) return;
  menu->SetAcademyCar(-1);
}
