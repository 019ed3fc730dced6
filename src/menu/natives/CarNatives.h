// What the car-selection, tuning-shop, colour and sponsor screens show of a car: its
// statistics with the installed and previewed tuning kits, its price, preset colours,
// decals and the career summary, and the natives those screens call.
//
//   SendCarInfo(menu->GetCarIndex());          // "set_car_stats" on Flash file 6, then colours, decals, career
//   CarStatTable t;  ComputeCarStats(car, 4, 1, false, t);   // kit 4 level 1 previewed
//   int state = GetTuningKitState(car, 4, 1);  // 0 locked, 1 unlocked, 5 installed
//
// Render thread only.
#pragma once

#include "game/career/TuningManager.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

// Argument n of a native, undefined past the arguments the movie passed.
inline swfcore::as_value NativeArg(const swfcore::fn_call& fn, int n) {
  return n >= 0 && n < fn.nargs ? fn.arg(n) : swfcore::as_value();
}

enum { CAR_STAT_COUNT = 6, CAR_STAT_TEXT = 64 };

// Whether a tuning kit (kind) and level lie inside the kit table.
inline bool ValidKit(int kit, int level) {
  return kit >= 0 && kit < TUNING_KINDS && level >= 0 && level < TUNING_LEVELS;
}

// Per statistic: base, current (installed kits), preview (with the previewed kit) and the
// display value with its text; the boosts per statistic and kit.
struct CarStatTable {
  float base[CAR_STAT_COUNT] = {};
  float current[CAR_STAT_COUNT] = {};
  float preview[CAR_STAT_COUNT] = {};
  float display[CAR_STAT_COUNT] = {};
  char text[CAR_STAT_COUNT][CAR_STAT_TEXT] = {};
  CarBoost boost[CAR_STAT_COUNT][TUNING_KINDS];
};

void ComputeCarStats(int car, int previewKit, int previewLevel, bool noPreview, CarStatTable& out);

void SendCarInfo(int car);
void SendColorInfo(int car);
void SendDecalInfo(int car);
void SendCareerInfo();
int GetTuningKitState(int car, int kit, int level);
int GetTuningKitPrice(int car, int kit, int level);

void NativeInitTuning(const swfcore::fn_call& fn);
void NativeBuyTuningKit(const swfcore::fn_call& fn);
void NativeSelectTuningKit(const swfcore::fn_call& fn);
void NativeGetNumberSponsor(const swfcore::fn_call& fn);
void NativeSetCurrentSponsor(const swfcore::fn_call& fn);
void NativeGetCurrentSponsor(const swfcore::fn_call& fn);
void NativeGetNextSponsor(const swfcore::fn_call& fn);
void NativeGetPreviousSponsor(const swfcore::fn_call& fn);
void NativeBuyCarConfirmation(const swfcore::fn_call& fn);
void NativeGetAccelerationTitle(const swfcore::fn_call& fn);
void NativeStringAddUnit(const swfcore::fn_call& fn);
void NativeReleaseAcademyCar(const swfcore::fn_call& fn);
