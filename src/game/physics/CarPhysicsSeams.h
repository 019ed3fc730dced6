// The calls the car's physics set-up makes into neighbours built elsewhere: the car and
// traffic catalogues with their packs (BaseCarManager::GetPackFile and the two entry ids),
// the tuning manager and the sponsor manager. Whoever builds a neighbour installs it:
//
//   seam::SetCarPacks(&theCatalogues);
//   seam::CarPacks().GetPackFile(CARTYPE_RACE, 3, attributeId);   // the car's call site
//   seam::ResetCarPhysicsSeams();                                 // tests: neutral again
//
// With nothing installed every call answers a neutral value (no pack file, entry id 0, no
// tuning, no sponsor) and the first call to each neighbour is logged by name. The
// network-game flag comes from the multiplayer core's seam (platform/hub/HubSeams.h).
// Render thread only.
#pragma once

#include "game/physics/CarTypes.h"
#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

namespace seam {

// BaseCarManager of the car catalogue (CarManager) and of the traffic (TrafficManager).
class BaseCarManager {
 public:
  virtual ~BaseCarManager() {}
  // The pack's sub-file as a read stream with one reference for the caller, or null.
  virtual strova::io::IReadFile* GetPackFile(CARTYPE /*catalogue*/, int /*carIndex*/, int /*entryId*/) {
    KESTR_SEAM_WAITING();
    return nullptr;
  }
  virtual int GetAttributeId(CARTYPE /*catalogue*/) { KESTR_SEAM_WAITING(); return 0; }
  virtual int GetTorqueId(CARTYPE /*catalogue*/) { KESTR_SEAM_WAITING(); return 0; }
};

class TuningManager {
 public:
  virtual ~TuningManager() {}
  // Adds to the six values the increases of the installed kit levels.
  virtual void GetTuningValues(float /*values*/[6], int /*levels*/[10]) { KESTR_SEAM_WAITING(); }
};

class SponsorMng {
 public:
  virtual ~SponsorMng() {}
  virtual int GetSponsor() { KESTR_SEAM_WAITING(); return -1; }
  virtual float GetBonus(int /*kind*/) { KESTR_SEAM_WAITING(); return 0; }
};

BaseCarManager& CarPacks();
TuningManager& Tuning();
SponsorMng& Sponsors();
void SetCarPacks(BaseCarManager*);
void SetTuning(TuningManager*);
void SetSponsors(SponsorMng*);
void ResetCarPhysicsSeams();

}  // namespace seam
