#include "net/core/NetFrame.h"

#include <atomic>

namespace net {
namespace {
// Written by the render thread only; the receiver thread reads the counter when it queues
// an event, so both are atomics (a plain word on the device, a race report under TSan).
std::atomic<uint32_t> s_frameCounter{0};
std::atomic<int32_t> s_frameTime{0};
}  // namespace

uint32_t GetFrameCounter() { return s_frameCounter.load(std::memory_order_relaxed); }
void SetFrameCounter(uint32_t frame) { s_frameCounter.store(frame, std::memory_order_relaxed); }
int32_t GetFrameNetworkTime() { return s_frameTime.load(std::memory_order_relaxed); }
void SetFrameNetworkTime(int32_t time) { s_frameTime.store(time, std::memory_order_relaxed); }

}  // namespace net
