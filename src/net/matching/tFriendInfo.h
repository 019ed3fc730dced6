// A friend of the online provider's friends list.
#pragma once

#include <cstdint>

struct tFriendInfo {
  int32_t userNumber = 0;
  char name[16] = {};
  int32_t state = 0;
};
