// One room of the local-network provider's room list: its server and what it announced.
#pragma once

#include "net/core/NetworkId.h"
#include "net/matching/CRoomAttributes.h"

#include <cstdint>
#include <string>

struct tMatchingPeer {
  int memberId = -1;
  CNetworkId networkId;
  uint32_t lastHeard = 0;  // the millisecond clock, compared by unsigned difference
  std::string hostName;
  int memberCount = 0;
  int responseDelay = 0;
  CRoomAttributes attributes;
};
