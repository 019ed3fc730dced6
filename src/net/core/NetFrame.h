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

}  // namespace net
