#include "net/core/PlatformHooks.h"

#include <android/log.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace net {
namespace {

PlatformHooks s_hooks;
// The sockets ask for the address often: a missing source is said once per reset.
std::atomic<bool> s_saidNoWifi{false};

uint32_t NoWifiAddress() {
  if (!s_saidNoWifi.exchange(true))
    __android_log_print(ANDROID_LOG_WARN, "Net", "no Wi-Fi address source registered: the local address is 0");
  return 0;
}

bool SystemHostName(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return false;
  std::memset(buffer, 0, size);
  if (const char* name = std::getenv("KESTRV9Q_NET_HOST_NAME")) {
    std::strncpy(buffer, name, size - 1);
    return true;
  }
  if (gethostname(buffer, size - 1) != 0) {
    buffer[0] = '\0';
    return false;
  }
  return true;
}

int64_t WallMilliseconds() {
  // A monotonic clock: network time only ever takes differences, and a wall clock set
  // back by the system would stall every time-out. 32-bit arithmetic, as the device
  // computes it: the value wraps and only its low 32 bits are used.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint32_t ms = static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_nsec / 1000000);
  return static_cast<int64_t>(static_cast<int32_t>(ms));
}

void SystemSleep(uint32_t microseconds) { usleep(microseconds); }

}  // namespace

void SetPlatformHooks(const PlatformHooks& hooks) { s_hooks = hooks; }
const PlatformHooks& GetPlatformHooks() { return s_hooks; }
void ResetPlatformHooks() {
  s_hooks = PlatformHooks();
  s_saidNoWifi = false;
}

uint32_t PlatformWifiAddress() { return s_hooks.wifiAddress ? s_hooks.wifiAddress() : NoWifiAddress(); }

bool PlatformHostName(char* buffer, size_t size) {
  return s_hooks.hostName ? s_hooks.hostName(buffer, size) : SystemHostName(buffer, size);
}

int64_t PlatformMilliseconds() { return s_hooks.milliseconds ? s_hooks.milliseconds() : WallMilliseconds(); }

void PlatformSleepMicroseconds(uint32_t microseconds) {
  if (s_hooks.sleepMicroseconds) {
    s_hooks.sleepMicroseconds(microseconds);
  } else {
    SystemSleep(microseconds);
  }
}

}  // namespace net
