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

// What building a race car asks of the game's renderer beyond the collada factory it
// already has: the factory's mode word (0 low-detail materials, 1 full; the factory
// turns it into the mode of its sphere-map texture slots) and the hub's low-detail
// loading byte, held while the car's scene is built, the track scene's one-model
// switch, the online race's player count, the track's lit stop lights and the race type's
// rank markers. With nothing installed the mode word lands on the game collada factory,
// the low-detail byte on the hub, the one-model switch answers the track scene's own, the
// rank markers the hub's race type row, the player count network play's and the stop
// lights the current track's catalogue record.
//
//   seam::SetRaceCarBuilding(&renderer);
class RaceCarBuilding {
 public:
  virtual ~RaceCarBuilding() {}
  virtual void SetColladaFactoryMode(int /*mode*/) { KESTR_SEAM_WAITING(); }
  virtual void SetLowDetailLoading(bool /*lowDetail*/) { KESTR_SEAM_WAITING(); }
  // TrackScene::m_ForceOneCarModel: every opponent is painted with its race index's scheme.
  virtual bool ForceOneCarModel() { KESTR_SEAM_WAITING(); return false; }
  // The number of human players of an online race (network play); 1 offline.
  virtual int NetworkPlayerCount() { KESTR_SEAM_WAITING(); return 1; }
  // The current track's record marks lit stop lights (the track catalogue).
  virtual bool TrackLitStopLights() { KESTR_SEAM_WAITING(); return false; }
  // The first byte of the race type's aRaceTypeInfoData row: opponents carry rank markers.
  virtual bool RaceShowsRankMarkers() { KESTR_SEAM_WAITING(); return false; }
};

RaceCarBuilding& CarBuilding();
void SetRaceCarBuilding(RaceCarBuilding* building);

}  // namespace seam
