// The traffic catalogue's pack layout over the sample traffic packs (attributes 0, torque
// 1, object 2), without the traffic manager's singleton and car pool; the traffic manager
// derives from the same base as the career's.
#pragma once

#include "game/career/BaseCarManager.h"

namespace kestrtest {

class TrafficPackLayout : public BaseCarManager {
 public:
  int GetMaxFileIds() override { return 3; }
  int GetInfoId() override { return -1; }
  int GetObjectId() override { return 2; }
  int GetTorqueId() override { return 1; }
  int GetAttributeId() override { return 0; }
  int GetDecalId() override { return -1; }
  int GetStringId() override { return -1; }
};

}  // namespace kestrtest
