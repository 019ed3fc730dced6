/*
 * Holds the upgrade table and everything that reads it: the sum of a car's installed kits, the
 * comparison of installed and previewed levels, and the text of a value with its unit. Reads go
 * through GetTuningIncrease, whose range check turns a kind or level outside the table into an
 * increase of 0. The unlock states of the kits are kept apart from the table and do not affect
 * these sums.
 */
#include "game/career/TuningManager.h"

#include <cstring>

#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/TextFormat.h"
#include "platform/hub/Game.h"

const float TUNING_VALUES[TUNING_KINDS * TUNING_LEVELS * TUNING_VALUE_COUNT] = {
    0.005f, 0.01f, 0, 0, 0, 0, 500,   0.01f, 0.02f, 0, 0, 0, 0, 1000,  0.02f, 0.04f, 0, 0, 0, 0, 2500,
    0.01f, 0, 0, 0, 0, 0, 450,        0.02f, 0, 0, 0, 0, 0, 1000,      0.03f, 0, 0, 0, 0, 0, 2500,
    0.015f, 0, 0, 0, 0, 0, 600,       0.025f, 0, 0, 0, 0, 0, 1450,     0.04f, 0, 0, 0, 0, 0, 3000,
    0.01f, 0.01f, 0, 0, 0, 0, 1000,   0.02f, 0.02f, 0, 0, 0, 0, 2500,  0.03f, 0.04f, 0, 0, 0, 0, 4500,
    0, 0, 0, 0, 0.01f, 0, 1500,       0, 0, 0, 0, 0.02f, 0, 2500,      0, 0, 0, 0, 0.03f, 0, 5000,
    0, 0, 0, 0, 0.015f, 0, 1000,      0, 0, 0, 0, 0.025f, 0, 1800,     0, 0, 0, 0, 0.045f, 0, 3600,
    0, 0, 0, 0, 0, 0.05f, 800,        0, 0, 0, 0, 0, 0.1f, 1700,       0, 0, 0, 0, 0, 0.15f, 3000,
    0, 0, 0, 0, 0.01f, 0, 900,        0, 0, 0, 0, 0.015f, 0, 1500,     0, 0, 0, 0, 0.025f, 0, 3000,
    0, 0, 0.05f, 0, 0, 0, 1000,       0, 0, 0.1f, 0, 0, 0, 3500,       0, 0, 0.15f, 0, 0, 0, 5000,
    0, 0, 0, 0.04f, 0, 0, 1000,       0, 0, 0, 0.06f, 0, 0, 2500,      0, 0, 0, 0.09f, 0, 0, 5000,
};

namespace {

// Unit strings: table 6 of the string packs.
int UnitString(int index) { return 0x60000 + index; }

// A level counts only if it raises this stat. Levels are stored from 0 and shown from 1, hence the
// added 1.
void AddPreview(const TuningManager& t, int stat, int kind, int level, CarBoost& boost) {
  const float increase = t.GetTuningIncrease(kind, level, stat);
  boost.previewTotal += increase;
  if (increase > 0) boost.previewLevels += level + 1;
}

}  // namespace

void TuningManager::IUL_Init() {
  delete[] m_states;
  m_states = new int[TUNING_KIT_COUNT]();
  m_count = TUNING_KIT_COUNT;
}

float TuningManager::GetTuningIncrease(int kind, int level, int value) const {
  if (kind < 0 || kind >= TUNING_KINDS || level < 0 || level >= TUNING_LEVELS || value < 0 ||
      value >= TUNING_VALUE_COUNT) {
    return 0.0f;
  }
  // The table is flat: kind, then level, then value. With 3 levels of 7 values, kind 2, level 1,
  // value 6 is element 42 + 7 + 6 = 55, which is 1450.
  return TUNING_VALUES[kind * TUNING_LEVELS * TUNING_VALUE_COUNT + level * TUNING_VALUE_COUNT + value];
}

void TuningManager::GetTuningValues(float* out, const int* levels) const {
  for (int kind = 0; kind < TUNING_KINDS; ++kind) {
    if (levels[kind] < 0) continue;
    // Adds to what out already holds, so the caller sets the starting values. The seventh number
    // of each level is left out of the sums.
    for (int v = 0; v < 6; ++v) out[v] += GetTuningIncrease(kind, levels[kind], v);
  }
}

// Adds one kind's share to both sides of the comparison, so it is called per kind on the same
// boost. For stat 0 of kind 0, level 0 installed and level 2 previewed add 0.005 and 1 level to
// the current side, 0.02 and 3 levels to the preview side.
void TuningManager::GetBoost(int stat, int kind, int level, int previewKind, int previewLevel, bool keep,
                             CarBoost& boost) const {
  if (level >= 0) {
    const float increase = GetTuningIncrease(kind, level, stat);
    boost.currentTotal += increase;
    if (increase > 0) boost.currentLevels += level + 1;
  }
  if (previewKind == kind && !keep) {
    AddPreview(*this, stat, previewKind, previewLevel, boost);
    return;
  }
  // Kept, or another kind previewed: the installed level shows on the preview side too.
  if (level >= 0) AddPreview(*this, stat, kind, level, boost);
}

void TuningManager::GetTuningValueWithUnit(int type, float value, char* out, size_t size) const {
  if (!out || size == 0) return;
  switch (type) {
    case 0:
    case 4:
      FormatNumber(value, 2, out, size, false);
      FormatAddUnit(out, size, UnitString(type == 0 ? 215 : 216));
      break;
    case 1:
    case 3: {
      const PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
      const bool imperial = profile && profile->GetUnitUsed() == 1;
      // The value comes in metric units and is converted only for a profile that uses imperial
      // ones: 100 becomes about 62.
      FormatNumber(imperial ? value * 0.621371f : value, 0, out, size, false);
      FormatAddUnit(out, size, UnitString(imperial ? 203 : 202));
      break;
    }
    case 2:
      FormatNumber(value, 1, out, size, false);
      // Needs room for the sign and the terminator: "7.5" in a buffer of 4 stays without its
      // percent sign.
      if (std::strlen(out) + 1 < size) std::strcat(out, "%");
      break;
    case 5:
      FormatNumber(value, 0, out, size, false);
      FormatAddUnit(out, size, UnitString(205));
      break;
    default:
      break;
  }
}

void TuningManager::UnlockAll() {
  // Sets every kit to 1 whatever its state was, including kits already unlocked by progress.
  for (int i = 0; i < m_count; ++i) m_states[i] = 1;
}
