#include "game/physics/CarPhysicsSeams.h"

namespace seam {

namespace {
BaseCarManager* s_carPacks = nullptr;
TuningManager* s_tuning = nullptr;
SponsorMng* s_sponsors = nullptr;
}  // namespace

BaseCarManager& CarPacks() {
  static BaseCarManager neutral;
  return s_carPacks ? *s_carPacks : neutral;
}

TuningManager& Tuning() {
  static TuningManager neutral;
  return s_tuning ? *s_tuning : neutral;
}

SponsorMng& Sponsors() {
  static SponsorMng neutral;
  return s_sponsors ? *s_sponsors : neutral;
}

void SetCarPacks(BaseCarManager* packs) { s_carPacks = packs; }
void SetTuning(TuningManager* tuning) { s_tuning = tuning; }
void SetSponsors(SponsorMng* sponsors) { s_sponsors = sponsors; }

void ResetCarPhysicsSeams() {
  s_carPacks = nullptr;
  s_tuning = nullptr;
  s_sponsors = nullptr;
}

}  // namespace seam
