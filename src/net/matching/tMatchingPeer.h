// One room of the local-network provider's room list: its server and what it announced.
#pragma once

#include "net/core/NetworkId.h"
#include "net/matching/CRoomAttributes.h"

#include <string>

struct tMatchingPeer {
  int memberId = -1;
  CNetworkId networkId;
  int lastHeard = 0;
  std::string hostName;
  int memberCount = 0;
  int responseDelay = 0;
  CRoomAttributes attributes;
};
