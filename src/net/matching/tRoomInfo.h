// A room of a provider's room list.
#pragma once

#include "net/matching/CRoomAttributes.h"

#include <string>

struct tRoomInfo {
  unsigned long long roomId = 0;
  std::string hostName;
  int memberCount = 0;
  CRoomAttributes attributes;
  int responseDelay = 0;
};
