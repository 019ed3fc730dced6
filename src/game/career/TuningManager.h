// The 30 tuning kits (kit index = kind x 3 + level; 10 kinds, levels 0 to 2) with the
// table of what each level adds to a car's six statistics and what it costs, and the
// display of a statistic with its unit.
//
//   tuning->IUL_Init();                        // 30 kits, all locked
//   float stats[6] = {};  tuning->GetTuningValues(stats, levels);   // levels: info 47-56
//   CarBoost boost;  tuning->GetBoost(0, kind, level, previewKind, previewLevel, false, boost);
//
// A car's level comes from its pack or a profile: a kind outside 0 to 9 or a level
// outside 0 to 2 adds nothing.
#pragma once

#include <cstddef>

#include "platform/hub/IUnlockable.h"
#include "platform/hub/Singleton.h"

// One statistic's increase from the installed level and from the previewed one.
struct CarBoost {
  float currentTotal = 0.0f;
  int currentLevels = 0;
  float previewTotal = 0.0f;
  int previewLevels = 0;
};

enum { TUNING_KINDS = 10, TUNING_LEVELS = 3, TUNING_VALUE_COUNT = 7, TUNING_KIT_COUNT = 30 };
// Entry (kind, level, v) at kind x 21 + level x 7 + v; v 0 to 5 the fractions added to
// statistics 0 to 5, v 6 the price.
extern const float TUNING_VALUES[TUNING_KINDS * TUNING_LEVELS * TUNING_VALUE_COUNT];

class TuningManager : public Singleton<TuningManager>, public IUnlockable {
 public:
  void IUL_Init() override;
  int IUL_GetState(int index) override { return IUnlockable::IUL_GetState(index); }
  void IUL_SetState(int index, int state) override { IUnlockable::IUL_SetState(index, state); }

  // 0 outside the table.
  float GetTuningIncrease(int kind, int level, int value) const;
  // Adds, for every kind whose level is 0 or more, that level's statistics to out[0..5].
  void GetTuningValues(float* out, const int* levels) const;
  void GetBoost(int stat, int kind, int level, int previewKind, int previewLevel, bool keep, CarBoost& boost) const;
  // Statistic types 0 to 5 as display text (the number and its unit); nothing for others.
  void GetTuningValueWithUnit(int type, float value, char* out, size_t size) const;
  void UnlockAll();
};
