// Where room broadcasts go and which port they use, in one place. An Android build keeps
// the device values (255.255.255.255, port 7651). A host build (everything built here)
// broadcasts to 127.255.255.255, which the kernel hands to every socket of this machine
// bound to the port with reuse-address and never routes off the loopback, and refuses to
// send to any address outside 127.0.0.0/8. KESTRV9Q_NET_PORT moves the discovery port, so
// parallel test runs never hear each other. The frame layout is the same everywhere.
#pragma once

#include <cstdint>

namespace net {

struct NetSettings {
  uint32_t broadcastAddress;  // host order
  uint16_t discoveryPort;
  bool loopbackOnly;          // sends outside 127.0.0.0/8 are refused
};

NetSettings AndroidNetSettings();
// 127.255.255.255, the port from KESTRV9Q_NET_PORT (7651 when unset or invalid).
NetSettings HostNetSettings();
// The settings of this build (read once; ResetNetSettings reads them again).
const NetSettings& GetNetSettings();
void SetNetSettings(const NetSettings& settings);
void ResetNetSettings();
// False (with one log line) when the settings forbid sending to the address (network order).
bool IsDestinationAllowed(uint32_t address);

}  // namespace net
