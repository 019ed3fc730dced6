// What the multiplayer library asks of the platform: the device's Wi-Fi address, its host
// name, a millisecond wall clock and a sleep. netcore owns the table; the application
// shell registers the Java side's Wi-Fi address at start-up, tests install their own
// (a test clock, a scripted address). An empty entry falls back to the default below.
#pragma once

#include <cstddef>
#include <cstdint>

namespace net {

struct PlatformHooks {
  // The Wi-Fi IPv4 address as the socket layer holds it (network order); 0 while none.
  uint32_t (*wifiAddress)() = nullptr;
  // Writes the NUL-terminated host name into the buffer; false when there is none.
  bool (*hostName)(char* buffer, size_t size) = nullptr;
  // Clock milliseconds: seconds * 1000 + microseconds / 1000 in 32-bit arithmetic.
  int64_t (*milliseconds)() = nullptr;
  // Sleeps the calling thread for the given microseconds.
  void (*sleepMicroseconds)(uint32_t microseconds) = nullptr;
};

// Replaces the table (entries left empty use the defaults).
void SetPlatformHooks(const PlatformHooks& hooks);
const PlatformHooks& GetPlatformHooks();
// Back to the defaults: no Wi-Fi address (0, said once in the log), gethostname,
// a monotonic millisecond clock, usleep. KESTRV9Q_NET_HOST_NAME overrides the host name.
void ResetPlatformHooks();

uint32_t PlatformWifiAddress();
bool PlatformHostName(char* buffer, size_t size);
int64_t PlatformMilliseconds();
void PlatformSleepMicroseconds(uint32_t microseconds);

}  // namespace net
