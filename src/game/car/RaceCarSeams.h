// What the scene helper's texts and orderings read of a race car (RaceCar through
// LogicCar). With nothing installed the lap, the distance left, the collected items, the
// rank and the player name answer from the car itself.
//
//   seam::SetRaceCarValues(&theCars);
//   int lap = seam::RaceCars().CurrentLap(car);
//   seam::SetRaceCarValues(nullptr);   // back to the waiting answers
//
// Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

class RaceCar;

namespace seam {

class RaceCarValues {
 public:
  virtual ~RaceCarValues() {}
  // The logic car's lap counter.
  virtual int CurrentLap(RaceCar*) { KESTR_SEAM_WAITING(); return 0; }
  // The distance left along the car's navigation line to the end of the lap.
  virtual float DistanceLeft(RaceCar*) { KESTR_SEAM_WAITING(); return 0; }
  virtual int CollectedItems(RaceCar*) { KESTR_SEAM_WAITING(); return 0; }
  // The current rank, 1 for the leader.
  virtual int CurrentRank(RaceCar*) { KESTR_SEAM_WAITING(); return 0; }
  // The car's player name; the neutral answer is an empty text.
  virtual const char* PlayerName(RaceCar*) { KESTR_SEAM_WAITING(); return ""; }
};

RaceCarValues& RaceCars();
void SetRaceCarValues(RaceCarValues* values);

}  // namespace seam
