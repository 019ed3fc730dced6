// The network frame counter and the network time of the current frame. The root advances
// both once per ReceivePackets (render thread); event queues and messages age by the
// counter, replicated members read the time. Any thread may read them.
#pragma once

#include <cstdint>

namespace net {

uint32_t GetFrameCounter();
void SetFrameCounter(uint32_t frame);
int32_t GetFrameNetworkTime();
void SetFrameNetworkTime(int32_t time);

// later - earlier for millisecond times that may wrap or come from a peer: the difference
// modulo 2^32, never an overflowing subtraction.
inline int32_t TimeDifference(int32_t later, int32_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace net
