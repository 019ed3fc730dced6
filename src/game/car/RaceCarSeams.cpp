#include "game/car/RaceCarSeams.h"

namespace seam {

namespace {

RaceCarValues s_waiting;
RaceCarValues* s_installed = nullptr;

}  // namespace

RaceCarValues& RaceCars() { return s_installed ? *s_installed : s_waiting; }
void SetRaceCarValues(RaceCarValues* values) { s_installed = values; }

}  // namespace seam
