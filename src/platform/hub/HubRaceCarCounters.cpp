// The race counters the race state and its end pages read, from the race car itself.
#include "game/car/RaceCar.h"
#include "platform/hub/HubSeams.h"

namespace seam {

float RaceCarCounters::DriftDistance(RaceCar* car) { return car ? car->m_totalDrift : 0.0f; }
int RaceCarCounters::Takedowns(RaceCar* car) { return car ? car->m_takedowns : 0; }
int RaceCarCounters::Wrecks(RaceCar* car) { return car ? car->m_crashCount : 0; }
float RaceCarCounters::BonusCash(RaceCar* car) { return car ? car->m_bonusCash : 0.0f; }

}  // namespace seam
